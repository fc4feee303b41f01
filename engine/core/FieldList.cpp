/*
 * Reads a JSON object's values into a target through a list of named fields, either directly or
 * while keeping decoded values for further targets. Both entry points share one pass that first
 * reports unknown keys, then goes through the fields in registration order. The prepared entries
 * are then replayed on other targets without looking up keys again. They point into the field
 * list, so it must not change while they are in use.
 */
#include "engine/core/FieldList.h"

#include <algorithm>

namespace engine {

void FieldList::Add(FieldInfo field) {
    for (FieldInfo& existing : _fields) {
        if (existing.name == field.name) {
            // Replaces in place, so the field keeps its earlier slot: adding a, b, then a again
            // reads a before b. The secret mark is overwritten too and must be set again.
            existing = std::move(field);
            return;
        }
    }
    _fields.push_back(std::move(field));
}

const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

void FieldList::MarkSecret(std::string_view name) {
    for (FieldInfo& f : _fields)
        if (f.name == name)
            f.secret = true;
}

bool FieldList::ReadObject(void* target, const JsonNode& object, LoadContext& ctx,
                           const std::vector<std::string_view>& reserved) const {
    return ReadFields(target, object, ctx, reserved, nullptr);
}

bool FieldList::ReadAndPrepare(void* target, const JsonNode& object, LoadContext& ctx,
                               const std::vector<std::string_view>& reserved,
                               PreparedFields& prepared) const {
    prepared.entries.clear();
    return ReadFields(target, object, ctx, reserved, &prepared);
}

bool FieldList::ReadPrepared(void* target, const PreparedFields& prepared, LoadContext& ctx) const {
    bool ok = true;
    for (const PreparedFields::Entry& e : prepared.entries) {
        // The value was checked when it was decoded, so writing it has no failure to report.
        if (e.write) {
            e.write(target);
            continue;
        }
        FieldPathScope path(ctx, e.field->name);
        if (!e.field->read(target, e.node, ctx))
            ok = false;
    }
    return ok;
}

bool FieldList::ReadFields(void* target, const JsonNode& object, LoadContext& ctx,
                           const std::vector<std::string_view>& reserved, PreparedFields* prepared) const {
    // An absent object counts as success and leaves the target untouched.
    if (!object.Exists())
        return true;
    if (!object.Value().is_object())
        return ctx.Error(object, "expected an object of field values, got " + object.Describe());
    bool ok = true;
    for (auto it = object.Value().begin(); it != object.Value().end(); ++it) {
        const std::string& key = it.key();
        if (Find(key) || std::find(reserved.begin(), reserved.end(), key) != reserved.end())
            continue;
        FieldPathScope path(ctx, key);
        std::string known;
        for (const FieldInfo& f : _fields)
            known += (known.empty() ? "" : ", ") + f.name;
        // The loop goes on after an error, so one load reports each unknown key.
        ok = ctx.Error(object.Child(key).AtKey(), "unknown field (known fields: " + (known.empty() ? std::string("none") : known) + ")");
    }
    // Registration order, not file order: setters that depend on each other (anchors before an anchored
    // position) see the order their class chose.
    for (const FieldInfo& field : _fields) {
        const JsonNode node = field.secret ? object.Child(field.name).Redacted() : object.Child(field.name);
        if (!node.Exists())
            continue;
        FieldPathScope path(ctx, field.name);
        // A dry run has no current value to start decoding from, so it goes straight to read.
        if (prepared && target && field.prepare) {
            std::function<void(void*)> write;
            if (!field.prepare(target, node, ctx, write)) {
                ok = false;
                continue;
            }
            if (write) {
                write(target);
                prepared->entries.push_back({&field, node, std::move(write)});
                continue;
            }
        }
        // Without a writer, the node is kept and read again for each later target.
        if (prepared)
            prepared->entries.push_back({&field, node, {}});
        if (!field.read(target, node, ctx))
            ok = false;
    }
    return ok;
}

} // namespace engine
