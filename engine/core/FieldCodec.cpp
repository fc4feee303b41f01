/*
 * Turns JSON nodes of designer data into numbers, enums, colours, layer masks, rotations and
 * object references. The integer and float readers do the range checks, and the composite readers
 * build on them and on ReadFloats. Every failure goes through ctx.Error, whose result becomes the
 * false return, so a caller only passes the false on. Lists and objects are read to the end after
 * a bad element, so one load reports all their mistakes. Most readers write the output only on
 * success; ReadFloats and ReadReference can leave it partly filled when they fail.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>

namespace engine::detail {

// The lower bound is signed and the upper one unsigned so that one function can cover signed and
// unsigned fields up to 64 bits. A number with a fraction or exponent, such as 3.0, is stored as
// floating point and rejected here.
bool ReadInteger(const JsonNode& v, int64_t& out, int64_t min, uint64_t max, LoadContext& ctx) {
    const Json& j = v.Value();
    if (!j.is_number_integer())
        return ctx.Error(v, "expected an integer, got " + v.Describe());
    const std::string range = " is out of range for this field (" + std::to_string(min) + ".." + std::to_string(max) + ")";
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > max)
            return ctx.Error(v, v.Describe() + range);
        // Values above the int64_t maximum wrap to negative: with max at the uint64_t limit,
        // 18446744073709551615 comes out as -1. A caller with such a field has to cast back to
        // unsigned.
        out = static_cast<int64_t>(u);
        return true;
    }
    const int64_t s = j.get<int64_t>();
    // The s > 0 test must come before the cast, because a negative s turned into uint64_t would be
    // huge and fail against max.
    if (s < min || (s > 0 && static_cast<uint64_t>(s) > max))
        return ctx.Error(v, v.Describe() + range);
    out = s;
    return true;
}

bool ReadDouble(const JsonNode& v, double& out, LoadContext& ctx) {
    if (!v.Value().is_number())
        return ctx.Error(v, "expected a number, got " + v.Describe());
    out = v.Value().get<double>();
    return true;
}

bool ReadFloat(const JsonNode& v, float& out, LoadContext& ctx) {
    double d = 0.0;
    if (!ReadDouble(v, d, ctx))
        return false;
    // Checked while still a double, since converting a value beyond float's range is undefined
    // behaviour. 1e39 fails here, while 0.1 passes and is merely rounded.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return ctx.Error(v, v.Describe() + " is too large for a float");
    out = static_cast<float>(d);
    return true;
}

// Reads up to count floats from an array in order, or from an object by member name. Slots the
// data does not mention keep what the caller put in out, so callers fill in defaults first.
// minCount limits arrays only; an object may name any subset, so {"y": 2} changes just out[1].
bool ReadFloats(const JsonNode& v, float* out, int count, int minCount, const char* const* names, LoadContext& ctx) {
    const Json& j = v.Value();
    std::string expected = "[";
    for (int i = 0; i < count; ++i)
        expected += std::string(i ? ", " : "") + names[i];
    expected += "]";
    if (j.is_array()) {
        const int size = static_cast<int>(j.size());
        if (size < minCount || size > count)
            return ctx.Error(v, "expected an array " + expected + ", got an array of " + std::to_string(size));
        bool ok = true;
        // ReadFloat stands left of && so that it still runs, and reports, after an earlier element
        // has failed.
        for (int i = 0; i < size; ++i)
            ok = ReadFloat(v.At(static_cast<size_t>(i)), out[i], ctx) && ok;
        return ok;
    }
    if (j.is_object()) {
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            int index = -1;
            for (int i = 0; i < count; ++i)
                if (it.key() == names[i])
                    index = i;
            if (index < 0) {
                ok = ctx.Error(v.Child(it.key()).AtKey(), "unknown member '" + it.key() + "' (expected " + expected + ")");
                continue;
            }
            ok = ReadFloat(v.Child(it.key()), out[index], ctx) && ok;
        }
        return ok;
    }
    return ctx.Error(v, "expected an array " + expected + " or an object, got " + v.Describe());
}

bool ReadEnum(const JsonNode& v, std::type_index type, int64_t& out, LoadContext& ctx) {
    const EnumInfo* info = EnumRegistry::Find(type);
    if (!info)
        return ctx.Error(v, "the field's enum type is not registered (RegisterEnum)");
    const Json& j = v.Value();
    if (j.is_number_integer()) {
        int64_t n = 0;
        // The upper limit is the signed maximum, so n can't wrap before it is compared with the
        // enum's values.
        if (!ReadInteger(v, n, std::numeric_limits<int64_t>::min(),
                         static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), ctx))
            return false;
        // Flags accept any combination of listed bits: with 1, 2 and 4 listed, AllBits is 7, so 5
        // passes and 8 fails. Zero always passes for flags, but a plain enum must list it.
        const bool valid = info->flags ? (n & ~info->AllBits()) == 0 : info->HasValue(n);
        if (!valid)
            return ctx.Error(v, (info->flags ? "flags " : "value ") + std::to_string(n) +
                                    " are not made of the enum's values (" + info->NameList() + ")");
        out = n;
        return true;
    }
    auto byName = [&](const JsonNode& node, int64_t& value) {
        if (!node.Value().is_string())
            return ctx.Error(node, "expected one of " + info->NameList() + ", got " + node.Describe());
        const int64_t* found = info->Find(node.Value().get<std::string>());
        if (!found)
            return ctx.Error(node, "unknown name " + node.Describe() + " (expected one of " + info->NameList() + ")");
        value = *found;
        return true;
    };
    // An empty list gives 0. A flags field may also hold a single name without a list, which falls
    // through to the last line.
    if (info->flags && j.is_array()) {
        int64_t bits = 0;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            int64_t one = 0;
            if (byName(v.At(i), one))
                bits |= one;
            else
                ok = false;
        }
        if (ok)
            out = bits;
        return ok;
    }
    return byName(v, out);
}

bool ReadColor(const JsonNode& v, Color& out, LoadContext& ctx) {
    const Json& j = v.Value();
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        // Alpha starts at 1 so that the six-digit form is opaque.
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool ok = shapeOk;
        // Takes one pair of digits per channel, with i at 1, 3, 5 and, in the long form, 7, which
        // (i - 1) / 2 maps to 0..3. "#FF8000" gives 1, 128/255 and 0.
        for (size_t i = 1; ok && i + 1 < text.size(); i += 2) {
            const int hi = hex(text[i]);
            const int lo = hex(text[i + 1]);
            if (hi < 0 || lo < 0)
                ok = false;
            else
                channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok)
            return ctx.Error(v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + v.Describe());
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    // An array of three means opaque, whereas an object that leaves out a member, alpha included,
    // keeps the field's current value. Reading into a copy leaves out untouched on failure.
    float f[4] = {out.r, out.g, out.b, j.is_array() ? 1.0f : out.a};
    if (!ReadFloats(v, f, 4, 3, names, ctx))
        return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadLayerMask(const JsonNode& v, LayerMask& out, LoadContext& ctx) {
    const Json& j = v.Value();
    if (j.is_number_integer()) {
        int64_t n = 0;
        // The range spans both int32_t and uint32_t, so a mask with every bit set may be written
        // as -1 or as 4294967295; the casts below bring both to the same bits.
        if (!ReadInteger(v, n, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), ctx))
            return false;
        out.value = static_cast<int32_t>(static_cast<uint32_t>(n));
        return true;
    }
    if (!j.is_array())
        return ctx.Error(v, "expected a layer mask (a number or a list of layer names), got " + v.Describe());
    uint32_t bits = 0;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        const JsonNode element = v.At(i);
        // A non-string element gets -1 too, so it shares the error path of an unknown layer name.
        const int layer = element.Value().is_string() ? LayerMask::NameToLayer(element.Value().get<std::string>()) : -1;
        if (layer < 0)
            ok = ctx.Error(element, "expected a layer name, got " + element.Describe());
        else
            bits |= 1u << layer;
    }
    if (ok)
        out.value = static_cast<int32_t>(bits);
    return ok;
}

bool ReadQuaternion(const JsonNode& v, Quaternion& out, LoadContext& ctx) {
    const Json& j = v.Value();
    if (j.is_array()) {
        static const char* const names[] = {"x", "y", "z"};
        float e[3] = {0.0f, 0.0f, 0.0f};
        // Exactly three elements are required, so a quaternion can't be written as a four-element
        // array; it has to be an object.
        if (!ReadFloats(v, e, 3, 3, names, ctx))
            return false;
        out = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
    if (j.is_object()) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float q[4] = {out.x, out.y, out.z, out.w};
        if (!ReadFloats(v, q, 4, 4, names, ctx))
            return false;
        // Normalised because hand-written components, or a mix of written and kept ones, rarely
        // have unit length.
        out = Quaternion(q[0], q[1], q[2], q[3]).Normalized();
        return true;
    }
    return ctx.Error(v, "expected Euler angles [x, y, z] in degrees or a quaternion {x, y, z, w}, got " +
                            v.Describe());
}

bool ReadLocalId(const JsonNode& v, std::string& out, LoadContext& ctx) {
    const Json& j = v.Value();
    if (j.is_string() && !j.get<std::string>().empty()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_number_integer()) {
        // An integer becomes its decimal text, so 12 and "12" name the same object.
        out = j.dump();
        return true;
    }
    return ctx.Error(v, "expected a local id (a string or an integer), got " + v.Describe());
}

// A plain id sets only out.id and leaves out.path as the caller passed it. The object form fills
// both, naming an object inside an instance.
bool ReadReference(const JsonNode& v, ObjectReference& out, LoadContext& ctx) {
    const Json& j = v.Value();
    if (!j.is_object())
        return ReadLocalId(v, out.id, ctx);
    // An unknown key makes the result false, but reading goes on so that problems with instance
    // and path are reported as well.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "instance" && it.key() != "path")
            ok = ctx.Error(v.Child(it.key()).AtKey(),
                           "unknown key '" + it.key() + "' (a reference into an instance has instance, path)");
    const JsonNode instance = v.Child("instance");
    const JsonNode path = v.Child("path");
    if (!instance.Exists() || !path.Exists())
        return ctx.Error(v, "a reference into an instance needs \"instance\" (its local id) and \"path\" (the "
                            "object's path in the template)");
    if (!ReadLocalId(instance, out.id, ctx))
        return false;
    if (!path.Value().is_string() || path.Value().get<std::string>().empty())
        return ctx.Error(path, "expected an object path such as \"Root/Child\", got " + path.Describe());
    out.path = path.Value().get<std::string>();
    return ok;
}

// Only validates: the scope looks for a problem with the reference and the wanted type, and an
// empty text means there is none. Without a scope there are no scene objects to refer to, so any
// reference fails.
bool CheckReference(const JsonNode& v, const ObjectReference& reference, std::type_index wanted,
                    LoadContext& ctx) {
    if (!ctx.Scope())
        return ctx.Error(v, "a data asset cannot refer to scene objects (" + reference.Describe() + ")");
    const std::string problem = ctx.Scope()->Check(reference, wanted);
    if (!problem.empty())
        return ctx.Error(v, problem);
    return true;
}

} // namespace engine::detail
