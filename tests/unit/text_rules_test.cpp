/*
 * Checks the conversions between wide text and numbers, the filling of %1 and %2 in messages, and
 * the cutting of a path down to a file title. Each group pairs a small row type with a
 * parameterised fixture, and GoogleTest runs the fixture's test bodies once per row. A PrintTo
 * overload beside each row type makes a failing row readable, mostly through one shared escaping
 * helper. One plain test joins the two floating-point directions by formatting, parsing and
 * formatting again. The tests share no mutable state, so they can run in any order.
 */
#include "framework/text_rules.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// A wide text for a failure message: ASCII as it is, anything else as \u{...}.
std::string Shown(std::wstring_view text)
{
    std::string shown = "\"";
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown.push_back(static_cast<char>(c));
        } else {
            // The longest result is three characters, eight hex digits, a brace and the
            // terminator, 13 in all, so 16 is enough even where wchar_t has 32 bits.
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(c));
            shown += escaped;
        }
    }
    return shown + "\"";
}

// ---------------------------------------------------------------------------
// Integers

struct IntCase {
    const wchar_t* text;
    // Empty means the text must be rejected, which keeps a refused text distinct from a parsed 0.
    std::optional<int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// row type.
void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << Shown(c.text);
}

class ParseIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, ReadsSignedDecimalOrRejects)
{
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().expected) << Shown(GetParam().text);
}

// The limits are tested from both sides: 2147483647 is read and 2147483648 is rejected, not
// wrapped or clamped. Blanks around the number are allowed, but not between sign and digits, and
// text left over after the digits rejects the whole input.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntTest,
    testing::Values(IntCase{L"0", 0}, IntCase{L"42", 42}, IntCase{L"-17", -17}, IntCase{L"+5", 5},
                    IntCase{L"  \t12", 12}, IntCase{L"12  \r\n", 12}, IntCase{L"007", 7},
                    IntCase{L"2147483647", INT32_MAX}, IntCase{L"-2147483648", INT32_MIN},
                    IntCase{L"2147483648", std::nullopt}, IntCase{L"-2147483649", std::nullopt},
                    IntCase{L"99999999999999999999", std::nullopt}, IntCase{L"", std::nullopt},
                    IntCase{L"   ", std::nullopt}, IntCase{L"-", std::nullopt},
                    IntCase{L"+-3", std::nullopt}, IntCase{L"- 3", std::nullopt},
                    IntCase{L"12abc", std::nullopt}, IntCase{L"1 2", std::nullopt},
                    IntCase{L"3.0", std::nullopt}, IntCase{L"0x10", std::nullopt},
                    IntCase{L"abc", std::nullopt},
                    // Full-width digits and a space beyond ASCII are no part of a number.
                    IntCase{L"\uFF11\uFF12", std::nullopt}, IntCase{L"12\u3000", std::nullopt},
                    IntCase{L"\u00A012", std::nullopt}));

struct FormatIntCase {
    int32_t value;
    const wchar_t* expected;
};

void PrintTo(const FormatIntCase& c, std::ostream* os)
{
    *os << c.value;
}

class FormatIntTest : public testing::TestWithParam<FormatIntCase> {};

TEST_P(FormatIntTest, WritesSignedDecimal)
{
    const NumberText text = FormatInt(GetParam().value);
    EXPECT_EQ(text.view(), GetParam().expected);
    // A view built from c_str() runs up to the terminator, so this fails if the terminator is
    // missing or misplaced, which the comparison above can't notice.
    EXPECT_EQ(std::wstring_view(text.c_str()), GetParam().expected);
}

// INT32_MIN has no positive counterpart in 32 bits, so its row catches code that negates the value
// before writing the digits.
INSTANTIATE_TEST_SUITE_P(Cases, FormatIntTest,
                         testing::Values(FormatIntCase{0, L"0"}, FormatIntCase{-25, L"-25"},
                                         FormatIntCase{1234567, L"1234567"},
                                         FormatIntCase{INT32_MAX, L"2147483647"},
                                         FormatIntCase{INT32_MIN, L"-2147483648"}));

