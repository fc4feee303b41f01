/*
 * Keeps the screen size and the sleep time-out in atomics, so other threads can read them without
 * a lock. The setters check their input first and leave the old value in place when they refuse
 * it.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

#include <atomic>
#include <string>

namespace engine {
namespace {

std::atomic<int> width{1080};
std::atomic<int> height{1920};
std::atomic<int> sleepTimeout{Screen::kSystemSetting};

} // namespace

int Screen::Width() {
    return width.load(std::memory_order_relaxed);
}
int Screen::Height() {
    return height.load(std::memory_order_relaxed);
}

void Screen::SetSize(int newWidth, int newHeight) {
    // Both sides are checked before either is stored, so 800x0 changes neither the width nor the
    // height.
    if (newWidth < 1 || newHeight < 1) {
        LogWarning("[Screen] size " + std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                   " refused; it stays " + std::to_string(Width()) + "x" + std::to_string(Height()));
        return;
    }
    width.store(newWidth, std::memory_order_relaxed);
    height.store(newHeight, std::memory_order_relaxed);
}

int Screen::SleepTimeout() {
    return sleepTimeout.load(std::memory_order_relaxed);
}

void Screen::SetSleepTimeout(int value) {
    // 0 and above are seconds; of the negative values only -1 and -2 have a meaning, so -3 is
    // refused.
    if (value < 0 && value != kNeverSleep && value != kSystemSetting) {
        LogWarning("[Screen] sleep time-out " + std::to_string(value) + " refused");
        return;
    }
    sleepTimeout.store(value, std::memory_order_relaxed);
}

} // namespace engine
