#pragma once

#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Component;

// Delayed and repeated calls by method name, on game time; run once per frame after Update.
// A call whose host has been destroyed is dropped. Disabling the host does not cancel its calls.
class InvokeScheduler {
public:
    void Schedule(Component& host, const std::string& methodName, float delay, float repeatRate);
    void Cancel(const Component& host);
    void Cancel(const Component& host, const std::string& methodName);
    [[nodiscard]] bool IsInvoking(const Component& host) const;
    [[nodiscard]] bool IsInvoking(const Component& host, const std::string& methodName) const;
    void Run(double now);
    [[nodiscard]] size_t PendingCount() const { return _calls.size(); }

private:
    struct Call {
        Ref<Component> host;
        const MethodTable::Method* method = nullptr;
        double due = 0.0;
        float repeatRate = 0.0f;
        uint64_t sequence = 0;
        uint64_t lastPass = 0;
        bool cancelled = false;
    };
    std::vector<Call> _calls;
    uint64_t _nextSequence = 1;
    uint64_t _pass = 0;
    int _running = 0;
};

} // namespace engine