// ---------------------------------------------------------------------------
// Floating-point numbers

struct FormatDoubleCase {
    double value;
    const wchar_t* expected;
};

// The stream's default precision is six digits, so 2.5399999618530273 appears as 2.54 here; the
// expected text identifies the row better.
void PrintTo(const FormatDoubleCase& c, std::ostream* os)
{
    *os << c.value;
}

class FormatDoubleTest : public testing::TestWithParam<FormatDoubleCase> {};

TEST_P(FormatDoubleTest, WritesFifteenSignificantDigits)
{
    const NumberText text = FormatDouble(GetParam().value);
    EXPECT_EQ(text.view(), GetParam().expected);
    EXPECT_EQ(std::wstring_view(text.c_str()), GetParam().expected);
}

TEST_P(FormatDoubleTest, AgreesWithPrintf)
{
    // The longest %.15g result, such as -1.79769313486232e+308, takes 22 characters, so the buffer
    // can't truncate it. The output is plain ASCII, which lets the next step widen it character by
    // character.
    char printed[64];
    const int length = std::snprintf(printed, sizeof printed, "%.15g", GetParam().value);
    const std::wstring expected(printed, printed + length);
    EXPECT_EQ(FormatDouble(GetParam().value).view(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDoubleTest,
    testing::Values(FormatDoubleCase{0.0, L"0"}, FormatDoubleCase{5.0, L"5"},
                    FormatDoubleCase{2.5, L"2.5"}, FormatDoubleCase{-1.5, L"-1.5"},
                    FormatDoubleCase{1.0 / 3.0, L"0.333333333333333"},
                    FormatDoubleCase{2.5399999618530273, L"2.53999996185303"},
                    FormatDoubleCase{0.0001, L"0.0001"}, FormatDoubleCase{0.00001, L"1e-05"},
                    FormatDoubleCase{123456789012345.0, L"123456789012345"},
                    FormatDoubleCase{1e15, L"1e+15"},
                    FormatDoubleCase{-1.7976931348623157e308, L"-1.79769313486232e+308"},
                    FormatDoubleCase{4.9406564584124654e-324, L"4.94065645841247e-324"}));

struct DoubleCase {
    const wchar_t* text;
    std::optional<double> expected;
};

void PrintTo(const DoubleCase& c, std::ostream* os)
{
    *os << Shown(c.text);
}

class ParseDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(ParseDoubleTest, ReadsDecimalNumberOrRejects)
{
    EXPECT_EQ(ParseDouble(GetParam().text), GetParam().expected) << Shown(GetParam().text);
}

// The text 1.79769313486232e+308 is what the largest double is formatted as, yet rounding to 15
// digits lifted it above that maximum, so reading it overflows and is rejected. 1e-400 is likewise
// rejected and not read as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDoubleTest,
    testing::Values(DoubleCase{L"0", 0.0}, DoubleCase{L"2.54", 2.54}, DoubleCase{L"-3", -3.0},
                    DoubleCase{L"+0.5", 0.5}, DoubleCase{L".5", 0.5}, DoubleCase{L"5.", 5.0},
                    DoubleCase{L"1e3", 1000.0}, DoubleCase{L"1.5E-2", 0.015},
                    DoubleCase{L"  7.25\t ", 7.25},
                    DoubleCase{L"0.333333333333333", 0.333333333333333},
                    DoubleCase{L"1.79769313486232e+308", std::nullopt},
                    DoubleCase{L"1e999", std::nullopt}, DoubleCase{L"-1e999", std::nullopt},
                    DoubleCase{L"1e-400", std::nullopt}, DoubleCase{L"0x10", std::nullopt},
                    DoubleCase{L"", std::nullopt}, DoubleCase{L"  ", std::nullopt},
                    DoubleCase{L".", std::nullopt}, DoubleCase{L"-", std::nullopt},
                    DoubleCase{L"+-1", std::nullopt}, DoubleCase{L"1e", std::nullopt},
                    DoubleCase{L"12.5cm", std::nullopt}, DoubleCase{L"1,5", std::nullopt},
                    DoubleCase{L"inf", std::nullopt}, DoubleCase{L"-infinity", std::nullopt},
                    DoubleCase{L"nan", std::nullopt}, DoubleCase{L"0x10", std::nullopt},
                    DoubleCase{L"abc", std::nullopt}, DoubleCase{L"2.5\uFF10", std::nullopt},
                    DoubleCase{L"\uFF12.5", std::nullopt}, DoubleCase{L"2\u30FB5", std::nullopt}));

// Compares texts, not values, because 15 digits don't always identify a double: 1.0 / 7.0 is
// written as 0.142857142857143, which reads back as a slightly different number but must give the
// same text again.
TEST(ParseDoubleTest, ReadsBackEveryShownText)
{
    for (const double value : {0.1, 1.0 / 7.0, 12345.678901234, -2.5e-7, 6.02214076e23}) {
        const NumberText text = FormatDouble(value);
        const std::optional<double> read = ParseDouble(text.view());
        // Must be an ASSERT, since it leaves the test before the empty optional would be
        // dereferenced below.
        ASSERT_TRUE(read.has_value()) << Shown(text.view());
        EXPECT_EQ(FormatDouble(*read).view(), text.view());
    }
}

// ---------------------------------------------------------------------------
// Messages and names

struct PlaceholderCase {
    const wchar_t* pattern;
    const wchar_t* expected;
};

void PrintTo(const PlaceholderCase& c, std::ostream* os)
{
    *os << Shown(c.pattern);
}

class ReplacePlaceholdersTest : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(ReplacePlaceholdersTest, PutsBothArgumentsInPlace)
{
    EXPECT_EQ(ReplacePlaceholders(GetParam().pattern, L"3", L"1023"), GetParam().expected);
}

// A placeholder may repeat or come out of order, while a lone percent sign and an unknown number
// such as %3 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacePlaceholdersTest,
    testing::Values(PlaceholderCase{L"between %1 and %2.", L"between 3 and 1023."},
                    PlaceholderCase{L"%2 down to %1", L"1023 down to 3"},
                    PlaceholderCase{L"%1%1", L"33"},
                    PlaceholderCase{L"100% sure, %3", L"100% sure, %3"},
                    PlaceholderCase{L"ends with %", L"ends with %"}, PlaceholderCase{L"", L""},
                    PlaceholderCase{L"値は %1 から %2 までの整数",
                                    L"値は 3 から 1023 までの整数"}));

