#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

// A callback list of an SDK, shaped like the events of a mobile SDK plugin: subscribe from any thread, raised
// on the SDK's own thread. Handlers run in subscription order over a snapshot taken at the raise, with no
// lock held, so a handler may subscribe or unsubscribe (effective from the next raise).
// A handler removed on one thread while another thread is raising may still run once for that raise: a
// handler that can outlive its owner must guard itself (e.g. capture a weak_ptr).
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    using Token = std::uint64_t;

    // Returns the token to unsubscribe with; 0 (and nothing subscribed) for an empty handler.
    Token Subscribe(Handler handler) {
        if (!handler)
            return 0;
        std::lock_guard lock(_mutex);
        Token token = ++_lastToken;
        _handlers.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Unsubscribe(Token token) {
        std::lock_guard lock(_mutex);
        std::erase_if(_handlers, [token](const Entry& e) { return e.token == token; });
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }

    [[nodiscard]] bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return !_handlers.empty();
    }

    [[nodiscard]] std::size_t SubscriberCount() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }

    void Raise(const Args&... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot.reserve(_handlers.size());
            for (const Entry& e : _handlers)
                snapshot.push_back(e.handler);
        }
        for (const std::shared_ptr<Handler>& handler : snapshot)
            (*handler)(args...);
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _handlers;
    Token _lastToken = 0;
};

} // namespace sdk
