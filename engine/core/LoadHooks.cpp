#include "engine/core/LoadHooks.h"

#include <vector>

namespace engine {
namespace {

struct Hook {
    LoadTime when;
    std::string name;
    std::function<void()> run;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

} // namespace

void LoadHooks::Add(LoadTime when, std::string name, std::function<void()> hook) {
    if (Has(when, name) || !hook)
        return;
    Hooks().push_back({when, std::move(name), std::move(hook)});
}

void LoadHooks::Run(LoadTime when) {
    // By index and on a copy of each hook: a hook may register another (it runs too, at the end).
    for (size_t i = 0; i < Hooks().size(); ++i) {
        if (Hooks()[i].when != when)
            continue;
        const std::function<void()> run = Hooks()[i].run;
        run();
    }
}

bool LoadHooks::Has(LoadTime when, const std::string& name) {
    for (const Hook& hook : Hooks())
        if (hook.when == when && hook.name == name)
            return true;
    return false;
}

void LoadHooks::Clear() {
    Hooks().clear();
}

} // namespace engine
