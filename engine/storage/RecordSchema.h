#pragma once

#include "engine/storage/RecordValue.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Logs an error: a schema names each property once.
void ReportDuplicateProperty(std::string_view name);

// The stored properties of a record type, in their stored order. A record declares it once:
//
//   static const engine::RecordSchema<SettingsData>& Properties() {
//       static const auto schema = engine::RecordSchema<SettingsData>()
//           .Property("InverseLook", &SettingsData::InverseLook, &SettingsData::SetInverseLook)
//           .Field("_firstRunDone", &TechnicalData::_firstRunDone);   // backing field, set directly
//       return schema;
//   }
//
// Supported value types: bool, int32_t, int64_t, float, double, std::string, std::vector, std::optional
// (null when absent), std::map keyed by int32_t or std::string, and any type with its own Properties().
// Reading goes through the setter, so a record's change events fire as its own setters define.
template <typename R>
class RecordSchema {
public:
    // getter: callable on const R& returning the value (or a reference to it); setter: callable on
    // (R&, value). Member function pointers and lambdas both work.
    template <typename Getter, typename Setter>
    RecordSchema&& Property(std::string name, Getter getter, Setter setter) && {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const R&>>;
        Add(
            std::move(name),
            [getter](const R& record) -> RecordJson {
                return RecordValue<V>::Encode(std::invoke(getter, record));
            },
            [setter](const RecordJson& json, R& record, RecordDecodeContext& context) {
                V value{};
                if (!RecordValue<V>::Decode(json, value, context))
                    return false;
                std::invoke(setter, record, std::move(value));
                return true;
            });
        return std::move(*this);
    }

    // A data member read and written directly (plain structs, backing fields).
    template <typename V>
    RecordSchema&& Field(std::string name, V R::*field) && {
        return std::move(*this).Property(
            std::move(name), [field](const R& record) -> const V& { return record.*field; },
            [field](R& record, V value) { record.*field = std::move(value); });
    }

    // Appends every property, in declared order, to a JSON object.
    void Write(const R& record, RecordJson& object) const {
        for (const Entry& entry : _entries)
            object[entry.name] = entry.write(record);
    }

    // Assigns each stored property, in stored order, that the schema knows; unknown names are skipped,
    // a value of the wrong type is skipped with a warning in the context and the property keeps its value.
    void Read(const RecordJson& object, R& record, RecordDecodeContext& context) const {
        for (const auto& [name, value] : object.items()) {
            for (const Entry& entry : _entries) {
                if (entry.name != name)
                    continue;
                RecordDecodeContext::Scope scope(context, name);
                if (!entry.read(value, record, context))
                    context.SkipProperty();
            }
        }
    }

    [[nodiscard]] size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::string name;
        std::function<RecordJson(const R&)> write;
        std::function<bool(const RecordJson&, R&, RecordDecodeContext&)> read;
    };

    void Add(std::string name, std::function<RecordJson(const R&)> write,
             std::function<bool(const RecordJson&, R&, RecordDecodeContext&)> read) {
        for (const Entry& entry : _entries)
            if (entry.name == name)
                ReportDuplicateProperty(name);
        _entries.push_back(Entry{std::move(name), std::move(write), std::move(read)});
    }

    std::vector<Entry> _entries;
};

} // namespace engine
