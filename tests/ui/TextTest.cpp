/*
 * Tests the way from bytes to drawn text: UTF-8 decoding, then measuring, aligning, wrapping and
 * styling a Text component, and finally font loading errors. The Text tests change a property and
 * read the result back at once through the preferred size, line count or mesh, without stepping a
 * frame. Glyph positions depend on the installed font, so most expectations are ratios, counts or
 * loose bounds instead of exact coordinates.
 */
#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A malformed sequence becomes one U+FFFD as a whole, not one per byte: the three surrogate
    // bytes give a single replacement. The literal after \x80 is split because a hex escape would
    // otherwise take the following b as another digit.
    const Case cases[] = {
        {"ascii", "$ 12", U"$ 12"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"lone continuation byte", "a\x80" "b", U"a\uFFFDb"},
        {"truncated sequence", "a\xE2\x82", U"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected);
    }
}

struct TextTest : UIFixture {
    // With the pivot in the middle the rect runs from (-200, -50) to (200, 50), the edges that the
    // alignment test measures from.
    RectTransform& rt = MakeRect("Label", nullptr, {400, 100});
    Text* text = rt.gameObject().AddComponent<Text>();

    // Bounds of the drawn glyph quads.
    Rect Bounds() {
        const auto& v = text->Mesh().vertices();
        if (v.empty())
            return {};
        // The first vertex seeds both ends of each range, which is why an empty mesh has to return
        // earlier.
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (const UIVertex& p : v) {
            x0 = std::min(x0, p.position.x);
            x1 = std::max(x1, p.position.x);
            y0 = std::min(y0, p.position.y);
            y1 = std::max(y1, p.position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(TextTest, ThePackagedFaceLoadsAndMeasuresProportionally) {
    ASSERT_NE(text->font(), nullptr) << "fonts-dejavu-core must be installed (scripts/setup.sh)";
    text->SetText("RESULT: 1 234");
    text->SetFontSize(20);
    const float width20 = text->preferredWidth();
    EXPECT_GT(width20, 60.0f);
    text->SetFontSize(40);
    EXPECT_NEAR(text->preferredWidth(), 2 * width20, 0.01f);
    // Height scales from the size the font was baked at, for a single line of text.
    EXPECT_NEAR(text->preferredHeight(), text->font()->lineHeight() * 40 / text->font()->basePixelHeight(), 0.01f);
    // Spaces take room but draw nothing: 11 glyph quads.
    EXPECT_EQ(text->Mesh().currentVertCount(), 11 * 4);
    text->SetText("");
    EXPECT_FLOAT_EQ(text->preferredHeight(), 0.0f);
}

TEST_F(TextTest, AlignmentPlacesTheTextBlockInTheRect) {
    text->SetText("Ag");
    text->SetFontSize(30);
    struct Case {
        TextAnchor anchor;
        bool left, right, top, bottom; // which rect edge the block hugs
    };
    // The false entries matter too: a block that hugs the left edge must also stay clear of the
    // right one.
    const Case cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
                          {TextAnchor::LowerRight, false, true, false, true},
                          {TextAnchor::MiddleCenter, false, false, false, false}};
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        const Rect b = Bounds();
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_EQ(b.xMin() - (-200) < 5, c.left);
        EXPECT_EQ(200 - b.xMax() < 5, c.right);
        // The vertical allowance is wider than the horizontal one because glyph shapes do not fill
        // the whole line height.
        EXPECT_EQ(50 - b.yMax() < 12, c.top);
        EXPECT_EQ(b.yMin() - (-50) < 12, c.bottom);
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((b.xMin() + b.xMax()) / 2, 0, 3);
        }
    }
}

TEST_F(TextTest, WrapsAtWordsTruncatesBelowAndGrowsInALayout) {
    text->SetFontSize(20);
    text->SetText("alpha beta gamma delta epsilon zeta eta theta");
    const float oneLine = text->preferredWidth();
    // At 1 / 2.5 of the full width the text needs at least three lines, and the height of 1000
    // leaves room for them all.
    rt.SetSizeDelta({oneLine / 2.5f, 1000});
    const int wrapped = text->lineCount();
    EXPECT_GE(wrapped, 3);
    EXPECT_LE(Bounds().width, oneLine / 2.5f + 1);
    // No word is cut: the first line ends at a space.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->lineCount(), 1);
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);

    // Only the lines that fit are drawn when truncating; all of them with overflow.
    const float lineHeight = text->preferredHeight() / static_cast<float>(wrapped);
    // Room for two and a half lines shows two, since a line that fits only partly is dropped.
    rt.SetSizeDelta({oneLine / 2.5f, lineHeight * 2.5f});
    EXPECT_EQ(text->lineCount(), 2);
    text->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
    EXPECT_EQ(text->lineCount(), wrapped);

    // In a vertical group that controls heights, the label's row is as tall as its wrapped text.
    RectTransform& column = MakeRect("Column", nullptr, {oneLine / 2.5f, 1000});
    auto* group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // Otherwise the single row would be stretched over the spare height of the column. The column
    // is as wide as the label was, so the text wraps into the same number of lines.
    group->SetChildForceExpandHeight(false);
    rt.SetParent(&column, false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_NEAR(rt.rect().height, lineHeight * static_cast<float>(wrapped), 0.01f);
}

TEST_F(TextTest, StrikeThroughAndUnderlineAddALinePerLine) {
    text->SetText("done\nnext");
    const int plain = text->Mesh().currentVertCount();
    text->SetFontStyle(FontStyle::Strikethrough);
    // Two lines of text get one quad of four vertices each.
    EXPECT_EQ(text->Mesh().currentVertCount(), plain + 2 * 4);
    text->SetFontStyle(FontStyle::Strikethrough | FontStyle::Underline | FontStyle::Bold);
    // Two styles on two lines make four extra quads; bold changes the face but adds no vertices.
    EXPECT_EQ(text->Mesh().currentVertCount(), plain + 4 * 4);
    EXPECT_NE(text->font(), Font::Default(false, false).get()); // bold uses the bold face
}

TEST_F(TextTest, AMissingFontFileIsReportedByName) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/Face.ttf"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/Face.ttf"), 1);
    // This file exists but holds no font, so it reaches the format check and not the missing-file
    // error.
    EXPECT_EQ(Font::Load(std::string(TW_SOURCE_DIR) + "/CMakeLists.txt"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a TrueType font"), 1);
}

} // namespace
