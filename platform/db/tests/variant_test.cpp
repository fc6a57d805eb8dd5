// Variant text conversions, number texts in the application's format and date arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "db/date_time.h"
#include "db/engine_error.h"
#include "db/variant.h"

using namespace vdb;

namespace {

// One case of Variant-to-text conversion: the case name, the value, and the text toString must
// give.
struct ToStringCase {
    const char* name;
    Variant value;
    const char* expected;
};
// gtest prints a failing case by its name only.
void PrintTo(const ToStringCase& c, std::ostream* os) { *os << c.name; }

class VariantToString : public ::testing::TestWithParam<ToStringCase> {};

TEST_P(VariantToString, UsesApplicationFormat)
{
    // toString formats in the application's format: decimal comma, no thousand separator.
    EXPECT_EQ(GetParam().value.toString(), GetParam().expected);
}

// 123456789012345 has exactly 15 digits and is still shown plainly; 1e20 switches to an E form,
// and 0.00001 does too while 0.0001 stays plain; 0.1f widened to double is 0.100000001490116...,
// so "0,1" shows a Single is not printed with the 15 digits a Double gets; Currency rounds to four
// decimals, so 3.14159 gives 3,1416.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantToString,
    ::testing::Values(
        ToStringCase{"DecimalComma", Variant::fromDouble(1234.5), "1234,5"},
        // 0.1 + 0.2 is 0.30000000000000004: only 15 significant digits are shown
        ToStringCase{"FifteenDigits", Variant::fromDouble(0.1 + 0.2), "0,3"},
        ToStringCase{"Third", Variant::fromDouble(1.0 / 3.0), "0,333333333333333"},
        ToStringCase{"NoThousandSeparator", Variant::fromDouble(123456789012345.0),
                     "123456789012345"},
        ToStringCase{"LargeIsScientific", Variant::fromDouble(1e20), "1E20"},
        ToStringCase{"TinyIsScientific", Variant::fromDouble(0.00001), "1E-5"},
        ToStringCase{"SmallStaysPlain", Variant::fromDouble(0.0001), "0,0001"},
        ToStringCase{"NegativeZero", Variant::fromDouble(-0.0), "0"},
        ToStringCase{"Negative", Variant::fromDouble(-2.25), "-2,25"},
        ToStringCase{"Single", Variant::fromSingle(0.1f), "0,1"},
        ToStringCase{"CurrencyFourDecimals", Variant::fromCurrency(3.14159), "3,1416"},
        ToStringCase{"Integer", Variant::fromInt32(-7), "-7"},
        ToStringCase{"Int64", Variant::fromInt64(9007199254740993LL), "9007199254740993"},
        ToStringCase{"LongWord", Variant::fromLongWord(4294967295u), "4294967295"},
        ToStringCase{"BooleanTrue", Variant::fromBool(true), "True"},
        ToStringCase{"BooleanFalse", Variant::fromBool(false), "False"},
        ToStringCase{"DateAtMidnight", Variant::fromDate(encodeDate(2024, 1, 5)), "05/01/2024"},
        ToStringCase{"DateWithTime", Variant::fromDate(encodeDateTime(2024, 1, 5, 13, 4, 5)),
                     "05/01/2024 13:04:05"},
        ToStringCase{"Null", Variant::null(), ""},
        ToStringCase{"Empty", Variant(), ""},
        ToStringCase{"Text", Variant::fromString("Ação"), "Ação"}),
    [](const auto& info) { return std::string(info.param.name); });

// formatSettings is shared state, so the saved separator is put back before the test ends.
TEST(VariantFormat, DecimalSeparatorFollowsSettings)
{
    const char saved = formatSettings().decimalSeparator;
    formatSettings().decimalSeparator = '.';
    EXPECT_EQ(Variant::fromDouble(1.5).toString(), "1.5");
    // With '.' as the separator, text in that form parses too.
    EXPECT_DOUBLE_EQ(Variant::fromString("2.5").toDouble(), 2.5);
    formatSettings().decimalSeparator = saved;
    // Once the saved value is restored, output goes back to the decimal comma.
    EXPECT_EQ(Variant::fromDouble(1.5).toString(), "1,5");
}

struct FromTextCase {
    const char* name;
    const char* text;
    bool valid;
    double expected;
};
void PrintTo(const FromTextCase& c, std::ostream* os) { *os << c.name; }

class TextToNumber : public ::testing::TestWithParam<FromTextCase> {};

