#include "engine/core/JsonDocument.h"
#include "engine/core/JsonNode.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace engine;

// A file with tens of thousands of bad values fails in time linear in its size: only the errors shown
// are formatted (each counts its line from the file's start), the others are only counted.
TEST(LoadDiagnostics, ThousandsOfErrorsFailInLinearTime) {
    constexpr size_t kValues = 60000;
    std::string text = "[";
    for (size_t i = 0; i < kValues; ++i)
        text += std::string(i ? "," : "") + "\n  \"not a number, not at all, never\"";
    text += "]";
    std::string error;
    auto doc = JsonDocument::Parse("many.json", text, error);
    ASSERT_NE(doc, nullptr) << error;
    const JsonNode root(*doc);
    LogCapture capture;
    LoadDiagnostics diagnostics;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < kValues; ++i)
        diagnostics.Error(root.At(i), ErrorSite{.objectPath = "Values", .ownerLabel = "asset kind", .owner = "Table", .field = "_values"}, "expected a number");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(diagnostics.Count(), static_cast<int>(kValues));
    ASSERT_EQ(diagnostics.Messages().size(), static_cast<size_t>(LoadDiagnostics::kMaxErrors));
    EXPECT_EQ(diagnostics.Messages()[19],
              "many.json:21:3: object 'Values', asset kind 'Table', field '_values': expected a number");
}

} // namespace
