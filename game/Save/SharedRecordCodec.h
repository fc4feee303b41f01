#pragma once

#include "engine/core/FieldCodec.h"

#include <memory>

namespace engine {

// Records the save layer shares (held by shared_ptr so old holders stay valid after a reset) are written
// in designer data as plain nested objects; null or a missing field gives a fresh record.
template <typename M>
struct FieldCodec<std::shared_ptr<M>, std::enable_if_t<detail::HasRegisterFields<M>>> {
    static bool Read(const JsonNode& v, std::shared_ptr<M>& out, LoadContext& ctx) {
        auto fresh = std::make_shared<M>();
        if (!v.Value().is_null() && !ReadValue(v, *fresh, ctx))
            return false;
        out = std::move(fresh);
        return true;
    }
};

} // namespace engine
