#pragma once

#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"

#include <string>
#include <type_traits>

namespace engine {

template <typename M, typename Enable = void>
struct FieldCodec;

// Reads a JSON value into `out` with the codec of M; reports through ctx and returns false on a bad value.
template <typename M>
bool ReadValue(const JsonNode& value, M& out, LoadContext& ctx);

// Typed front of a FieldList, handed to a class's registration function once:
//
//   static void RegisterFields(engine::FieldRegistry<Bone>& r) {
//       r.Field("_fractureForceThreshold", &Bone::_fractureForceThreshold)
//        .Field("_type", &Bone::_type);
//   }
//
// The name is the member's name in code, which is also the key in designer data. Supported member types
// are those with a FieldCodec (see FieldCodec.h); nested records are structs with their own RegisterFields.
template <typename T>
class FieldRegistry {
public:
    explicit FieldRegistry(FieldList& list) : _list(list) {}

    template <typename M, typename C>
        requires std::is_base_of_v<C, T>
    FieldRegistry& Field(std::string name, M C::*member) {
        static_assert(std::is_default_constructible_v<M>, "field types must be default-constructible");
        _last = name;
        FieldInfo info{std::move(name), [member](void* target, const JsonNode& value, LoadContext& ctx) {
                           if (!target) {
                               M scratch{};
                               return ReadValue(value, scratch, ctx);
                           }
                           return ReadValue(value, static_cast<T*>(target)->*member, ctx);
                       }};
        if constexpr (std::is_copy_constructible_v<M>)
            info.prepare = [member](const void* target, const JsonNode& value, LoadContext& ctx,
                                    std::function<void(void*)>& write) {
                return Prepare(M(static_cast<const T*>(target)->*member), value, ctx, write,
                               [member](T& into, const M& decoded) { into.*member = decoded; });
            };
        _list.Add(std::move(info));
        return *this;
    }

    // A value set through a setter (the transform's position, for one): read whole, then set. References
    // to scene objects cannot be properties: they resolve after the whole hierarchy exists.
    template <typename S, typename C>
        requires std::is_base_of_v<C, T>
    FieldRegistry& Property(std::string name, void (C::*setter)(S)) {
        using Value = std::decay_t<S>;
        static_assert(!IsRefType<Value>::value, "references resolve after loading; register them with Field");
        _last = name;
        FieldInfo info{std::move(name), [setter](void* target, const JsonNode& value, LoadContext& ctx) {
                           Value scratch{};
                           if (!ReadValue(value, scratch, ctx))
                               return false;
                           if (target)
                               (static_cast<T*>(target)->*setter)(scratch);
                           return true;
                       }};
        if constexpr (std::is_copy_constructible_v<Value>)
            info.prepare = [setter](const void*, const JsonNode& value, LoadContext& ctx,
                                    std::function<void(void*)>& write) {
                return Prepare(Value{}, value, ctx, write,
                               [setter](T& into, const Value& decoded) { (into.*setter)(decoded); });
            };
        _list.Add(std::move(info));
        return *this;
    }

    // The field registered last holds a key or secret: an error about its value names the field and the
    // value's kind, never the value.
    FieldRegistry& Secret() {
        _list.MarkSecret(_last);
        return *this;
    }

private:
    // FieldInfo::prepare for either kind: decodes `value` onto `decoded` and sets `write` to `set` it into
    // any target. A value that named scene objects leaves `write` empty and drops the fixups it recorded
    // (they point into `decoded`): such a field is read afresh for every target.
    template <typename V, typename Set>
    static bool Prepare(V decoded, const JsonNode& value, LoadContext& ctx, std::function<void(void*)>& write,
                        Set set) {
        const size_t references = ctx.FixupCount();
        if (!ReadValue(value, decoded, ctx))
            return false;
        if (ctx.FixupCount() != references) {
            ctx.DropFixupsFrom(references);
            return true;
        }
        write = [set, decoded = std::move(decoded)](void* into) { set(*static_cast<T*>(into), decoded); };
        return true;
    }

    template <typename V>
    struct IsRefType : std::false_type {};
    template <typename V>
    struct IsRefType<Ref<V>> : std::true_type {};
    FieldList& _list;
    std::string _last;
};

} // namespace engine

#include "engine/core/FieldCodec.h"
