#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace window_test {

// A fresh, empty data folder for a game launched by the running test, named after it and removed with this
// object.
class TestDataDir {
public:
    explicit TestDataDir(const std::string& prefix) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "outside_a_test"));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TestDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace window_test
