/*
 * Parses short JSON texts and checks that a good one yields a document whose values report file,
 * line and column, while a bad one yields null and an error text. The texts go through a local
 * helper that names them f.json, so positions in the expected strings start with that name.
 * Columns count raw bytes from 1.
 */
#include "engine/core/JsonDocument.h"
#include "engine/core/JsonNode.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

std::shared_ptr<const JsonDocument> Parse(const std::string& text, std::string& error) {
    return JsonDocument::Parse("f.json", text, error);
}

TEST(JsonDocument, EveryValueKnowsItsLineAndColumn) {
    std::string error;
    auto doc = Parse("{\n  \"a\": [1,\n        {\"b~/c\": \"x\"}],\n  \"d\\u0041\": true\n}", error);
    ASSERT_NE(doc, nullptr) << error;
    const JsonNode root(*doc);
    EXPECT_EQ(root.Where(), "f.json:1:1");
    EXPECT_EQ(root.Child("a").Where(), "f.json:2:8");
    EXPECT_EQ(root.Child("a").At(0).Where(), "f.json:2:9");
    EXPECT_EQ(root.Child("a").At(1).Child("b~/c").Where(), "f.json:3:18");
    EXPECT_EQ(root.Child("dA").Where(), "f.json:4:14") << "escaped keys are decoded";
    // Something absent points at the object that lacks it.
    EXPECT_FALSE(root.Child("a").At(1).Child("zzz").Exists());
    EXPECT_EQ(root.Child("a").At(1).Child("zzz").Where(), "f.json:3:9");
}

TEST(JsonDocument, MalformedTextIsRejectedWithItsPosition) {
    struct Case {
        std::string text;
        const char* message;
    };
    // In the trailing case the reader takes "tr" as the start of the literal true and stops at the
    // a, hence column 12 and not 10.
    const Case cases[] = {
        {"", "f.json:1:1: malformed JSON"},
        {"{\"a\": 1,\n \"a\": 2}", "f.json:2:2: malformed JSON: duplicate key \"a\""},
        {"{\"a\": [1 2]}", "f.json:1:10: malformed JSON"},
        {"{\"a\": 1} trailing", "f.json:1:12: malformed JSON"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper than 128 levels"},
        {"{\"a\": \"\xff\"}", "malformed JSON"},
        // Numbers a double cannot hold are malformed data, not a library exception.
        {"{\"a\": [1,\n 1e999]}", "f.json:2:2: malformed JSON at 'a[1]': number overflow parsing '1e999'"},
        {"{\"s\": {\"rate\": -2e400}}", "malformed JSON at 's.rate': number overflow"},
        {"[[{\"x\": 1}, [1e999]]]", "malformed JSON at '[0][1][0]'"},
        // Refused by the depth pass before a tree is built, however deep.
        {std::string(100000, '[') + std::string(100000, ']'), "f.json:1:129: malformed JSON: nested deeper"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(JsonDocument, BracketsInsideStringsDoNotCountAsNesting) {
    std::string error;
    // An escaped quote does not end the string either.
    auto doc = Parse("{\"a\": \"\\\"" + std::string(500, '[') + "\"}", error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_EQ(doc->Root()["a"].get<std::string>(), "\"" + std::string(500, '['));
}

TEST(JsonDocument, AByteOrderMarkIsSkipped) {
    std::string error;
    auto doc = Parse("\xEF\xBB\xBF{\"a\": 1}", error);
    ASSERT_NE(doc, nullptr) << error;
    // The three mark bytes still count as columns: the 1 sits at column 10, and would sit at 7
    // without them.
    EXPECT_EQ(JsonNode(*doc).Child("a").Where(), "f.json:1:10");
}

} // namespace
