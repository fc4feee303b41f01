#pragma once

#include "UIFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointerInput.h"

#include <string>
#include <vector>

// Writes every pointer event it gets into a shared log as "<object>:<event>".
struct EventRecorder : engine::Component,
                       engine::IPointerDownHandler,
                       engine::IPointerUpHandler,
                       engine::IPointerClickHandler,
                       engine::IPointerEnterHandler,
                       engine::IPointerExitHandler,
                       engine::IBeginDragHandler,
                       engine::IDragHandler,
                       engine::IEndDragHandler {
    // Not owned, and Note uses it without a null check, so it has to be set before the first event
    // arrives; Record does that.
    std::vector<std::string>* log = nullptr;
    // A click on an object named "Button" adds "Button:click".
    void Note(const char* what) { log->push_back(Name() + ":" + what); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("end"); }
};

// The recorders' log, a base of the fixture so it outlives the world: the world's end still sends events (the
// event system lets go of a held pointer as it is switched off).
struct EventLog {
    std::vector<std::string> log;
};

// A 1000 x 500 screen with a root canvas and a current event system fed by the scripted pointers.
struct EventFixture : EventLog, UIFixture {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    engine::RectTransform& root = *canvas.rectTransform();
    engine::EventSystem* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::ScriptedPointerInput& pointer = ui.scriptedInput();

    // An image of `size` whose lower-left corner is at `pixel` on screen (canvas scale 1).
    engine::Image& MakeImage(const std::string& name, engine::RectTransform& parent, engine::Vector2 pixel,
                             engine::Vector2 size) {
        engine::RectTransform& rt = MakeRect(name, &parent, size);
        // With the pivot at (0, 0) the position names the lower-left corner; with a centred pivot
        // the same position would place the middle of the image there.
        rt.SetPivot({0, 0});
        rt.SetPosition({pixel.x, pixel.y, 0});
        return *rt.gameObject().AddComponent<engine::Image>();
    }

    // Accepts any component and puts the recorder on the object that holds it.
    EventRecorder& Record(engine::Component& on) {
        auto* recorder = on.gameObject().AddComponent<EventRecorder>();
        recorder->log = &log;
        return *recorder;
    }

    void Tap(engine::Vector2 at) {
        // The tap is only scripted here; the frame that follows lets the event system process it.
        pointer.Tap(at);
        world.StepFrames(1);
    }
};
