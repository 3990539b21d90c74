/*
 * Checks the conversions between numbers and text, the filling of message placeholders, the
 * cutting of text to a byte limit and the title taken from a path. Most cases are rows of a table:
 * a fixture gets one row at a time through GetParam(), and the test body compares the function's
 * result with the row's expected value. A parse that rejects its input is expected as an empty
 * optional, so 0 and "not a number" stay apart. The PrintTo overloads sit in the same unnamed
 * namespace as their rows, where argument-dependent lookup finds them for GoogleTest's messages.
 */
#include "framework/text_rules.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Integers

struct IntCase {
    const char* text;
    std::optional<int32_t> expected;
};

// The quotes show where the text begins and ends, which matters for rows made of spaces or ending
// in a line break.
void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, ReadsSignedDecimalOrRejects)
{
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Whitespace is allowed around the number but not inside it, and at most one sign: "  \t12" is 12,
// while "1 2", "- 3" and "+-3" are rejected. Both 32-bit limits are read exactly and their next
// neighbours rejected, so overflow neither wraps nor clamps: 2147483648 gives no value, not
// INT32_MIN or INT32_MAX. Trailing characters spoil the whole text, so "12abc" is not 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntTest,
    testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-17", -17}, IntCase{"+5", 5},
                    IntCase{"  \t12", 12}, IntCase{"12  \r\n", 12}, IntCase{"007", 7},
                    IntCase{"2147483647", INT32_MAX}, IntCase{"-2147483648", INT32_MIN},
                    IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                    IntCase{"99999999999999999999", std::nullopt}, IntCase{"", std::nullopt},
                    IntCase{"   ", std::nullopt}, IntCase{"-", std::nullopt},
                    IntCase{"+-3", std::nullopt}, IntCase{"- 3", std::nullopt},
                    IntCase{"12abc", std::nullopt}, IntCase{"1 2", std::nullopt},
                    IntCase{"3.0", std::nullopt}, IntCase{"0x10", std::nullopt},
                    IntCase{"abc", std::nullopt}));

struct FormatIntCase {
    int32_t value;
    const char* expected;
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
    // A view built from c_str() measures up to the terminating null, so this fails when the
    // terminator is not right behind the last digit, which view() alone would not show.
    EXPECT_EQ(std::string_view(text.c_str()), GetParam().expected);
}

// INT32_MIN has no positive counterpart in 32 bits: a writer that negates the value before taking
// its digits would overflow on that row.
INSTANTIATE_TEST_SUITE_P(Cases, FormatIntTest,
                         testing::Values(FormatIntCase{0, "0"}, FormatIntCase{-25, "-25"},
                                         FormatIntCase{1234567, "1234567"},
                                         FormatIntCase{INT32_MAX, "2147483647"},
                                         FormatIntCase{INT32_MIN, "-2147483648"}));

// ---------------------------------------------------------------------------
// Floating-point numbers

struct FormatDoubleCase {
    double value;
    const char* expected;
};

// The stream's default precision is six digits, so a message shows 2.5399999618530273 as 2.54.
void PrintTo(const FormatDoubleCase& c, std::ostream* os)
{
    *os << c.value;
}

class FormatDoubleTest : public testing::TestWithParam<FormatDoubleCase> {};

TEST_P(FormatDoubleTest, WritesFifteenSignificantDigits)
{
    const NumberText text = FormatDouble(GetParam().value);
    EXPECT_EQ(text.view(), GetParam().expected);
    EXPECT_EQ(std::string_view(text.c_str()), GetParam().expected);
}

// Takes the C library as a second opinion on the same rows: a mistyped expected text makes the
// other test fail while this one passes.
TEST_P(FormatDoubleTest, AgreesWithPrintf)
{
    // The longest text "%.15g" can give has 22 characters, as in -1.79769313486232e+308, so it
    // fits with its terminator.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", GetParam().value);
    EXPECT_EQ(FormatDouble(GetParam().value).view(), expected);
}