TEST_P(TextToNumber, ParsesOrRejects)
{
    const auto& c = GetParam();
    // Starts at -1 so that a parse which never writes out cannot match the expected value by
    // chance.
    double out = -1;
    EXPECT_EQ(tryStrToFloat(c.text, out), c.valid);
    if (c.valid) {
        EXPECT_DOUBLE_EQ(out, c.expected);
        EXPECT_DOUBLE_EQ(Variant::fromString(c.text).toDouble(), c.expected);
    } else {
        EXPECT_THROW(Variant::fromString(c.text).toDouble(), EngineError);
    }
}

// Both a comma and a point are accepted as the decimal mark; surrounding spaces are trimmed;
// "1,2,3", a lone sign, a trailing letter and an exponent with no digits are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToNumber,
    ::testing::Values(FromTextCase{"Comma", "1,5", true, 1.5},
                      FromTextCase{"Point", "1.5", true, 1.5},
                      FromTextCase{"Spaces", "  -3 ", true, -3},
                      FromTextCase{"Exponent", "1E3", true, 1000},
                      FromTextCase{"NegativeExponent", "25e-1", true, 2.5},
                      FromTextCase{"Empty", "", false, 0},
                      FromTextCase{"Word", "abc", false, 0},
                      FromTextCase{"TrailingGarbage", "12x", false, 0},
                      FromTextCase{"TwoSeparators", "1,2,3", false, 0},
                      FromTextCase{"SignOnly", "-", false, 0},
                      FromTextCase{"ExponentWithoutDigits", "1e", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantConversion, NullRefusesNumbersButEmptyIsZero)
{
    // A lookup that found no row returns null; reading it as a number must fail.
    EXPECT_THROW(Variant::null().toDouble(), EngineError);
    EXPECT_THROW(Variant::null().toInt64(), EngineError);
    EXPECT_THROW(Variant::null().toDateTime(), EngineError);
    // An empty Variant, unlike null, reads as zero.
    EXPECT_DOUBLE_EQ(Variant().toDouble(), 0.0);
    EXPECT_EQ(Variant().toInt64(), 0);
}

TEST(VariantConversion, IntegersRoundHalfToEvenAndCheckRange)
{
    // 2.5 rounds down to 2 and 3.5 up to 4: each halfway case goes to the even neighbour.
    EXPECT_EQ(Variant::fromDouble(2.5).toInt64(), 2);
    EXPECT_EQ(Variant::fromDouble(3.5).toInt64(), 4);
    EXPECT_EQ(Variant::fromDouble(-1.4).toInt32(), -1);
    EXPECT_EQ(Variant::fromString("12").toInt32(), 12);
    // Text is parsed first and then rounded: "2,6" is 2.6, which gives 3.
    EXPECT_EQ(Variant::fromString("2,6").toInt32(), 3);
    // 2^40 does not fit in 32 bits and 1e300 does not fit in 64, so both conversions throw instead
    // of wrapping.
    EXPECT_THROW(Variant::fromInt64(int64_t(1) << 40).toInt32(), EngineError);
    EXPECT_THROW(Variant::fromDouble(1e300).toInt64(), EngineError);
}

TEST(VariantConversion, DatesFromTextAndKinds)
{
    EXPECT_DOUBLE_EQ(Variant::fromString("29/02/2024").toDateTime(), encodeDate(2024, 2, 29));
    // Date text is checked against the calendar, so 30 February is refused.
    EXPECT_THROW(Variant::fromString("30/02/2024").toDateTime(), EngineError);
    Variant d = Variant::fromDate(45351.5);
    EXPECT_EQ(d.type(), VarType::Date);
    // A Date holds a number but is not treated as numeric.
    EXPECT_FALSE(d.isNumeric());
    EXPECT_TRUE(Variant::fromCurrency(1).isNumeric());
    EXPECT_TRUE(Variant::fromString("x").isText());
    EXPECT_TRUE(Variant::fromAnsiString("x").isText());
    // fromAnsiString yields a Variant of the String kind, the same as fromString.
    EXPECT_EQ(Variant::fromAnsiString("x").type(), VarType::String);
}

TEST(VariantConversion, EqualityComparesValuesOfLikeKinds)
{
    EXPECT_EQ(Variant::fromInt32(3), Variant::fromInt64(3));
    // Integer and floating kinds compare by numeric value, while text never equals a number.
    EXPECT_EQ(Variant::fromInt32(3), Variant::fromDouble(3.0));
    EXPECT_FALSE(Variant::fromInt32(3) == Variant::fromString("3"));
    // Null and empty are distinct values, but null equals null.
    EXPECT_FALSE(Variant::null() == Variant());
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_FALSE(Variant::fromDate(3) == Variant::fromDouble(3));
    // -1 has the same 32-bit pattern as 4294967295, but the values differ, so they are not equal.
    EXPECT_FALSE(Variant::fromInt64(-1) == Variant::fromLongWord(4294967295u));
}

// ---------------------------------------------------------------------------------------
// Dates: days from 1899-12-30, the time of day as the fraction.

struct DateCase {
    const char* name;
    int y, m, d;
    // The day number expected for y/m/d: days counted from 30 December 1899.
    double serial;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateSerial : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateSerial, EncodesAndDecodes)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(encodeDate(c.y, c.m, c.d), c.serial);
    int y, m, d;
    // Decoding the serial must give back the same year, month and day.
    decodeDate(c.serial, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
}

// 1900-01-01 is day 2; adding January's 31 days and February's 28 gives day 61 for 1 March 1900.
INSTANTIATE_TEST_SUITE_P(
    Table, DateSerial,
    ::testing::Values(DateCase{"Origin", 1899, 12, 30, 0}, DateCase{"DayBefore", 1899, 12, 29, -1},
                      DateCase{"Year1900", 1900, 1, 1, 2},
                      // 1900 was no leap year: 1 March 1900 follows 28 February
                      DateCase{"March1900", 1900, 3, 1, 61},
                      DateCase{"Y2K", 2000, 1, 1, 36526}, DateCase{"LeapDay", 2024, 2, 29, 45351},
                      DateCase{"EndOfYear", 2023, 12, 31, 45291}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    bool valid;
    // The empty string in the invalid cases is never compared, since the test only formats a value
    // that parsed.
    const char* formatted;  // formatDateTimeShort of the result
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class DateParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateParse, ReadsDayMonthYear)
{
    const auto& c = GetParam();
    // parseDate returns an empty optional for any text it cannot read.
    auto v = parseDate(c.text);
    ASSERT_EQ(v.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(formatDateTimeShort(*v), c.formatted);
    }
}

// Only day/month/year with a four-digit year is accepted; single-digit day and month are fine,
// seconds are optional, a time of midnight is shown without a time part, and hour 24 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DateParse,
    ::testing::Values(ParseCase{"Plain", "05/01/2024", true, "05/01/2024"},
                      ParseCase{"SingleDigits", "5/1/2024", true, "05/01/2024"},
                      ParseCase{"WithMinutes", "05/01/2024 13:04", true, "05/01/2024 13:04:00"},
                      ParseCase{"WithSeconds", "05/01/2024 13:04:05", true,
                                "05/01/2024 13:04:05"},
                      ParseCase{"Midnight", "05/01/2024 00:00:00", true, "05/01/2024"},
                      ParseCase{"ImpossibleDay", "30/02/2024", false, ""},
                      ParseCase{"NotLeap", "29/02/2023", false, ""},
                      ParseCase{"IsoOrder", "2024-01-05", false, ""},
                      ParseCase{"TwoDigitYear", "05/01/24", false, ""},
                      ParseCase{"BadHour", "05/01/2024 24:00", false, ""},
                      ParseCase{"Trailing", "05/01/2024x", false, ""},
                      ParseCase{"Empty", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTime, TimeIsTheFractionAndRoundsToTheMillisecond)
{
    // 18 hours is 18/24 = 0.75 of a day, so the fraction is exactly 0.75.
    double t = encodeDateTime(2024, 1, 5, 18, 0, 0);
    EXPECT_DOUBLE_EQ(t - std::trunc(t), 0.75);
    int y, mo, d, h, mi, s;
    decodeDateTime(encodeDateTime(2024, 1, 5, 13, 4, 5), y, mo, d, h, mi, s);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2024, 1, 5, 13, 4, 5}));
    // Less than half a millisecond before midnight is the next day.
    EXPECT_EQ(formatDateTimeShort(encodeDateTime(2024, 1, 5, 23, 59, 59.9998)), "06/01/2024");
    EXPECT_EQ(formatDateTime(encodeDate(2024, 1, 5)), "05/01/2024 00:00:00");
    EXPECT_THROW(encodeDate(2023, 2, 29), EngineError);
    // Hour 24 is out of range for encodeDateTime, just as 29 February is for a year that is not a
    // leap year.
    EXPECT_THROW(encodeDateTime(2023, 2, 1, 24, 0, 0), EngineError);
    const double day = today();
    const double now = nowLocal();
    EXPECT_EQ(day, std::trunc(day));
    EXPECT_LE(day, now);
    // today is a whole day and nowLocal comes at least as late; the margin just above 1 allows for
    // midnight passing between the two calls.
    EXPECT_LT(now - day, 1.0001);
}

}  // namespace
