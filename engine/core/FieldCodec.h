#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

// How each field type reads from designer JSON. Other rooms add codecs for their own value types by
// specialising engine::FieldCodec<TheirType> (a static `bool Read(const JsonNode&, T&, LoadContext&)`).
namespace engine {

template <typename M, typename Enable>
struct FieldCodec {
    static_assert(sizeof(M) == 0, "no FieldCodec for this field type; specialise engine::FieldCodec or give "
                                  "the struct a static RegisterFields(engine::FieldRegistry<T>&)");
};

template <typename M>
bool ReadValue(const JsonNode& value, M& out, LoadContext& ctx) {
    return FieldCodec<M>::Read(value, out, ctx);
}

namespace detail {

bool ReadInteger(const JsonNode& value, int64_t& out, int64_t min, uint64_t max, LoadContext& ctx);
bool ReadDouble(const JsonNode& value, double& out, LoadContext& ctx);
bool ReadFloat(const JsonNode& value, float& out, LoadContext& ctx);
// An array of `count` numbers, or an object with the given member names (absent members are left alone).
// With minCount < count, shorter arrays are accepted and fill the first elements only.
bool ReadFloats(const JsonNode& value, float* out, int count, int minCount, const char* const* names,
                LoadContext& ctx);
bool ReadEnum(const JsonNode& value, std::type_index type, int64_t& out, LoadContext& ctx);
bool ReadColor(const JsonNode& value, Color& out, LoadContext& ctx);
bool ReadLayerMask(const JsonNode& value, LayerMask& out, LoadContext& ctx);
bool ReadQuaternion(const JsonNode& value, Quaternion& out, LoadContext& ctx);
// A local id written as a non-empty string or an integer; integers are kept as their decimal text.
bool ReadLocalId(const JsonNode& value, std::string& out, LoadContext& ctx);
// A local id, or {"instance": <local id>, "path": "Root/Child"} for an object inside a template instance.
bool ReadReference(const JsonNode& value, ObjectReference& out, LoadContext& ctx);
// Checks a reference against the file being loaded: exists, and can be read as `wanted`.
bool CheckReference(const JsonNode& value, const ObjectReference& reference, std::type_index wanted,
                    LoadContext& ctx);

// The object a local id resolved to, as T: a game object id stands for the object's first T component,
// a component id for its game object when T is GameObject.
template <typename T>
T* ResolveAs(Object* object) {
    if constexpr (std::is_same_v<T, Object>) {
        return object;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(object))
            return go;
        if (auto* c = dynamic_cast<Component*>(object))
            return &c->gameObject();
        return nullptr;
    } else {
        if (T* t = dynamic_cast<T*>(object))
            return t;
        if (auto* go = dynamic_cast<GameObject*>(object))
            return go->GetComponent<T>();
        return nullptr;
    }
}

template <typename T>
struct IsStdVector : std::false_type {};
template <typename E, typename A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

template <typename M>
concept HasRegisterFields = requires(FieldRegistry<M>& r) { M::RegisterFields(r); };

} // namespace detail

// Fields of a plain record (a struct with its own RegisterFields), built once.
template <typename M>
const FieldList& RecordFields() {
    static const FieldList list = [] {
        FieldList l;
        FieldRegistry<M> r(l);
        M::RegisterFields(r);
        return l;
    }();
    return list;
}

template <>
struct FieldCodec<bool> {
    static bool Read(const JsonNode& v, bool& out, LoadContext& ctx) {
        if (!v.Value().is_boolean())
            return ctx.Error(v, "expected true or false, got " + v.Describe());
        out = v.Value().get<bool>();
        return true;
    }
};

template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static bool Read(const JsonNode& v, M& out, LoadContext& ctx) {
        int64_t value = 0;
        if (!detail::ReadInteger(v, value, static_cast<int64_t>(std::numeric_limits<M>::min()),
                                 static_cast<uint64_t>(std::numeric_limits<M>::max()), ctx))
            return false;
        out = static_cast<M>(value);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static bool Read(const JsonNode& v, float& out, LoadContext& ctx) { return detail::ReadFloat(v, out, ctx); }
};

