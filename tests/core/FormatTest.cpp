/*
 * Checks number and text formatting against a table of literal results. Building the table runs
 * the formatters, and a separate loop compares each result with its expected text. Because the
 * calls happen on each build, the same table can be run again under another locale to show that
 * decimal points and digit groups do not follow it. The longest output, the largest finite double,
 * has a test of its own since its digits are too many for a table row.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Format;

// One formatting result with the text it should equal. The result is already computed when the row
// is made, so a row records what the formatter did under the locale in force at that moment.
struct Row {
    // Shown when a row fails. Labels may repeat, as with the two F0 ties, so look at the printed
    // values as well to find the row.
    const char* rule;
    std::string actual;
    std::string expected;
};

// Neither value has digits to round or group, so the rows using them expect the words NaN and
// Infinity whatever the precision.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Returns a freshly evaluated table. Keeping it in a static would freeze the first results and
// leave the locale test comparing text made before the locale changed.
std::vector<Row> Table() {
    // Rounding depends on the route. The double written 2.675 is stored slightly below that value,
    // so F2, which works on the exact value, gives 2.67; a custom pattern first cuts to 15
    // significant digits, gets 2.675 back and rounds to 2.68. By contrast 0.125 is exact in
    // binary, a true tie, and gives 0.13 both ways. The sign differs too: -0.4 without decimals is
    // -0 through F0 and N0 but plain 0 when grouped. Shortest output stays plain while the integer
    // digits number at most 15 or the value's own significant digits: 1E+15, yet 1234567890123456.
    return {
        // F: exact decimal value, ties away from zero, "-0" kept.
        {"F0 tie", engine::FormatFixed(2.5, 0), "3"},
        {"F0 tie", engine::FormatFixed(3.5, 0), "4"},
        {"F0 negative tie", engine::FormatFixed(-2.5, 0), "-3"},
        {"F2 exact tie", engine::FormatFixed(0.125, 2), "0.13"},
        {"F2 double below the tie", engine::FormatFixed(2.675, 2), "2.67"},
        {"F2 double below the tie", engine::FormatFixed(1.005, 2), "1.00"},
        {"F2 just below", engine::FormatFixed(9.995, 2), "9.99"},
        {"F2 carry", engine::FormatFixed(9.9999, 2), "10.00"},
        {"F0 carry", engine::FormatFixed(999.5, 0), "1000"},
        {"F0 negative to zero", engine::FormatFixed(-0.4, 0), "-0"},
        {"F2 negative zero", engine::FormatFixed(-0.0, 2), "-0.00"},
        {"F2 zero", engine::FormatFixed(0.0, 2), "0.00"},
        {"F3", engine::FormatFixed(1234.5678, 3), "1234.568"},
        {"F17 shows the binary value", engine::FormatFixed(0.1, 17), "0.10000000000000001"},
        {"F0 large", engine::FormatFixed(1e21, 0), "1000000000000000000000"},
        {"F2 subnormal", engine::FormatFixed(-5e-324, 2), "-0.00"},
        {"F2 float widened exactly", engine::FormatFixed(2.675f, 2), "2.67"},
        {"F1 float", engine::FormatFixed(123.456f, 1), "123.5"},
        {"F NaN", engine::FormatFixed(kNaN, 2), "NaN"},
        {"F infinity", engine::FormatFixed(kInf, 2), "Infinity"},
        {"F -infinity", engine::FormatFixed(-kInf, 0), "-Infinity"},
        {"N2", engine::FormatNumber(1234.565, 2), "1,234.57"},
        {"N0 small", engine::FormatNumber(-999.4, 0), "-999"},
        // #,0 on integers, exact to the last digit.
        {"#,0 zero", engine::FormatGrouped(0), "0"},
        {"#,0 three digits", engine::FormatGrouped(999), "999"},
        {"#,0 thousand", engine::FormatGrouped(1000), "1,000"},
        {"#,0 negative", engine::FormatGrouped(-1234), "-1,234"},
        {"#,0 INT_MIN", engine::FormatGrouped(std::numeric_limits<int32_t>::min()), "-2,147,483,648"},
        {"#,0 INT64_MIN", engine::FormatGrouped(std::numeric_limits<int64_t>::min()),
         "-9,223,372,036,854,775,808"},
        {"#,0 INT64_MAX", engine::FormatGrouped(std::numeric_limits<int64_t>::max()),
         "9,223,372,036,854,775,807"},
        {"#,0 UINT64_MAX", engine::FormatGrouped(std::numeric_limits<uint64_t>::max()),
         "18,446,744,073,709,551,615"},
        {"#,0 double tie", engine::FormatGrouped(2.5), "3"},
        {"#,0 double", engine::FormatGrouped(-1234567.5), "-1,234,568"},
        {"#,0 double rounding to zero drops the sign", engine::FormatGrouped(-0.4), "0"},
        {"#,0 large double", engine::FormatGrouped(1e20), "100,000,000,000,000,000,000"},
        {"#,0 NaN", engine::FormatGrouped(kNaN), "NaN"},
        {"bool", engine::FormatBool(true), "True"},
        {"bool", engine::FormatBool(false), "False"},
        // Shortest round trip, double.
        {"R 0.1", engine::FormatShortest(0.1), "0.1"},
        {"R sum", engine::FormatShortest(0.1 + 0.2), "0.30000000000000004"},
        {"R third", engine::FormatShortest(1.0 / 3.0), "0.3333333333333333"},
        {"R integer", engine::FormatShortest(-60.0), "-60"},
        {"R zero", engine::FormatShortest(0.0), "0"},
        {"R negative zero", engine::FormatShortest(-0.0), "-0"},
        {"R 1e-4 stays plain", engine::FormatShortest(0.0001), "0.0001"},
        {"R 1e-5 exponent", engine::FormatShortest(1e-05), "1E-05"},
        {"R 1.5e-7", engine::FormatShortest(-1.5e-7), "-1.5E-07"},
        {"R 15 digits plain", engine::FormatShortest(123456789012345.0), "123456789012345"},
        {"R 1e14 plain", engine::FormatShortest(1e14), "100000000000000"},
        {"R 1e15 exponent", engine::FormatShortest(1e15), "1E+15"},
        {"R 16 significant digits plain", engine::FormatShortest(1234567890123456.0), "1234567890123456"},
        {"R 1e20", engine::FormatShortest(1e20), "1E+20"},
        {"R 20 digits", engine::FormatShortest(12345678901234567890.0), "1.2345678901234567E+19"},
        {"R max", engine::FormatShortest(std::numeric_limits<double>::max()), "1.7976931348623157E+308"},
        {"R subnormal", engine::FormatShortest(5e-324), "5E-324"},
        {"R NaN", engine::FormatShortest(kNaN), "NaN"},
        {"R infinity", engine::FormatShortest(kInf), "Infinity"},
        {"R -infinity", engine::FormatShortest(-kInf), "-Infinity"},
        // Shortest round trip, float: plain up to 7 digits or the value's own digit count.
        {"R float 0.1", engine::FormatShortest(0.1f), "0.1"},
        {"R float", engine::FormatShortest(3.14159f), "3.14159"},
        {"R float 7 digits", engine::FormatShortest(1234567.0f), "1234567"},
        {"R float 1e7", engine::FormatShortest(1e7f), "1E+07"},
        {"R float 8 significant digits", engine::FormatShortest(16777216.0f), "16777216"},
        {"R float max", engine::FormatShortest(std::numeric_limits<float>::max()), "3.4028235E+38"},
        {"R float 1e-5", engine::FormatShortest(1e-5f), "1E-05"},
        {"R float subnormal", engine::FormatShortest(std::numeric_limits<float>::denorm_min()), "1E-45"},
        // Custom patterns: 15 (double) / 7 (float) significant digits first, then half away from zero.
        {"0.## one decimal", engine::FormatCustom(2.5, "0.##"), "2.5"},
        {"0.## whole", engine::FormatCustom(2.0, "0.##"), "2"},
        {"0.## tie", engine::FormatCustom(0.125, "0.##"), "0.13"},
        {"0.## after 15 digits", engine::FormatCustom(2.675, "0.##"), "2.68"},
        {"0.## float after 7 digits", engine::FormatCustom(2.675f, "0.##"), "2.68"},
        {"0.## float", engine::FormatCustom(33.333332f, "0.##"), "33.33"},
        {"0.## negative to zero", engine::FormatCustom(-0.001, "0.##"), "0"},
        {"0.## negative", engine::FormatCustom(-12345.678, "0.##"), "-12345.68"},
        {"#,0.00", engine::FormatCustom(1234567.891, "#,0.00"), "1,234,567.89"},
        {"000", engine::FormatCustom(5.0, "000"), "005"},
        {"# of zero", engine::FormatCustom(0.0, "#"), ""},
        {"#.## leading point", engine::FormatCustom(0.5, "#.##"), ".5"},
        {"unsupported pattern", engine::FormatCustom(1.0, "0.0%"), "0.0%"},
        // Composite.
        {"index", Format("{0}", 5), "5"},
        {"two args", Format("{0} and {1}", "a", 2), "a and 2"},
        {"reorder and repeat", Format("{1}{0}{1}", 'x', std::string("y")), "yxy"},
        {"escapes", Format("{{0}} }}{{"), "{0} }{"},
        {"F2 arg", Format("{1:F2}", 0, 1.005), "1.00"},
        {"F1 arg", Format("{0:F1}", 100.25), "100.3"},
        {"F arg default 2", Format("{0:F}", 1.0), "1.00"},
        {"F2 int", Format("{0:F2}", 5), "5.00"},
        {"#,0 arg", Format("{0:#,0}", -1234), "-1,234"},
        {"N0 arg", Format("{0:N0}", 1234567), "1,234,567"},
        {"N0 negative to zero keeps the sign", Format("{0:N0}", -0.4), "-0"},
        {"N0 INT64_MIN", Format("{0:N0}", std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808"},
        {"D5", Format("{0:D5}", -42), "-00042"},
        {"0.## arg", Format("chance={0:0.##}%", 12.5f), "chance=12.5%"},
        {"float default is shortest", Format("{0}", 0.1f), "0.1"},
        {"double default is shortest", Format("{0}", 1e-05), "1E-05"},
        {"int min", Format("{0}", std::numeric_limits<int>::min()), "-2147483648"},
        {"uint64", Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"uint8 is a number", Format("{0}", static_cast<uint8_t>(7)), "7"},
        {"bool arg", Format("{0}/{1}", true, false), "True/False"},
        {"bool ignores format", Format("{0:F2}", true), "True"},
        {"text ignores format", Format("{0:F2}", std::string_view("text")), "text"},
        {"null text", Format("[{0}]", static_cast<const char*>(nullptr)), "[]"},
        {"right align", Format("[{0,5}]", 42), "[   42]"},
        {"spaces around numbers", Format("[{0 , 4}]", 7), "[   7]"},
        {"left align", Format("[{0,-6:F1}]", 2.25), "[2.3   ]"},
        {"game line",
         Format("Bone '{0}' collision with '{1}': impulse={2:F2}, normalImp={3:F2}, avgF={4:F1} N", "Hand",
                "Wall", 12.345f, 0.005f, 100.25),
         "Bone 'Hand' collision with 'Wall': impulse=12.35, normalImp=0.00, avgF=100.3 N"},
        // Bad placeholders stay as written, the rest still formats.
        {"index out of range", Format("{2} {0}", 1), "{2} 1"},
        {"no args", Format("{0}"), "{0}"},
        {"unclosed", Format("a {0", 1), "a {0"},
        {"unclosed after good", Format("{0} {1:F2", 1, 2.0), "1 {1:F2"},
        {"unknown format", Format("{0:Q} {0}", 5), "{0:Q} 5"},
        {"unknown float format", Format("{0:E3}", 1.5), "{0:E3}"},
        {"not an index", Format("{a} {-1} {}", 1), "{a} {-1} {}"},
        {"lone closing brace", Format("a } b", 1), "a } b"},
        {"bad alignment", Format("{0,x}", 1), "{0,x}"},
        {"huge index", Format("{99999999999999999999}", 1), "{99999999999999999999}"},
    };
}

// Uses a non-fatal expectation, so one wrong row does not hide the rest, and control returns to
// the caller even after failures. The locale test relies on that to put the locale back.
void ExpectTable() {
    for (const Row& row : Table())
        EXPECT_EQ(row.actual, row.expected) << row.rule;
}

// Runs under the locale the process already has, which gives the baseline for the locale test
// further down.
TEST(Format, TableOfRules) {
    ExpectTable();
}

// Guards against a fixed buffer or a digit limit: the value is about 1.8 * 10^308, and fixed
// notation has to write all of its integer digits.
TEST(Format, LargestDoubleHasEveryDigit) {
    std::string text = engine::FormatFixed(std::numeric_limits<double>::max(), 0);
    // A power of 308 means 309 digits before the point, and precision 0 adds neither point nor
    // decimals.
    EXPECT_EQ(text.size(), 309u);
    // Shortest output for this value stops after 17 significant digits. Comparing 30 shows that
    // the following digits are the exact binary value and not zeros used as padding.
    EXPECT_EQ(text.substr(0, 30), "179769313486231570814527423731");
    // 309 digits form 103 groups of three, so there are 102 commas between them; the point and two
    // decimals add 3, for 414 characters in all.
    EXPECT_EQ(engine::FormatNumber(std::numeric_limits<double>::max(), 2).size(), 309u + 102u + 3u);
}

// The C locale functions can swap the decimal point for a comma, which would spoil the output of
// any formatter built on them. The same rows must therefore pass unchanged.
TEST(Format, LocaleChangesNothing) {
    const char* locale = nullptr;
    // Names differ between systems and a locale may not be installed, so several spellings are
    // tried and the first one accepted is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
        // On success this changes the whole process and returns a string; on failure it returns
        // null and leaves the current locale as it was.
        locale = std::setlocale(LC_ALL, name);
        if (locale != nullptr)
            break;
    }
    // Leaving here needs no clean-up, as none of the attempts changed the locale.
    if (locale == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    // Evaluates the formatters again, now with the new locale active.
    ExpectTable();
    // The setting is process-wide, so later tests would inherit it. "C" is the locale a C or C++
    // program starts with.
    std::setlocale(LC_ALL, "C");
}

} // namespace
