/*
 * Exercises TextPicture::Decode on small JSON pictures written inline: one good picture compared
 * pixel by pixel, then a table of bad ones that must each give a null result. The test passes in
 * the error string and reads the reason back from it after the call.
 */
#include "game/UI/TextPicture.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tumblewick::TextPicture;

TEST(TextPicture, RowsRunTopFirstAndEveryKeyIsItsPaletteColour) {
    std::string error;
    const auto picture = TextPicture::Decode("card.pic", R"({
        "palette": {".": "#00000000", "r": "#ff0000", "g": "#00FF0080"},
        "rows": ["r.g", "ggr"]})",
                                             error);
    ASSERT_NE(picture, nullptr) << error;
    ASSERT_EQ(picture->width(), 3);
    ASSERT_EQ(picture->height(), 2);
    // Texture row 0 is the bottom one: the file's last row.
    EXPECT_EQ(picture->GetPixel(0, 1), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(picture->GetPixel(1, 1), engine::Color32(0, 0, 0, 0));
    // The last two digits are the alpha: 80 in hex is 128. The six-digit "#ff0000" has none and
    // comes out opaque, at 255.
    EXPECT_EQ(picture->GetPixel(2, 1), engine::Color32(0, 255, 0, 128));
    EXPECT_EQ(picture->GetPixel(0, 0), engine::Color32(0, 255, 0, 128));
    EXPECT_EQ(picture->GetPixel(2, 0), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(picture->filterMode(), engine::FilterMode::Point);
}

TEST(TextPicture, BadPicturesAreRefusedNamingWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expected; // part of the error
    };
    // Rows and columns in the messages count from 1, so the stray 'x' in "..", ".x" is reported at
    // row 2, column 2.
    const Case cases[] = {
        {R"(not json)", "is not a JSON object"},
        {R"({"palette": {".": "#000000"}})", "\"rows\""},
        {R"({"palette": {".": "#000000"}, "rows": []})", "non-empty"},
        {R"({"palette": {"..": "#000000"}, "rows": [".."]})", "palette key '..'"},
        {R"({"palette": {".": "#00000g"}, "rows": ["."]})", "colour of '.'"},
        {R"({"palette": {".": "000000"}, "rows": ["."]})", "colour of '.'"},
        {R"({"palette": {".": "#000000"}, "rows": ["..", "..."]})", "row 2 is 3 wide, row 1 is 2"},
        {R"({"palette": {".": "#000000"}, "rows": ["..", ".x"]})", "row 2, column 2 uses 'x'"},
        {R"({"palette": {".": "#000000"}, "rows": [".", 7]})", "row 2 is not a string"},
        {R"({"palette": {".": "#000000"}, "rows": [""]})", "row 1 is empty"},
        {R"({"palette": {".": "#000000"}, "rows": ["."], "size": 1})", "unknown field 'size'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(TextPicture::Decode("bad.pic", c.text, error), nullptr);
        // Whatever the fault, the message must also quote the name given to Decode, so that a bad
        // picture can be found among many.
        EXPECT_NE(error.find("'bad.pic'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace
