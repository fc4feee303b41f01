/*
 * Builds UI object trees in code for tests. The Make helpers stack up: a rect on an object of its
 * own, then a label or button added to that object. ResultsScreen::Build uses them to lay out a
 * whole results screen, and adds the ResultsPanel last so that its fields can point at parts that
 * already exist.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/ResultsPanel.h"

#include <string>
#include <vector>

namespace game_tests {

// The cast holds because CreateWith makes the RectTransform the object's transform. A null parent
// leaves the new rect at the top level.
inline engine::RectTransform& MakeRect(const std::string& name, engine::RectTransform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
    auto& rt = static_cast<engine::RectTransform&>(go->transform());
    if (parent)
        rt.SetParent(parent, false);
    return rt;
}

inline engine::Text* MakeLabel(const std::string& name, engine::RectTransform* parent) {
    return MakeRect(name, parent).gameObject().AddComponent<engine::Text>();
}

inline engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent) {
    engine::GameObject& go = MakeRect(name, parent).gameObject();
    go.AddComponent<engine::Image>();
    return go.AddComponent<engine::Button>();
}

// The results screen as a designer lays it out: a root below the panel's object, the total label on a
// panel that bounces, four per-bone labels, the two controls and a pointer over three cells 100 units
// apart with multipliers 2, 3, 1, sweeping 10 units a frame at 1/16 s frames. Build it inside a batch.
struct ResultsScreen {
    Tumblewick::ResultsPanel* panel = nullptr;
    engine::RectTransform* root = nullptr;
    engine::RectTransform* totalPanel = nullptr;
    engine::RectTransform* confirmRoot = nullptr;
    engine::Text* totalText = nullptr;
    std::vector<engine::Text*> parts; // Skull, RibCage, Arm, Leg
    engine::Button* confirm = nullptr;
    engine::Button* close = nullptr;
    Tumblewick::MultiplierPointerController* pointer = nullptr;

    // Fields are assigned after AddComponent, which outside a batch runs Awake at once, so an
    // Awake would find them still null. The pointers returned own nothing and are good only while
    // the objects live.
    static ResultsScreen Build() {
        ResultsScreen s;
        engine::RectTransform& screen = MakeRect("ResultsScreen", nullptr);
        s.root = &MakeRect("Root", &screen);
        s.totalPanel = &MakeRect("TotalPanel", s.root);
        s.totalText = MakeLabel("Total", s.totalPanel);
        for (const char* name : {"Skull", "RibCage", "Arm", "Leg"})
            s.parts.push_back(MakeLabel(name, s.root));
        s.confirmRoot = &MakeRect("ConfirmRoot", s.root);
        s.confirm = MakeButton("Confirm", s.confirmRoot);
        s.close = MakeButton("Close", s.root);
        engine::RectTransform& row = MakeRect("Row", s.root);
        engine::RectTransform& pointerRect = MakeRect("Pointer", &row);
        s.pointer = row.gameObject().AddComponent<Tumblewick::MultiplierPointerController>();
        s.pointer->_pointer = &pointerRect;
        s.pointer->_stopButton = MakeButton("Stop", &row);
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform& cell = MakeRect("Cell", &row);
            // The cells land at x = 0, 100 and 200, in the order of the multipliers below: 2 at 0,
            // 3 at 100, 1 at 200.
            cell.SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
            s.pointer->_cells.emplace_back(&cell);
        }
        s.pointer->_multipliers = {2, 3, 1};

        Tumblewick::ResultsPanel* panel = screen.gameObject().AddComponent<Tumblewick::ResultsPanel>();
        panel->_root = &s.root->gameObject();
        panel->_totalText = s.totalText;
        panel->_totalTextPanel = s.totalPanel;
        panel->_confirmButton = s.confirm;
        panel->_closeButton = s.close;
        panel->_confirmButtonRoot = &s.confirmRoot->gameObject();
        panel->_pointerController = s.pointer;
        // These indices follow the order of the names in the loop above: 0 Skull, 1 RibCage, 2
        // Arm, 3 Leg. Change one and the other must follow.
        panel->_skullResultText = s.parts[0];
        panel->_ribCageResultText = s.parts[1];
        panel->_armResultText = s.parts[2];
        panel->_legResultText = s.parts[3];
        // 160 units a second times 1/16 s is the 10 units a frame; a float holds both factors
        // exactly, so no rounding builds up.
        panel->_pointerSpeed = 160.0f;
        s.panel = panel;
        return s;
    }
};

} // namespace game_tests
