/*
 * Table-driven checks of formatValue: each case gives a format picture, a Value and the exact text
 * expected, with comma decimals and point thousands in the output, sections for negative and zero
 * values, quoted literals, date pictures, the unformatted fallbacks for numbers, dates and text,
 * and nulls printing as empty. A second test pins the day-number conversion used for dates: its
 * zero point, a fractional half day, and a round trip through QDateTime to the second.
 */
#include <gtest/gtest.h>

#include "display_format.h"

using vrep::Value;

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    Value value;
    const char* expected;
};

double day(int y, int m, int d, int hh = 0, int mm = 0)
{
    // Turns a calendar date and time into the day number that Value::date takes, so cases read as
    // dates.
    return vrep::toDays(QDateTime(QDate(y, m, d), QTime(hh, mm)));
}

class DisplayFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormat, PrintsAsExpected)
{
    const FormatCase& c = GetParam();
    // Both sides are compared as std::string so a failure prints both texts.
    EXPECT_EQ(vrep::formatValue(QString::fromUtf8(c.format), c.value).toStdString(),
              std::string(c.expected));
}

// Each name becomes the test's suffix through the naming lambda below, so names must be unique and
// use only letters, digits or underscores.
const FormatCase kCases[] = {
    {"Thousands", ",0.00", Value::number(1234.5), "1.234,50"},
    {"Millions", ",0.00", Value::number(1234567.891), "1.234.567,89"},
    {"SmallValue", ",0.00", Value::number(0.5), "0,50"},
    {"Zero", ",0.00", Value::number(0), "0,00"},
    {"NegativeOneSection", ",0.00", Value::number(-1234.5), "-1.234,50"},
    // Rounded on the decimal digits a person sees, not on the binary fraction.
    {"RoundsHalfUp", ",0.00", Value::number(1.005), "1,01"},
    {"RoundsCarry", ",0.00", Value::number(999.999), "1.000,00"},
    // A negative amount that rounds to zero prints as zero, never "-0,00".
    {"NoNegativeZero", ",0.00", Value::number(-0.001), "0,00"},
    {"NegativeSection", "#,0.00;-#,0.00", Value::number(-1234.5), "-1.234,50"},
    {"PositiveWithNegativeSection", "#,0.00;-#,0.00", Value::number(98765.4), "98.765,40"},
    {"NegativeSectionInParentheses", "#,0.00;(#,0.00)", Value::number(-3), "(3,00)"},
    {"ZeroSection", "#,0.00;-#,0.00;\"zero\"", Value::number(0), "zero"},
    {"NoThousands", "0.00", Value::number(1234.5), "1234,50"},
    {"OptionalDecimals", "0.##", Value::number(2.5), "2,5"},
    {"IntegerPicture", "#,0", Value::number(1234567), "1.234.567"},
    {"LiteralPrefix", "\"R$ \",0.00", Value::number(10), "R$ 10,00"},
    {"DateFormat", "dd/mm/yyyy", Value::date(day(2024, 2, 9)), "09/02/2024"},
    {"DateTimeFormat", "dd/mm/yyyy hh:mm", Value::date(day(2024, 2, 9, 7, 5)),
     "09/02/2024 07:05"},
    {"DateFromNumber", "dd/mm/yyyy", Value::number(day(1999, 12, 31)), "31/12/1999"},
    {"DateNoFormat", "", Value::date(day(2024, 2, 9)), "09/02/2024"},
    {"DateTimeNoFormat", "", Value::date(day(2024, 2, 9, 13, 30)), "09/02/2024 13:30:00"},
    {"PlainInteger", "", Value::number(42), "42"},
    {"PlainFraction", "", Value::number(1234.5), "1234,5"},
    {"PlainNegative", "", Value::number(-0.25), "-0,25"},
    {"TextNoFormat", "", Value::text("ABC Ltda"), "ABC Ltda"},
    {"NumericTextFormatted", ",0.00", Value::text("1234,5"), "1.234,50"},
    {"NonNumericTextKept", ",0.00", Value::text("n/d"), "n/d"},
    {"NullIsEmpty", ",0.00", Value(), ""},
    {"NullDateIsEmpty", "dd/mm/yyyy", Value(), ""},
};

INSTANTIATE_TEST_SUITE_P(Table, DisplayFormat, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayFormatDays, RoundTripsThroughQDateTime)
{
    // A time with seconds must come back unchanged through toDays and fromDays.
    const QDateTime dt(QDate(2023, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(vrep::fromDays(vrep::toDays(dt)), dt);
    EXPECT_DOUBLE_EQ(vrep::toDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 1900-01-01 is two days after the zero point 1899-12-30, and noon adds 0.5, giving 2.5.
    EXPECT_DOUBLE_EQ(vrep::toDays(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
}

}  // namespace
