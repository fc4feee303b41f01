#pragma once

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Template;

// The running game: every object, the frame loop, time, routines, delayed calls and the plugged-in
// systems. One World is current at a time (the newest alive); the free functions below act on it.
// Main thread only.
//
// Frame order: application pause/focus notices -> systems' input -> time advances -> fixed steps
// (FixedUpdate, systems' step, next-physics-step routines) -> systems' after-fixed -> Update -> frame
// routines and delayed calls -> LateUpdate -> before-render callbacks, systems' render -> end-of-frame
// routines. Pending Start calls and deferred destroys are handled at every boundary between these phases.
class World {
public:
    World();
    // Switches every object off, the last made first, while the others still exist; then destroys them all.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* CurrentOrNull();

    // Time. The default clock is the machine's; UseSteppedClock makes frames exact for tests and --headless.
    void SetClock(std::unique_ptr<Clock> clock);
    SteppedClock& UseSteppedClock();
    [[nodiscard]] TimeState& TimeData() { return _time; }
    [[nodiscard]] const TimeState& TimeData() const { return _time; }

    // One frame with the clock's time since the previous frame.
    void RunFrame();
    // True while RunFrame runs (scene switches requested then wait for the next frame).
    [[nodiscard]] bool InFrame() const { return _inFrame; }
    // With a stepped clock: advance it by `seconds` and run a frame, `count` times.
    void StepFrames(int count, double seconds = 1.0 / 60.0);

    // Objects.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    [[nodiscard]] int ActiveSceneHandle() const { return _activeScene; }
    // Destroys every object of the active scene (disable and destroy calls run now) and opens a new one.
    void UnloadActiveScene();
    // A switch that keeps the old scene until the new one is built: objects created after OpenNextScene
    // belong to the new scene; then UnloadScene(old) unloads the old one as UnloadActiveScene does, or
    // ReturnToScene(old) makes it active again after a failed build.
    [[nodiscard]] int OpenNextScene();
    void UnloadScene(int handle);
    void ReturnToScene(int handle) { _activeScene = handle; }
    [[nodiscard]] size_t ObjectCount() const { return _objects.size(); }

    // Objects created between BeginBatch and the matching EndBatch get Awake/OnEnable at EndBatch,
    // sorted by execution order (scene load, Instantiate).
    void BeginBatch();
    void EndBatch();
    [[nodiscard]] bool InBatch() const { return _batchDepth > 0; }

    GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : _objects) {
            if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy()))
                continue;
            if (T* found = go->GetComponent<T>())
                return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : _objects)
            if (!go->IsDestroyed() && (includeInactive || go->activeInHierarchy()))
                go->GetComponents(out);
        return out;
    }
    [[nodiscard]] GameObject* Find(const std::string& name) const;

    // Systems.
    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        auto it = _systemsByType.find(std::type_index(typeid(T)));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        AddSystem(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    template <typename T>
    T& GetOrAddSystem() {
        if (T* existing = GetSystem<T>())
            return *existing;
        return AddSystem<T>();
    }

    // Application notices, delivered at the start of the next frame to every active, enabled component.
    void PostApplicationPause(bool paused);
    void PostApplicationFocus(bool focused);

    // One-shot: runs just before the next render, then forgotten.
    void CallBeforeNextRender(std::function<void()> callback);

    [[nodiscard]] RoutineScheduler& Routines() { return _routines; }
    [[nodiscard]] InvokeScheduler& Invokes() { return _invokes; }

    // Engine internals used by GameObject and Component.
    void Register(std::unique_ptr<GameObject> object);
    void OnComponentAttached(Component& component);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);
    void DeliverActivation(GameObject& object, bool active);

private:
    static bool RunsBefore(const Component* a, const Component* b);
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void PhaseBoundary();
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void MarkSubtree(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void Unregister(GameObject& object);
    void MergePendingBehaviours();
    void CompactBehaviours();
    template <typename Fn>
    void ForEachBehaviour(std::vector<Component*>& list, Fn&& fn);
    void RunFixedStep();
    void DeliverApplicationNotices();

    World* _previous = nullptr;
    std::unique_ptr<Clock> _clock;
    SteppedClock* _steppedClock = nullptr;
    double _lastClock = 0.0;
    double _clockOrigin = 0.0;
    TimeState _time;

    std::vector<std::unique_ptr<GameObject>> _objects;
    // Active, enabled components other than transforms, in (execution order, creation) order; and the
    // same for those whose class overrides FixedUpdate, Update or LateUpdate. Removal leaves a hole (null)
    // in each list until it is compacted outside a walk.
    std::vector<Component*> _behaviours;
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _pendingBehaviours;
    bool _behavioursHaveHoles = false;
    int _iterating = 0;

    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startScratch;
    struct DestroyHandle {
        uint32_t slot;
        uint32_t generation;
    };
    std::vector<DestroyHandle> _destroyQueue;
    std::vector<Component*> _batchComponents;
    int _batchDepth = 0;
    int32_t _nextSequence = 1;
    int _activeScene = 1;
    int _nextScene = 2;
    bool _processingDestroys = false;
    bool _inFrame = false;

    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, EngineSystem*> _systemsByType;

    struct AppNotice {
        bool isPause;
        bool value;
    };
    std::vector<AppNotice> _notices;
    std::vector<AppNotice> _noticesScratch;
    std::vector<std::function<void()>> _beforeRender;
    std::vector<std::function<void()>> _beforeRenderScratch;

    RoutineScheduler _routines;
    InvokeScheduler _invokes;
};

// Free functions on the current World, as game code calls them.
void Destroy(Object* object);
// A handle of an interface destroys the component or object that implements it.
template <typename T>
void Destroy(const Ref<T>& ref) {
    Destroy(ObjectBehind(ref.Get()));
}
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <typename T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
