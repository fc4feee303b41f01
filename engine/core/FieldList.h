#pragma once

#include "engine/core/LoadContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One registered field: its name in code and how to read a JSON value into it.
struct FieldInfo {
    std::string name;
    // Reads `value` into the field of `target` (a pointer to the registered class, as void*). With a null
    // target it only checks the value (dry run). Reports through ctx and returns false on a bad value.
    std::function<bool(void* target, const JsonNode& value, LoadContext& ctx)> read;
    // Decodes `value` once, starting from the field's current value in `target`, and sets `write` to what
    // writes that result into any target of the class; leaves it empty when the value cannot be kept apart
    // from one target (it names scene objects). Returns false, having reported why, on a bad value. Absent
    // for fields that are always read (their type cannot be copied).
    std::function<bool(const void* target, const JsonNode& value, LoadContext& ctx,
                       std::function<void(void*)>& write)>
        prepare;
    // A key or secret: errors about its value never quote it.
    bool secret = false;
};

// One JSON object of field values decoded for writing into many targets of one class (the instances of a
// template): each field's value is decoded once, except those read afresh for every target (references to
// scene objects), kept as their JSON. In registration order.
struct PreparedFields {
    struct Entry {
        const FieldInfo* field = nullptr;
        JsonNode node;
        std::function<void(void*)> write; // empty: read `node` for each target
    };
    std::vector<Entry> entries;
};

// The fields of one class or record, in registration order (base class fields first).
class FieldList {
public:
    // A field of the same name replaces the earlier one (a subclass re-registering a base field).
    void Add(FieldInfo field);
    [[nodiscard]] const FieldInfo* Find(std::string_view name) const;
    void MarkSecret(std::string_view name);
    [[nodiscard]] const std::vector<FieldInfo>& All() const { return _fields; }
    [[nodiscard]] bool Empty() const { return _fields.empty(); }

    // Reads a JSON object of field values into target (null: dry run), in registration order. Unknown keys
    // are errors; fields the object leaves out keep the values the target already has (the code's
    // defaults). `reserved` keys belong to the caller and are skipped.
    bool ReadObject(void* target, const JsonNode& object, LoadContext& ctx,
                    const std::vector<std::string_view>& reserved = {}) const;
    // ReadObject into `target` that also fills `prepared` for the next targets; `prepared` is only good to
    // use when this returns true.
    bool ReadAndPrepare(void* target, const JsonNode& object, LoadContext& ctx,
                        const std::vector<std::string_view>& reserved, PreparedFields& prepared) const;
    // Writes prepared values into another target, as ReadObject of the same object would.
    bool ReadPrepared(void* target, const PreparedFields& prepared, LoadContext& ctx) const;

private:
    bool ReadFields(void* target, const JsonNode& object, LoadContext& ctx,
                    const std::vector<std::string_view>& reserved, PreparedFields* prepared) const;

    std::vector<FieldInfo> _fields;
};

} // namespace engine
