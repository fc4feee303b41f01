/*
 * Queues component methods to be called by name at a later time and runs those that are due when
 * Run is given the current time. Schedule resolves the name once and appends an entry; cancelling
 * only marks entries, and the outermost Run sweeps the marked ones at its end. Positions in the
 * list therefore stay valid while a called method schedules, cancels or queries calls.
 */
#include "engine/core/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::Schedule(Component& host, const std::string& methodName, float delay, float repeatRate) {
    const MethodTable* table = host.Methods();
    const MethodTable::Method* method = table ? table->Find(methodName, MethodArgKind::None) : nullptr;
    if (!method) {
        LogError("Trying to Invoke method: " + host.Name() + "." + methodName + " couldn't be called.");
        return;
    }
    Call call;
    call.host = Ref<Component>(&host);
    call.method = method;
    call.due = Time::NowPrecise() + std::max(0.0f, delay);
    call.repeatRate = repeatRate;
    call.sequence = _nextSequence++;
    _calls.push_back(call);
}

// Marked entries still count in PendingCount until a Run sweeps them.
void InvokeScheduler::Cancel(const Component& host) {
    for (Call& c : _calls)
        if (c.host == &host)
            c.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& host, const std::string& methodName) {
    for (Call& c : _calls)
        if (c.host == &host && c.method->name == methodName)
            c.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& host) const {
    return std::any_of(_calls.begin(), _calls.end(),
                       [&](const Call& c) { return !c.cancelled && c.host == &host; });
}

bool InvokeScheduler::IsInvoking(const Component& host, const std::string& methodName) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return !c.cancelled && c.host == &host && c.method->name == methodName;
    });
}

void InvokeScheduler::Run(double now) {
    if (_calls.empty())
        return;
    ++_running;
    const uint64_t pass = ++_pass;
    // Due calls run in due-time order, each at most once per frame; calls scheduled meanwhile wait for the
    // next frame.
    const size_t count = _calls.size();
    for (;;) {
        // `count` doubles as "none found". Equal due times fall back to the sequence number, so
        // they run in the order they were scheduled.
        size_t next = count;
        for (size_t i = 0; i < count; ++i) {
            const Call& c = _calls[i];
            if (c.cancelled || c.due > now || c.lastPass == pass)
                continue;
            if (next == count || c.due < _calls[next].due ||
                (c.due == _calls[next].due && c.sequence < _calls[next].sequence))
                next = i;
        }
        if (next == count)
            break;
        Call& call = _calls[next];
        call.lastPass = pass;
        Component* host = call.host.Get();
        const MethodTable::Method* method = call.method;
        if (!host) {
            call.cancelled = true;
            continue;
        }
        // Steps from the old due time, not from `now`, so the rhythm does not drift. Due at 1.0
        // with a rate of 0.5 and `now` at 2.2, it runs once and becomes due at 1.5, catching up
        // one run per pass.
        if (call.repeatRate > 0.0f) {
            call.due += call.repeatRate;
        } else {
            call.cancelled = true;
        }
        // Nothing may touch `call` after this: the method can schedule more calls and so
        // reallocate `_calls`. Updating the entry beforehand also lets a repeating method cancel
        // itself.
        method->call(*host, MethodArg{});
    }
    --_running;
    if (_running == 0)
        std::erase_if(_calls, [](const Call& c) { return c.cancelled || !c.host; });
}

} // namespace engine
