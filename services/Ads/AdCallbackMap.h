#pragma once

#include "services/Ads/AdType.h"
#include "services/Ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Quorval::Master {

// Callback lists per ad kind. Add registers one callback under every kind whose flag lies wholly in the
// mask and returns its id; Remove takes that id out of the kinds of its mask (the lists stay, possibly
// empty). Invoke runs the kind's own list in the order of adding, over a copy, so a callback may add or
// remove others. Main thread only.
template <typename... Args>
class AdCallbackMap {
public:
    using Callback = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(int32_t types, Callback callback) {
        const Id id = ++lastId;
        for (AdType kind : ALL_AD_TYPES)
            if (AdTypes::Contains(types, kind))
                lists[kind].push_back({id, callback});
        return id;
    }
    void Remove(int32_t types, Id id) {
        for (AdType kind : ALL_AD_TYPES) {
            if (!AdTypes::Contains(types, kind))
                continue;
            auto it = lists.find(kind);
            if (it == lists.end())
                continue;
            std::vector<Entry>& list = it->second;
            for (size_t i = list.size(); i-- > 0;)
                if (list[i].id == id) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
    }
    void Invoke(AdType kind, Args... args) const {
        auto it = lists.find(kind);
        if (it == lists.end())
            return;
        const std::vector<Entry> snapshot = it->second;
        for (const Entry& e : snapshot)
            if (e.callback)
                e.callback(args...);
    }
    void Clear() { lists.clear(); }
    [[nodiscard]] size_t Count(AdType kind) const {
        auto it = lists.find(kind);
        return it == lists.end() ? 0 : it->second.size();
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    std::map<AdType, std::vector<Entry>> lists;
    Id lastId = 0;
};

} // namespace Quorval::Master
