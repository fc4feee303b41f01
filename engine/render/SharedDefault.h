#pragma once

#include <memory>

namespace engine {

// A default asset shared by everyone who asks while anyone holds it, made again after the last holder lets
// go. Held weakly so engine objects never outlive the handle table or the GL context at static destruction.
// `cache` is the caller's function-local static. Main thread only.
template <typename T, typename Make>
[[nodiscard]] std::shared_ptr<T> SharedDefault(std::weak_ptr<T>& cache, Make&& make) {
    std::shared_ptr<T> value = cache.lock();
    if (!value) {
        value = make();
        cache = value;
    }
    return value;
}

} // namespace engine
