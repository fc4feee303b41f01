/*
 * Builds a small reward feed in code for tests and returns its parts in a struct. Build creates
 * the object tree first, then adds the feed component and hands it the root, the container, the
 * label and two JSON templates.
 */
#pragma once

#include "TemplateFrom.h"

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/GameTryInfoRender.h"

namespace game_tests {

// The reward feed as a designer lays it out: a root holding the rows container and the total label; rows
// and chips from templates. Build it inside a batch.
struct FeedRig {
    // Plain pointers to objects created by Build; the rig does not own them, and copying it copies
    // just the pointers.
    engine::GameObject* root = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Text* total = nullptr;
    Tumblewick::GameTryInfoRender* feed = nullptr;

    static FeedRig Build() {
        FeedRig rig;
        engine::GameObject* feedObject = engine::GameObject::CreateWith<engine::RectTransform>("Feed");
        rig.root = engine::GameObject::CreateWith<engine::RectTransform>("FeedRoot");
        // The root is a child of the object that carries the feed component, so switching the root
        // off leaves the feed's own object active.
        rig.root->transform().SetParent(&feedObject->transform(), false);
        engine::GameObject* rows = engine::GameObject::CreateWith<engine::RectTransform>("Rows");
        rows->transform().SetParent(&rig.root->transform(), false);
        engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Total");
        label->transform().SetParent(&rig.root->transform(), false);
        rig.total = label->AddComponent<engine::Text>();
        // The cast holds because Rows was created with a RectTransform as its transform.
        rig.container = static_cast<engine::RectTransform*>(&rows->transform());

        rig.feed = feedObject->AddComponent<Tumblewick::GameTryInfoRender>();
        rig.feed->_root = rig.root;
        rig.feed->_rowsContainer = rig.container;
        rig.feed->_sessionTotalText = rig.total;
        rig.feed->_rowTemplate = engine::AssetRef<engine::JsonTemplate>(
            TemplateFrom("Row.json", R"({"root": {"name": "Row", "transform": {"type": "RectTransform"}}})"));
        // Unlike the row, the chip carries a component of its own.
        rig.feed->_chipTemplate = engine::AssetRef<engine::JsonTemplate>(TemplateFrom("Chip.json", R"({"root": {
            "name": "Chip", "transform": {"type": "RectTransform"}, "components": [{"type": "FractureInfoRender"}]}})"));
        return rig;
    }
};

} // namespace game_tests
