/*
 * Defines a record that can be rebuilt from its sequence number alone, with the key it is stored
 * under, so that writer and checker agree without sharing any other state.
 */
#pragma once

#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <string>
#include <vector>

namespace storage_test {

// What the killed writer stores: every field derives from Seq, so a record mixing two writes shows.
struct KillRecord {
    int64_t Seq = 0;
    std::vector<int64_t> Copies;
    std::string Text;
    float Scale = 0.0f;

    static KillRecord Make(int64_t seq) {
        KillRecord record;
        record.Seq = seq;
        record.Copies.assign(40, seq);
        // Stops at the first length of 600 or more: 1000000 adds 8 characters a turn and ends at
        // exactly 600 after 75 turns.
        while (record.Text.size() < 600)
            record.Text += std::to_string(seq) + ";";
        record.Scale = static_cast<float>(seq) * 0.1f;
        return record;
    }
    [[nodiscard]] bool IsWhole() const {
        // Both sides come from the same computation on Seq, so even the float can be compared
        // exactly.
        KillRecord expected = Make(Seq);
        return Copies == expected.Copies && Text == expected.Text && Scale == expected.Scale;
    }

    static const engine::RecordSchema<KillRecord>& Properties() {
        static const auto schema = engine::RecordSchema<KillRecord>()
                                       .Field("Seq", &KillRecord::Seq)
                                       .Field("Copies", &KillRecord::Copies)
                                       .Field("Text", &KillRecord::Text)
                                       .Field("Scale", &KillRecord::Scale);
        return schema;
    }
};

constexpr int kKillKeys = 3;
inline std::string KillKey(int64_t seq) {
    // Consecutive numbers rotate through the keys: 1000000 gives "k1", 1000001 "k2", 1000002 "k0".
    return "k" + std::to_string(seq % kKillKeys);
}

} // namespace storage_test