struct FileTitleCase {
    const wchar_t* path;
    const wchar_t* expected;
};

void PrintTo(const FileTitleCase& c, std::ostream* os)
{
    *os << Shown(c.path);
}

class FileTitleTest : public testing::TestWithParam<FileTitleCase> {};

TEST_P(FileTitleTest, DropsDirectoryAndLastExtension)
{
    EXPECT_EQ(FileTitle(GetParam().path), GetParam().expected);
}

// The dot in my.dir belongs to the directory and must not count as an extension. A drive colon
// ends the directory part just as either slash does.
INSTANTIATE_TEST_SUITE_P(Cases, FileTitleTest,
                         testing::Values(FileTitleCase{L"C:\\Tools\\Pxtape.exe", L"Pxtape"},
                                         FileTitleCase{L"C:\\Tools\\ruler.old.exe", L"ruler.old"},
                                         FileTitleCase{L"C:\\Tools\\ruler", L"ruler"},
                                         FileTitleCase{L"C:\\my.dir\\ruler", L"ruler"},
                                         FileTitleCase{L"C:ruler.exe", L"ruler"},
                                         FileTitleCase{L"/opt/tools/ruler.exe", L"ruler"},
                                         FileTitleCase{L"ruler.exe", L"ruler"},
                                         FileTitleCase{L"", L""},
                                         FileTitleCase{L"C:\\ツール\\ものさし.exe", L"ものさし"}));

}  // namespace
