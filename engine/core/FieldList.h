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
    // A key or secret: errors about its value never quote it.
    bool secret = false;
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

private:
    std::vector<FieldInfo> _fields;
};

} // namespace engine
