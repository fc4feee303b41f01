#pragma once

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdk_test {

// A fresh, empty data directory per test.
inline std::filesystem::path FreshDataDirectory(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("tw_sdk_" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line of a JSON-lines file, parsed; a line that does not parse fails the test.
inline std::vector<nlohmann::ordered_json> ParseJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << file << " line " << number << ": " << line;
        EXPECT_TRUE(parsed.is_object()) << file << " line " << number;
        records.push_back(std::move(parsed));
    }
    return records;
}

} // namespace sdk_test
