#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>

namespace engine {

// Multicast callback with the semantics game code relies on:
// - handlers run in subscription order over the list as it was when Raise began (a snapshot);
// - raising is re-entrant; a handler may add or remove handlers, effective from the next raise;
// - removal is by identity: the same subscriber object and member function (the last such subscription);
// - a subscriber that is an engine Object and has been destroyed is skipped and pruned, never called.
// Raising allocates nothing. Main thread only.
template <typename... Args>
class Event {
public:
    using SubscriptionId = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <typename T>
    void Add(T* subscriber, void (T::*method)(Args...)) {
        Entry& e = NewEntry();
        e.subscriber = subscriber;
        e.thunk = &MemberThunk<T>;
        StoreMember(e, method);
        TrackLiveness(e, subscriber);
    }

    template <typename T>
    void Remove(T* subscriber, void (T::*method)(Args...)) {
        Entry probe;
        probe.subscriber = subscriber;
        probe.thunk = &MemberThunk<T>;
        StoreMember(probe, method);
        for (size_t i = _entries.size(); i-- > 0;) {
            Entry& e = _entries[i];
            if (!e.removed && !e.function && e.subscriber == probe.subscriber && e.thunk == probe.thunk &&
                std::memcmp(e.member, probe.member, sizeof(e.member)) == 0) {
                MarkRemoved(e);
                return;
            }
        }
    }

    // A free handler; keep the id to remove it. `owner`, when given, ties its life to an engine Object.
    SubscriptionId Add(std::function<void(Args...)> handler, const Object* owner = nullptr) {
        Entry& e = NewEntry();
        e.function = std::move(handler);
        TrackLiveness(e, owner);
        return e.id;
    }

    void Remove(SubscriptionId id) {
        for (Entry& e : _entries)
            if (e.id == id && !e.removed) {
                MarkRemoved(e);
                return;
            }
    }

    void Raise(Args... args) {
        const size_t count = _entries.size();
        const uint64_t version = _version;
        ++_raiseDepth;
        for (size_t i = 0; i < count; ++i) {
            // A deque keeps this entry in place while handlers append.
            Entry& e = _entries[i];
            if (e.removed && e.removedAt <= version)
                continue;
            if (e.tracked && !handles::Resolve(e.slot, e.generation)) {
                MarkRemoved(e);
                continue;
            }
            if (e.function) {
                // Copy-free call; the entry's storage stays put until the outermost raise ends.
                e.function(args...);
            } else {
                e.thunk(e, args...);
            }
        }
        if (--_raiseDepth == 0 && _hasRemoved)
            Compact();
    }

    void operator()(Args... args) { Raise(args...); }

    [[nodiscard]] size_t HandlerCount() const {
        size_t n = 0;
        for (const Entry& e : _entries)
            if (!e.removed && (!e.tracked || handles::Resolve(e.slot, e.generation)))
                ++n;
        return n;
    }
    [[nodiscard]] bool Empty() const { return HandlerCount() == 0; }
    void Clear() {
        // Held as if raising so MarkRemoved does not compact the list under the loop.
        ++_raiseDepth;
        for (Entry& e : _entries)
            MarkRemoved(e);
        if (--_raiseDepth == 0)
            Compact();
    }

private:
    struct Dummy {
        void Method();
    };
    static constexpr size_t MemberSize = sizeof(void (Dummy::*)());

    struct Entry {
        void* subscriber = nullptr;
        void (*thunk)(Entry&, Args...) = nullptr;
        alignas(void (Dummy::*)()) unsigned char member[MemberSize] = {};
        std::function<void(Args...)> function;
        SubscriptionId id = 0;
        uint64_t removedAt = 0;
        uint32_t slot = 0;
        uint32_t generation = 0;
        bool tracked = false;
        bool removed = false;
    };

    template <typename T>
    static void StoreMember(Entry& e, void (T::*method)(Args...)) {
        static_assert(sizeof(method) == MemberSize, "member function pointers of this class have another size");
        std::memcpy(e.member, &method, sizeof(method));
    }

    template <typename T>
    static void MemberThunk(Entry& e, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.member, sizeof(method));
        (static_cast<T*>(e.subscriber)->*method)(args...);
    }

    template <typename T>
    static void TrackLiveness(Entry& e, const T* subscriber) {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (subscriber) {
                e.tracked = true;
                e.slot = subscriber->HandleSlot();
                e.generation = subscriber->HandleGeneration();
            }
        }
    }

    Entry& NewEntry() {
        ++_version;
        Entry& e = _entries.emplace_back();
        e.id = ++_nextId;
        return e;
    }

    void MarkRemoved(Entry& e) {
        if (e.removed)
            return;
        e.removed = true;
        e.removedAt = ++_version;
        _hasRemoved = true;
        if (_raiseDepth == 0)
            Compact();
    }

    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        _hasRemoved = false;
    }

    std::deque<Entry> _entries;
    uint64_t _version = 0;
    uint64_t _nextId = 0;
    int _raiseDepth = 0;
    bool _hasRemoved = false;
};

} // namespace engine