// The notation follows the decimal exponent: from -4 to 14 the number is written out, beyond that
// it gets an exponent. So 0.0001 stays as it is and 0.00001 becomes 1e-05; 123456789012345 has
// exponent 14, and 1e15 just passes the limit. Trailing zeros are dropped, so 5.0 gives "5". The
// largest double is rounded up in its fifteenth digit, which yields a text slightly above that
// double.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDoubleTest,
    testing::Values(FormatDoubleCase{0.0, "0"}, FormatDoubleCase{5.0, "5"},
                    FormatDoubleCase{2.5, "2.5"}, FormatDoubleCase{-1.5, "-1.5"},
                    FormatDoubleCase{1.0 / 3.0, "0.333333333333333"},
                    FormatDoubleCase{2.5399999618530273, "2.53999996185303"},
                    FormatDoubleCase{0.0001, "0.0001"}, FormatDoubleCase{0.00001, "1e-05"},
                    FormatDoubleCase{123456789012345.0, "123456789012345"},
                    FormatDoubleCase{1e15, "1e+15"},
                    FormatDoubleCase{-1.7976931348623157e308, "-1.79769313486232e+308"},
                    FormatDoubleCase{4.9406564584124654e-324, "4.94065645841247e-324"}));

struct DoubleCase {
    const char* text;
    std::optional<double> expected;
};

