/*
 * Owns the game objects and systems and drives them frame by frame. Components enter through
 * OnComponentAttached or EndBatch, get Awake and OnEnable there, then wait in queues until
 * PhaseBoundary merges them into the update lists and calls Start. RunFrame runs input, clock,
 * fixed steps, Update, routines, LateUpdate and render, with a boundary between the phases.
 * Destroy marks at once, but memory is freed in ProcessDestroys, so pointers stay usable within a
 * phase. Callbacks may create, disable or destroy objects at nearly any point, which is why flags
 * are set before calls and checked again after them.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Each World saves the value it found here and puts it back when it dies, so nested Worlds must be
// destroyed in reverse order of creation.
World* g_current = nullptr;

} // namespace

// Lower execution order runs first; ties go to the component attached earlier. Order -5 runs
// before 0, and at equal order sequence 3 runs before 7. Dereferences both sides, so lists must
// hold no null when sorted or searched with it.
bool World::RunsBefore(const Component* a, const Component* b) {
    if (a->_executionOrder != b->_executionOrder)
        return a->_executionOrder < b->_executionOrder;
    return a->_sequence < b->_sequence;
}

World::World() : _previous(g_current) {
    g_current = this;
    _clock = std::make_unique<RealClock>();
    _lastClock = _clock->Now();
    _clockOrigin = _lastClock;
}

World::~World() {
    // First every object is switched off while all the others still exist, the last made first: what a
    // component saves or settles as it stops (a roulette spin cut short lands its prize) still reaches the
    // save layer and the other managers made before it, as when one panel is hidden during play.
    std::vector<GameObject*> roots;
    // Roots are copied out first because SetActive runs callbacks that may add objects and so
    // reallocate _objects.
    for (const auto& go : _objects)
        if (!go->transform().parent())
            roots.push_back(go.get());
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->GetInstanceID() > b->GetInstanceID(); });
    for (GameObject* root : roots)
        if (!root->IsDestroyed())
            root->SetActive(false);
    // Then every object gets its destroy calls, so subscriptions elsewhere are dropped.
    for (const auto& go : _objects)
        if (!go->IsDestroyed() && !go->transform().parent())
            Destroy(go.get());
    // The loop above only marked and queued; the destroy callbacks run and memory is freed here,
    // while the systems still exist.
    ProcessDestroys();
    _objects.clear();
    // Popped from the back, so systems go in the reverse of their running order. The current World
    // is restored last, so teardown code can still reach this one.
    while (!_systems.empty())
        _systems.pop_back();
    _systemsByType.clear();
    g_current = _previous;
}

World& World::Current() {
    if (!g_current) {
        std::fputs("engine: no World exists; create one before using scene objects\n", stderr);
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// Swaps the clock without a jump in time. With 12 s elapsed and a new clock reading 100, the
// origin becomes 88, so a reading of 100.5 gives 12.5 s and a delta of 0.5. The clock must not be
// null.
void World::SetClock(std::unique_ptr<Clock> clock) {
    _clock = std::move(clock);
    // A non-owning view of _clock, null when the clock is of another kind.
    _steppedClock = dynamic_cast<SteppedClock*>(_clock.get());
    _lastClock = _clock->Now();
    _clockOrigin = _lastClock - _time.realtimeSinceStartup;
}

SteppedClock& World::UseSteppedClock() {
    if (!_steppedClock)
        SetClock(std::make_unique<SteppedClock>());
    return *_steppedClock;
}

void World::StepFrames(int count, double seconds) {
    SteppedClock& clock = UseSteppedClock();
    for (int i = 0; i < count; ++i) {
        // Advancing before the frame makes this frame's unscaled delta equal to the given seconds.
        clock.Advance(seconds);
        RunFrame();
    }
}

template <typename Fn>
void World::ForEachBehaviour(std::vector<Component*>& list, Fn&& fn) {
    // While the counter is above zero CompactBehaviours leaves the lists alone, so indices stay
    // valid even when passes nest.
    ++_iterating;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read afresh at each step: an earlier callback may have disabled this component, which
        // turns its slot into null.
        Component* c = list[i];
        if (c && c->_enabledCalled && !c->IsDestroyed())
            fn(*c);
    }
    --_iterating;
    CompactBehaviours();
}

void World::RunFrame() {
    _inFrame = true;
    ++_time.frameCount;
    PhaseBoundary();

    DeliverApplicationNotices();
    PhaseBoundary();

    for (auto& system : _systems)
        system->OnInput();
    PhaseBoundary();

    const double now = _clock->Now();
    // A clock that steps backwards counts as no time passed.
    const double unscaled = std::max(0.0, now - _lastClock);
    _lastClock = now;
    _time.unscaledDeltaTime = static_cast<float>(unscaled);
    _time.unscaledTime += unscaled;
    _time.realtimeSinceStartup = now - _clockOrigin;
    // Caps game time after a stall while unscaledTime keeps the full length. With a 2 s stall, a
    // maximum of 0.1 and a time scale of 0.5, played is 0.1 and deltaTime 0.05.
    const double played = std::min(unscaled, static_cast<double>(_time.maximumDeltaTime));
    _time.unscaledPlayedTime += played;
    const double scaled = played * _time.timeScale;
    _time.deltaTime = static_cast<float>(scaled);
    _time.time += scaled;

    const double fixedDt = _time.fixedDeltaTime;
    // A step of zero or less would never catch up with the time below and loop forever.
    if (fixedDt > 0.0) {
        // Tolerance absorbs rounding of the accumulated sums, so 60 Hz frames give exactly 5 steps per 6 frames.
        while (_time.fixedTime + fixedDt <= _time.time + 1e-9) {
            // Advanced before the step, so FixedUpdate sees the step's own time. At time 0.05 with
            // steps of 0.02, steps run at 0.02 and 0.04; the remaining 0.01 carries over to the
            // next frame.
            _time.fixedTime += fixedDt;
            RunFixedStep();
        }
    }

    for (auto& system : _systems)
        system->OnAfterFixedSteps();
    PhaseBoundary();

    ForEachBehaviour(_updaters, [](Component& c) { c.Update(); });
    PhaseBoundary();

    _routines.RunFramePass();
    // Takes scaled time, so delayed calls stand still while timeScale is 0.
    _invokes.Run(_time.time);
    PhaseBoundary();

    ForEachBehaviour(_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    PhaseBoundary();

    if (!_beforeRender.empty()) {
        // A callback that registers another one adds it to the emptied list, so that one runs next
        // frame and the loop's vector does not change.
        _beforeRenderScratch.swap(_beforeRender);
        for (auto& callback : _beforeRenderScratch)
            callback();
        _beforeRenderScratch.clear();
    }
    for (auto& system : _systems)
        system->OnRender();
    PhaseBoundary();

    _routines.RunEndOfFramePass();
    PhaseBoundary();
    _inFrame = false;
}

// Behaviours act first, then systems step, then routines waiting on the fixed pass resume. The
// inFixedStep flag covers all three.
void World::RunFixedStep() {
    _time.inFixedStep = true;
    ForEachBehaviour(_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
    PhaseBoundary();
    for (auto& system : _systems)
        system->OnFixedStep();
    PhaseBoundary();
    _routines.RunFixedPass();
    _time.inFixedStep = false;
    PhaseBoundary();
}

void World::DeliverApplicationNotices() {
    if (_notices.empty())
        return;
    // Notices posted from inside a callback land in the other vector and are delivered next frame.
    _noticesScratch.swap(_notices);
    for (const AppNotice& notice : _noticesScratch) {
        if (notice.isPause)
            ForEachBehaviour(_behaviours, [&](Component& c) { c.OnApplicationPause(notice.value); });
        else
            ForEachBehaviour(_behaviours, [&](Component& c) { c.OnApplicationFocus(notice.value); });
    }
    _noticesScratch.clear();
}

// Posting only queues; the callbacks run near the start of the next RunFrame.
void World::PostApplicationPause(bool paused) { _notices.push_back({true, paused}); }
void World::PostApplicationFocus(bool focused) { _notices.push_back({false, focused}); }
void World::CallBeforeNextRender(std::function<void()> callback) { _beforeRender.push_back(std::move(callback)); }

// Repeats until all three queues are empty, so a Start that keeps creating objects with a Start of
// their own would never let it finish.
void World::PhaseBoundary() {
    // Start and destroy can each create work for the other; settle both.
    while (!_pendingBehaviours.empty() || !_startQueue.empty() || !_destroyQueue.empty()) {
        MergePendingBehaviours();
        RunPendingStarts();
        ProcessDestroys();
    }
}

void World::RunPendingStarts() {
    while (!_startQueue.empty()) {
        _startScratch.swap(_startQueue);
        // Components destroyed since they were queued are dropped first, as the comparison
        // dereferences both refs.
        std::erase_if(_startScratch, [](const Ref<Component>& r) { return !r; });
        std::sort(_startScratch.begin(), _startScratch.end(),
                  [](const Ref<Component>& a, const Ref<Component>& b) { return RunsBefore(a.Get(), b.Get()); });
        for (const Ref<Component>& ref : _startScratch) {
            // Resolved again because a Start earlier in this loop may have destroyed it.
            Component* c = ref.Get();
            if (!c)
                continue;
            c->_startQueued = false;
            // A component disabled before its turn is skipped with its queued flag cleared, so the
            // next DeliverEnable can queue it again.
            if (c->_started || !c->_enabledCalled)
                continue;
            // Set before the call, so toggling the component inside Start cannot queue a second
            // one.
            c->_started = true;
            c->Start();
        }
        _startScratch.clear();
    }
}

void World::MergePendingBehaviours() {
    if (_pendingBehaviours.empty())
        return;
    // Holes must go before the binary search below, which dereferences the entries.
    CompactBehaviours();
    auto insert = [](std::vector<Component*>& list, Component* c) {
        auto at = std::upper_bound(list.begin(), list.end(), c,
                                   [](const Component* a, const Component* b) { return RunsBefore(a, b); });
        list.insert(at, c);
    };
    for (Component* c : _pendingBehaviours) {
        if (!c->_enabledCalled || c->IsDestroyed())
            continue;
        // This list holds each merged behaviour, while the three others hold just those with the
        // matching callback flag. DeliverDisable uses the same flags to find the entries again.
        insert(_behaviours, c);
        if (c->_callbacks & detail::kFixedUpdate)
            insert(_fixedUpdaters, c);
        if (c->_callbacks & detail::kUpdate)
            insert(_updaters, c);
        if (c->_callbacks & detail::kLateUpdate)
            insert(_lateUpdaters, c);
    }
    _pendingBehaviours.clear();
}

// Erasing shifts entries, so it waits until no pass is running.
void World::CompactBehaviours() {
    if (_behavioursHaveHoles && _iterating == 0) {
        std::erase(_behaviours, nullptr);
        std::erase(_fixedUpdaters, nullptr);
        std::erase(_updaters, nullptr);
        std::erase(_lateUpdaters, nullptr);
        _behavioursHaveHoles = false;
    }
}

// The stored index lets Unregister find the object without a search.
void World::Register(std::unique_ptr<GameObject> object) {
    object->_worldIndex = _objects.size();
    object->_scene = _activeScene;
    _objects.push_back(std::move(object));
}

void World::Unregister(GameObject& object) {
    const size_t index = object._worldIndex;
    assert(index < _objects.size() && _objects[index].get() == &object);
    // Fills the gap with the last object: removing index 1 of 4 moves index 3 to 1. So _objects is
    // not in creation order, and the destructor sorts by instance ID.
    if (index != _objects.size() - 1) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_worldIndex = index;
    }
    // Frees the object; the reference passed in is dead after this.
    _objects.pop_back();
}

void World::OnComponentAttached(Component& c) {
    c._sequence = _nextSequence++;
    c._isTransform = dynamic_cast<Transform*>(&c) != nullptr;
    // Inside a batch Awake waits for EndBatch, when the whole tree has been built.
    if (_batchDepth > 0) {
        c._batchPending = true;
        _batchComponents.push_back(&c);
        return;
    }
    // On an inactive object Awake is put off until DeliverActivation switches it on.
    if (!c.gameObject().activeInHierarchy())
        return;
    c._awoken = true;
    c.Awake();
    // Awake may have destroyed, disabled or deactivated the component, or already enabled it by
    // toggling, so each condition is tested afresh.
    if (!c.IsDestroyed() && c._enabled && c.gameObject().activeInHierarchy() && !c._enabledCalled)
        DeliverEnable(c);
}

void World::DeliverEnable(Component& c) {
    if (c._enabledCalled || c.IsDestroyed())
        return;
    c._enabledCalled = true;
    // Transforms get OnEnable and Start but stay out of the per-frame lists.
    if (!c._isTransform)
        _pendingBehaviours.push_back(&c);
    // Start comes once in a lifetime; enabling again after it does not queue another.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.emplace_back(&c);
    }
    // Called last, so a component that disables itself in OnEnable is found in the pending list
    // and removed.
    c.OnEnable();
}

void World::DeliverDisable(Component& c) {
    if (!c._enabledCalled)
        return;
    c._enabledCalled = false;
    if (!c._isTransform) {
        // An enabled behaviour is either merged into the lists or still pending. Merged slots are
        // set to null, not erased, because a pass may be walking them. The start queue is left
        // alone; RunPendingStarts skips disabled entries.
        auto it = std::find(_behaviours.begin(), _behaviours.end(), &c);
        if (it != _behaviours.end()) {
            *it = nullptr;
            auto hole = [&c](std::vector<Component*>& list) {
                if (auto at = std::find(list.begin(), list.end(), &c); at != list.end())
                    *at = nullptr;
            };
            if (c._callbacks & detail::kFixedUpdate)
                hole(_fixedUpdaters);
            if (c._callbacks & detail::kUpdate)
                hole(_updaters);
            if (c._callbacks & detail::kLateUpdate)
                hole(_lateUpdaters);
            _behavioursHaveHoles = true;
        } else {
            std::erase(_pendingBehaviours, &c);
        }
    }
    c.OnDisable();
}

void World::DeliverActivation(GameObject& object, bool active) {
    // Index loops: callbacks may add components or children while we walk.
    if (active) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            // The active flag is read for each component, since a callback may switch the object
            // off half-way. Components of an open batch are left to EndBatch.
            if (c.IsDestroyed() || c._batchPending || !object._activeInHierarchy)
                continue;
            if (!c._awoken) {
                c._awoken = true;
                c.Awake();
            }
            if (!c.IsDestroyed() && c._enabled && object._activeInHierarchy)
                DeliverEnable(c);
        }
    } else {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            // Deactivation stops routines but leaves delayed invokes in place; those are cancelled
            // only on destruction.
            _routines.StopAll(c);
            DeliverDisable(c);
        }
    }
}

void World::BeginBatch() { ++_batchDepth; }

void World::EndBatch() {
    assert(_batchDepth > 0);
    // Batches nest; just the outermost close delivers the calls.
    if (--_batchDepth > 0)
        return;
    std::vector<Component*> batch;
    // Taken out first, since callbacks below may open and close batches of their own.
    batch.swap(_batchComponents);
    std::vector<Ref<Component>> refs;
    refs.reserve(batch.size());
    for (Component* c : batch) {
        c->_batchPending = false;
        refs.emplace_back(c);
    }
    // Objects destroyed before the batch closed (a loader giving up half-way) are dropped, not sorted.
    std::erase_if(refs, [](const Ref<Component>& r) { return !r; });
    // Sorts across all objects of the batch, so order -5 on a child wakes before order 10 on its
    // root. Each component gets Awake and OnEnable before the next one's Awake.
    std::stable_sort(refs.begin(), refs.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return RunsBefore(a.Get(), b.Get());
    });
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.Get();
        if (!c || !c->gameObject().activeInHierarchy())
            continue;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        // The ref turns null if Awake destroyed the component.
        if (ref && c->_enabled && c->gameObject().activeInHierarchy())
            DeliverEnable(*c);
    }
}

GameObject* World::Instantiate(const Template& original, Transform* parent) {
    BeginBatch();
    GameObject* root = original.Build(parent);
    EndBatch();
    // An Awake in the batch may have destroyed the new root, so callers must expect null.
    return IsAlive(root) ? root : nullptr;
}

GameObject* World::Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    BeginBatch();
    GameObject* root = original.Build(parent);
    // Placed before the batch closes, so Awake and OnEnable already see the final pose.
    if (root)
        root->transform().SetPositionAndRotation(position, rotation);
    EndBatch();
    return IsAlive(root) ? root : nullptr;
}

// Scans linearly and skips inactive objects. With duplicate names the result depends on storage
// order, which Unregister can change.
GameObject* World::Find(const std::string& name) const {
    for (const auto& go : _objects)
        if (!go->IsDestroyed() && go->activeInHierarchy() && go->Name() == name)
            return go.get();
    return nullptr;
}

void World::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    // Lower priority numbers run first, and equal ones keep the order in which they were added.
    // Must not be called from a system callback, as inserting would break the loop over _systems.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), raw,
                               [](const EngineSystem* a, const auto& b) { return a->Priority() < b->Priority(); });
    _systems.insert(at, std::move(system));
    _systemsByType[type] = raw;
}

void World::MarkSubtree(GameObject& object) {
    object.MarkDestroyed();
    for (const auto& c : object._components)
        c->MarkDestroyed();
    for (Transform* child : object._transform->Children())
        MarkSubtree(child->gameObject());
}

// Lists parents before their children; DestroyGameObjectNow relies on this when it frees in
// reverse.
void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object._transform->Children())
        CollectSubtree(child->gameObject(), out);
}

// Marks at once, so a second call does nothing, and leaves callbacks and freeing to
// ProcessDestroys. For a game object the whole subtree is marked but only its top is queued.
void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed())
        return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkSubtree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->_isTransform) {
            LogError("Destroying the transform component is not permitted; destroy the game object '" + c->Name() +
                     "' instead.");
            return;
        }
        c->MarkDestroyed();
    } else {
        // Assets and other plain objects: handles read null, their owner frees them.
        object->MarkDestroyed();
        return;
    }
    _destroyQueue.push_back({object->HandleSlot(), object->HandleGeneration()});
}

void World::ProcessDestroys() {
    // A nested call returns here; the running loop tests the size at each turn and so picks up
    // entries that callbacks append.
    if (_processingDestroys)
        return;
    _processingDestroys = true;
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        // An entry whose object went with an ancestor earlier in this loop resolves to null.
        const DestroyHandle h = _destroyQueue[i];
        Object* object = handles::Resolve(h.slot, h.generation);
        if (!object)
            continue;
        if (auto* go = dynamic_cast<GameObject*>(object))
            DestroyGameObjectNow(*go);
        else if (auto* c = dynamic_cast<Component*>(object))
            DestroyComponentNow(*c);
    }
    _destroyQueue.clear();
    _processingDestroys = false;
}

void World::DestroyGameObjectNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    size_t handled = 0;
    // Callbacks may parent new objects under the dying one; they go with it, calls included.
    for (;;) {
        subtree.clear();
        CollectSubtree(object, subtree);
        // Stops once a pass finds no new objects. With 3 objects and a callback adding 1, the
        // passes see 3, 4 and 4. Repeated passes do no harm because the enabled and destroy flags
        // block second calls.
        if (subtree.size() == handled)
            break;
        for (GameObject* go : subtree)
            if (!go->IsDestroyed())
                MarkSubtree(*go);
        for (GameObject* go : subtree) {
            for (size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                _routines.StopAll(c);
                _invokes.Cancel(c);
                DeliverDisable(c);
            }
        }
        // Starts only after the whole subtree was disabled, and nothing in it is freed yet, so
        // OnDestroy can still reach its relatives.
        for (GameObject* go : subtree) {
            for (size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                // A component that never had Awake gets no OnDestroy.
                if (c._awoken && !c._destroyCalled) {
                    c._destroyCalled = true;
                    c.OnDestroy();
                }
            }
        }
        handled = subtree.size();
    }
    // Without this the surviving parent would keep a pointer to a freed child. Links inside the
    // subtree can stay, as both ends die.
    object._transform->DetachFromParent();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        Unregister(**it);
}

void World::DestroyComponentNow(Component& c) {
    _routines.StopAll(c);
    _invokes.Cancel(c);
    DeliverDisable(c);
    if (c._awoken && !c._destroyCalled) {
        c._destroyCalled = true;
        c.OnDestroy();
    }
    // Fetched before the erase below, which frees the component.
    GameObject& owner = c.gameObject();
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it);
        ++owner._componentsVersion;
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object))
        return;
    // Scenes are unloaded by root, so a child could not be kept apart from its parent.
    if (object->transform().parent()) {
        LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    object->SetSceneRecursive(0);
}

// The next scene opens first, so objects created by destroy callbacks belong to it and survive the
// unload.
void World::UnloadActiveScene() { UnloadScene(OpenNextScene()); }

int World::OpenNextScene() {
    const int previous = _activeScene;
    _activeScene = _nextScene++;
    return previous;
}

void World::UnloadScene(int handle) {
    // Roots are enough, since Destroy marks their subtrees. It only queues, so _objects stays
    // unchanged during the loop.
    for (const auto& go : _objects)
        if (!go->IsDestroyed() && go->_scene == handle && !go->transform().parent())
            Destroy(go.get());
    // Runs at once instead of at the next boundary, so unless a destroy pass is already under way,
    // systems hear of the unload after the objects are gone.
    ProcessDestroys();
    for (auto& system : _systems)
        system->OnSceneUnloaded(handle);
}

// Does nothing when no World exists, unlike the other free functions here, which abort through
// World::Current.
void Destroy(Object* object) {
    if (World* world = World::CurrentOrNull())
        world->Destroy(object);
}

void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

GameObject* Instantiate(const Template& original, Transform* parent) {
    return World::Current().Instantiate(original, parent);
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return World::Current().Instantiate(original, position, rotation, parent);
}

} // namespace engine
