/*
 * Supplies sample records that describe themselves to the storage code through a schema, a chain
 * of names tied to members. Field ties a name to a data member directly, while Property ties it to
 * a getter and setter pair, and the records here cover both ways. OwnedEntry also serves as the
 * element type of a list inside ProgressRecord, which gives a record nested in a record. Each
 * schema is a function-local static, built on the first call to Properties() and shared by later
 * calls.
 */
#pragma once

#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace storage_test {

struct OwnedEntry {
    int32_t RagdollIndex = 0;
    std::vector<int32_t> OwnedIndices;

    static const engine::RecordSchema<OwnedEntry>& Properties() {
        // Initialising a local static is thread-safe, and the returned reference stays valid until
        // the program shuts down. The strings are the stored names, independent of the C++
        // identifiers.
        static const auto schema = engine::RecordSchema<OwnedEntry>()
                                       .Field("RagdollIndex", &OwnedEntry::RagdollIndex)
                                       .Field("OwnedIndices", &OwnedEntry::OwnedIndices);
        return schema;
    }
    // Compares both members, and SameData depends on it when it compares two lists of entries.
    bool operator==(const OwnedEntry&) const = default;
};

// Shaped like the game's records: private fields behind accessors, setters counting the changes they
// would announce, and maps that stay absent until created.
class ProgressRecord {
public:
    using OwnedMap = std::map<int32_t, std::vector<bool>>;
    using SelectedMap = std::map<int32_t, int32_t>;

    int32_t Wallet() const { return _wallet; }
    // The comma runs the assignment first and then the count. A call counts even if the value
    // stays the same: SetWallet(0) on a fresh record still takes setterCalls from 0 to 1. The
    // other setters follow the same pattern.
    void SetWallet(int32_t value) { _wallet = value, ++setterCalls; }
    int64_t Lifetime() const { return _lifetime; }
    void SetLifetime(int64_t value) { _lifetime = value, ++setterCalls; }
    float Sensitivity() const { return _sensitivity; }
    void SetSensitivity(float value) { _sensitivity = value, ++setterCalls; }
    double Ratio() const { return _ratio; }
    void SetRatio(double value) { _ratio = value, ++setterCalls; }
    bool Bonus() const { return _bonus; }
    void SetBonus(bool value) { _bonus = value, ++setterCalls; }
    const std::string& Name() const { return _name; }
    void SetName(const std::string& value) { _name = value, ++setterCalls; }
    const std::vector<bool>& Flags() const { return _flags; }
    // Taken by value and moved, so a caller passing a temporary pays for no element copy.
    void SetFlags(std::vector<bool> value) { _flags = std::move(value), ++setterCalls; }
    const std::vector<int32_t>& Scores() const { return _scores; }
    void SetScores(std::vector<int32_t> value) { _scores = std::move(value), ++setterCalls; }
    const std::vector<std::string>& Tags() const { return _tags; }
    void SetTags(std::vector<std::string> value) { _tags = std::move(value), ++setterCalls; }
    const std::vector<OwnedEntry>& Entries() const { return _entries; }
    void SetEntries(std::vector<OwnedEntry> value) { _entries = std::move(value), ++setterCalls; }
    const std::optional<OwnedMap>& Owned() const { return _owned; }
    // Passing std::nullopt makes the map absent again, and that counts as a call too.
    void SetOwned(std::optional<OwnedMap> value) { _owned = std::move(value), ++setterCalls; }
    const std::optional<SelectedMap>& Selected() const { return _selected; }
    void SetSelected(std::optional<SelectedMap> value) { _selected = std::move(value), ++setterCalls; }

    static const engine::RecordSchema<ProgressRecord>& Properties() {
        using R = ProgressRecord;
        // The fields are private, so the schema is given accessor pairs; a value written through a
        // setter shows in setterCalls. A new field needs an entry here and a term in SameData, or
        // a test comparing records would not notice it.
        static const auto schema = engine::RecordSchema<R>()
                                       .Property("Wallet", &R::Wallet, &R::SetWallet)
                                       .Property("Lifetime", &R::Lifetime, &R::SetLifetime)
                                       .Property("Sensitivity", &R::Sensitivity, &R::SetSensitivity)
                                       .Property("Ratio", &R::Ratio, &R::SetRatio)
                                       .Property("Bonus", &R::Bonus, &R::SetBonus)
                                       .Property("Name", &R::Name, &R::SetName)
                                       .Property("Flags", &R::Flags, &R::SetFlags)
                                       .Property("Scores", &R::Scores, &R::SetScores)
                                       .Property("Tags", &R::Tags, &R::SetTags)
                                       .Property("Entries", &R::Entries, &R::SetEntries)
                                       .Property("Owned", &R::Owned, &R::SetOwned)
                                       .Property("Selected", &R::Selected, &R::SetSelected);
        return schema;
    }

    // Leaves setterCalls out, so a record filled through setters can equal one filled another way.
    // Floats are compared exactly, which means a NaN in either one makes a record differ from
    // itself. An absent map and a present but empty map are different too.
    bool SameData(const ProgressRecord& other) const {
        return _wallet == other._wallet && _lifetime == other._lifetime &&
               _sensitivity == other._sensitivity && _ratio == other._ratio && _bonus == other._bonus &&
               _name == other._name && _flags == other._flags && _scores == other._scores &&
               _tags == other._tags && _entries == other._entries && _owned == other._owned &&
               _selected == other._selected;
    }

    // Copying a record copies this count as well, so note the value before the step being
    // measured.
    int setterCalls = 0;

private:
    int32_t _wallet = 0;
    int64_t _lifetime = 0;
    float _sensitivity = 0.0f;
    double _ratio = 0.0;
    bool _bonus = false;
    std::string _name;
    // std::vector<bool> packs its bits and hands out proxies instead of bool references, which
    // generic code over vectors has to allow for.
    std::vector<bool> _flags;
    std::vector<int32_t> _scores;
    std::vector<std::string> _tags;
    std::vector<OwnedEntry> _entries;
    std::optional<OwnedMap> _owned;
    std::optional<SelectedMap> _selected;
};

// A flag stored twice, first under its backing field (set directly), then under its property.
struct TwiceStoredFlag {
    bool _done = false;
    bool Done() const { return _done; }
    void SetDone(bool value) { _done = value; }

    static const engine::RecordSchema<TwiceStoredFlag>& Properties() {
        // Two names lead to one bool, so a value set through either entry is seen through the
        // other. The order of the chain matters to what this type represents: the backing field
        // comes first.
        static const auto schema = engine::RecordSchema<TwiceStoredFlag>()
                                       .Field("_done", &TwiceStoredFlag::_done)
                                       .Property("Done", &TwiceStoredFlag::Done, &TwiceStoredFlag::SetDone);
        return schema;
    }
};

} // namespace storage_test