void PrintTo(const DoubleCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(ParseDoubleTest, ReadsDecimalNumberOrRejects)
{
    // Compares with == and no tolerance: the parser must arrive at the very double the compiler
    // makes of the literal, so "1.5E-2" has to equal 0.015 exactly.
    EXPECT_EQ(ParseDouble(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Digits on one side of the point are enough, so ".5" and "5." are read while "." is rejected. A
// result must be finite: "1e999" gives no value instead of infinity, and "1.79769313486232e+308",
// the text expected from FormatDouble for the largest double, is rejected because it lies above
// that double. "inf", "nan" and "0x10", which strtod would accept, are rejected too, and a comma
// is no decimal point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDoubleTest,
    testing::Values(DoubleCase{"0", 0.0}, DoubleCase{"2.54", 2.54}, DoubleCase{"-3", -3.0},
                    DoubleCase{"+0.5", 0.5}, DoubleCase{".5", 0.5}, DoubleCase{"5.", 5.0},
                    DoubleCase{"1e3", 1000.0}, DoubleCase{"1.5E-2", 0.015},
                    DoubleCase{"  7.25\t ", 7.25},
                    DoubleCase{"0.333333333333333", 0.333333333333333},
                    DoubleCase{"1.79769313486232e+308", std::nullopt},
                    DoubleCase{"1e999", std::nullopt}, DoubleCase{"-1e999", std::nullopt},
                    DoubleCase{"", std::nullopt}, DoubleCase{"  ", std::nullopt},
                    DoubleCase{".", std::nullopt}, DoubleCase{"-", std::nullopt},
                    DoubleCase{"+-1", std::nullopt}, DoubleCase{"1e", std::nullopt},
                    DoubleCase{"12.5cm", std::nullopt}, DoubleCase{"1,5", std::nullopt},
                    DoubleCase{"inf", std::nullopt}, DoubleCase{"-infinity", std::nullopt},
                    DoubleCase{"nan", std::nullopt}, DoubleCase{"0x10", std::nullopt},
                    DoubleCase{"abc", std::nullopt}));

TEST(ParseDoubleTest, ReadsBackEveryShownText)
{
    for (const double value : {0.1, 1.0 / 7.0, 12345.678901234, -2.5e-7, 6.02214076e23}) {
        const NumberText text = FormatDouble(value);
        const std::optional<double> read = ParseDouble(text.view());
        // Has to be an ASSERT: it leaves the test on an empty result, before *read would
        // dereference an optional without a value.
        ASSERT_TRUE(read.has_value()) << text.c_str();
        EXPECT_EQ(FormatDouble(*read).view(), text.view());
    }
}

// ---------------------------------------------------------------------------
// Messages, tooltips and names

struct PlaceholderCase {
    const char* pattern;
    const char* expected;
};

void PrintTo(const PlaceholderCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << '"';
}

class ReplacePlaceholdersTest : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(ReplacePlaceholdersTest, PutsBothArgumentsInPlace)
{
    EXPECT_EQ(ReplacePlaceholders(GetParam().pattern, "3", "1023"), GetParam().expected);
}

// The digit after % picks the argument, whatever its position, so %2 may come first and "%1%1"
// gives "33". In these rows a % without a 1 or 2 behind it stays as it is; in "ends with %" there
// is no next character to look at.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacePlaceholdersTest,
    testing::Values(PlaceholderCase{"between %1 and %2.", "between 3 and 1023."},
                    PlaceholderCase{"%2 down to %1", "1023 down to 3"},
                    PlaceholderCase{"%1%1", "33"},
                    PlaceholderCase{"100% sure, %3", "100% sure, %3"},
                    PlaceholderCase{"ends with %", "ends with %"}, PlaceholderCase{"", ""}));

// Tells whether a byte opens a two-byte Shift-JIS character; 0xA0 to 0xDF, between the two ranges,
// do not. Passing the rule in keeps the results independent of the code page of the machine
// running the test. The parameter is unsigned because such bytes would be negative in a signed
// char and miss both ranges.
bool IsShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

struct FittingCase {
    std::string_view text;
    size_t maxBytes;
    size_t expected;
};

void PrintTo(const FittingCase& c, std::ostream* os)
{
    *os << c.text.size() << " bytes into " << c.maxBytes;
}

class FittingLengthTest : public testing::TestWithParam<FittingCase> {};

// The last byte alone cannot settle the cut: 0xFC ends the four-byte row as a trail byte, though
// its value lies in the lead range. With a limit of 3, the first pair fits and the result is 2, as
// 0x90 would lose its partner; with a limit of 1 nothing fits. A lone lead byte at the end of the
// text, as in "ab\x92", still counts and gives 3.
TEST_P(FittingLengthTest, NeverSplitsADoubleByteCharacter)
{
    EXPECT_EQ(FittingLength(GetParam().text, GetParam().maxBytes, IsShiftJisLeadByte),
              GetParam().expected);
}

// "\x92\xBC\x90\xFC" is two double-byte characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittingLengthTest,
    testing::Values(FittingCase{"Draw Line", 79, 9}, FittingCase{"Draw Line", 4, 4},
                    FittingCase{"", 79, 0}, FittingCase{"\x92\xBC\x90\xFC", 79, 4},
                    FittingCase{"\x92\xBC\x90\xFC", 3, 2}, FittingCase{"\x92\xBC\x90\xFC", 1, 0},
                    FittingCase{"a\x92\xBC", 2, 1}, FittingCase{"ab\x92", 79, 3}));

struct FileTitleCase {
    const char* path;
    const char* expected;
};

void PrintTo(const FileTitleCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class FileTitleTest : public testing::TestWithParam<FileTitleCase> {};

TEST_P(FileTitleTest, DropsDirectoryAndLastExtension)
{
    EXPECT_EQ(FileTitle(GetParam().path), GetParam().expected);
}

// The directory ends at the last backslash, slash or colon, so "C:ruler.exe" gives "ruler" too. A
// dot counts only behind it: in "C:\my.dir\ruler" the only dot belongs to the directory, and
// cutting there would lose the name. Of several extensions just the last is dropped, hence
// "ruler.old".
INSTANTIATE_TEST_SUITE_P(Cases, FileTitleTest,
                         testing::Values(FileTitleCase{"C:\\Tools\\Pxtape.exe", "Pxtape"},
                                         FileTitleCase{"C:\\Tools\\ruler.old.exe", "ruler.old"},
                                         FileTitleCase{"C:\\Tools\\ruler", "ruler"},
                                         FileTitleCase{"C:\\my.dir\\ruler", "ruler"},
                                         FileTitleCase{"C:ruler.exe", "ruler"},
                                         FileTitleCase{"/opt/tools/ruler.exe", "ruler"},
                                         FileTitleCase{"ruler.exe", "ruler"},
                                         FileTitleCase{"", ""}));

}  // namespace
