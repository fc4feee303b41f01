#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"

#include <functional>

namespace Quorval::Master {

// Frame, pause and focus notices for the layer's static code, raised by one hidden component that lives
// for the whole application. Adding a handler creates that component on first use (CheckInstance);
// removing one never does. Main thread only.
class FrameEvents : public engine::Component {
public:
    // One notice. Handlers run in subscription order; the same handler added twice runs twice.
    template <typename Arg>
    class Notice {
    public:
        using SubscriptionId = typename engine::Event<Arg>::SubscriptionId;

        SubscriptionId Add(std::function<void(Arg)> handler, const engine::Object* owner = nullptr) {
            CheckInstance();
            return event.Add(std::move(handler), owner);
        }
        template <typename T>
        void Add(T* subscriber, void (T::*method)(Arg)) {
            CheckInstance();
            event.Add(subscriber, method);
        }
        void Remove(SubscriptionId id) { event.Remove(id); }
        template <typename T>
        void Remove(T* subscriber, void (T::*method)(Arg)) {
            event.Remove(subscriber, method);
        }
        [[nodiscard]] size_t HandlerCount() const { return event.HandlerCount(); }
        // Drops every handler (tests between runs).
        void Clear() { event.Clear(); }

    private:
        friend class FrameEvents;
        void Raise(Arg value) {
            if (!event.Empty())
                event.Raise(value);
        }
        engine::Event<Arg> event;
    };

    // true: the application goes to the background; false: it returns.
    static Notice<bool> OnPause;
    // true: focus gained; false: lost.
    static Notice<bool> OnFocus;
    // Once every frame with the frame's scaled delta time, from this component's Update.
    static Notice<float> OnUpdate;

    // Creates the hidden, keep-across-scenes object with the component when none exists in the current World.
    static void CheckInstance();
    [[nodiscard]] static FrameEvents* Instance();

    // Work handed over from other threads (SDK callbacks); drained at the start of every Update, before
    // OnUpdate is raised, so it reaches the main thread on the next frame at the latest. Any thread may post.
    [[nodiscard]] static engine::MainThreadQueue& MainThreadActions();

    // Main thread. A pause notice that a full-screen ad caused, handed over from the ad SDK: raised to the
    // layer at once, so it comes before the ad's own results (as on a phone, where the resume precedes the
    // ad's closed callback), and posted to the World for every other component. The World's echo of it is
    // not raised to the layer a second time.
    static void DeliverForwardedPause(bool paused);
    // True while OnPause is raised for such a notice: the notice carries its cause, so a handler never has
    // to infer it from what arrived before it.
    [[nodiscard]] static bool RaisingAdPause();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
};

} // namespace Quorval::Master