template <>
struct FieldCodec<double> {
    static bool Read(const JsonNode& v, double& out, LoadContext& ctx) { return detail::ReadDouble(v, out, ctx); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const JsonNode& v, std::string& out, LoadContext& ctx) {
        if (!v.Value().is_string())
            return ctx.Error(v, "expected a string, got " + v.Describe());
        out = v.Value().get<std::string>();
        return true;
    }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const JsonNode& v, E& out, LoadContext& ctx) {
        int64_t value = 0;
        if (!detail::ReadEnum(v, std::type_index(typeid(E)), value, ctx))
            return false;
        out = static_cast<E>(value);
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(const JsonNode& v, Vector2& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y"};
        float f[2] = {out.x, out.y};
        if (!detail::ReadFloats(v, f, 2, 2, names, ctx))
            return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const JsonNode& v, Vector3& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y", "z"};
        float f[3] = {out.x, out.y, out.z};
        if (!detail::ReadFloats(v, f, 3, 3, names, ctx))
            return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(const JsonNode& v, Vector4& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float f[4] = {out.x, out.y, out.z, out.w};
        if (!detail::ReadFloats(v, f, 4, 4, names, ctx))
            return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

// Euler degrees [x, y, z] (applied z, x, y as Quaternion::Euler does), or the raw {x, y, z, w}.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const JsonNode& v, Quaternion& out, LoadContext& ctx) {
        return detail::ReadQuaternion(v, out, ctx);
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, {r, g, b, a}, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const JsonNode& v, Color& out, LoadContext& ctx) { return detail::ReadColor(v, out, ctx); }
};

// A number (the bits) or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(const JsonNode& v, LayerMask& out, LoadContext& ctx) {
        return detail::ReadLayerMask(v, out, ctx);
    }
};

template <typename E, typename A>
struct FieldCodec<std::vector<E, A>> {
    static bool Read(const JsonNode& v, std::vector<E, A>& out, LoadContext& ctx) {
        if (!v.Value().is_array())
            return ctx.Error(v, "expected an array, got " + v.Describe());
        // Sized first and filled in place: deferred references keep the element addresses.
        out.clear();
        out.resize(v.Value().size());
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i) {
            FieldPathScope path(ctx, i);
            ok = ReadValue(v.At(i), out[i], ctx) && ok;
        }
        return ok;
    }
};

template <typename E, size_t N>
struct FieldCodec<std::array<E, N>> {
    static bool Read(const JsonNode& v, std::array<E, N>& out, LoadContext& ctx) {
        if (!v.Value().is_array() || v.Value().size() != N)
            return ctx.Error(v, "expected an array of " + std::to_string(N) + " values, got " + v.Describe() +
                                    (v.Value().is_array() ? " of " + std::to_string(v.Value().size()) : ""));
        bool ok = true;
        for (size_t i = 0; i < N; ++i) {
            FieldPathScope path(ctx, i);
            ok = ReadValue(v.At(i), out[i], ctx) && ok;
        }
        return ok;
    }
};

// null clears the value.
template <typename E>
struct FieldCodec<std::optional<E>> {
    static bool Read(const JsonNode& v, std::optional<E>& out, LoadContext& ctx) {
        if (v.Value().is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        return ReadValue(v, *out, ctx);
    }
};

// A local id of an object or component of the same file, an object inside a template instance placed in
// it ({"instance": id, "path": "Root/Child"}), or null. Resolved once the whole hierarchy exists, before
// any Awake.
template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(const JsonNode& v, Ref<T>& out, LoadContext& ctx) {
        out.Reset();
        if (v.Value().is_null())
            return true;
        ObjectReference reference;
        if (!detail::ReadReference(v, reference, ctx))
            return false;
        if (!detail::CheckReference(v, reference, std::type_index(typeid(T)), ctx))
            return false;
        ctx.AddFixup(v, [&out, reference](const LocalObjects& built) -> std::string {
            T* resolved = detail::ResolveAs<T>(built.Find(reference));
            if (!resolved)
                return reference.Describe() + " does not name an object of the field's type";
            out = Ref<T>(resolved);
            return {};
        });
        return true;
    }
};

template <typename M>
struct FieldCodec<M, std::enable_if_t<detail::HasRegisterFields<M> && !std::is_base_of_v<Object, M>>> {
    static bool Read(const JsonNode& v, M& out, LoadContext& ctx) {
        if (!v.Value().is_object())
            return ctx.Error(v, "expected an object, got " + v.Describe());
        return RecordFields<M>().ReadObject(&out, v, ctx);
    }
};

} // namespace engine
