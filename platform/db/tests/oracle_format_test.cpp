// Oracle number and date texts, and the calendar arithmetic behind the date functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oracle_format.h"

namespace {

using namespace vdb::ora;

// The first character is the decimal mark and the second the group mark, as the outputs show:
// kBrazil writes 1.234,50 and kUs writes 1,234.50.
const NumericChars kBrazil{',', '.'};
const NumericChars kUs{'.', ','};

struct NumberFormatCase {
    const char* name;
    double value;
    const char* format;
    bool brazil;
    const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberFormatCase> {};

TEST_P(NumberFormat, FormatsAsOracle)
{
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.format, c.brazil ? kBrazil : kUs), c.expected);
}

// Without FM a fixed-width result keeps one leading place for the sign. "09" turns 5 into " 05"
// and -5 into "-05", and "990.00" turns 0.5 into "   0.50", seven characters. Rounding works on
// the decimal value: 2.675 gives 2.68 even though the double lies just below it. A group mark with
// no digit to its left becomes a blank. A value too wide for the model fills the model's width
// plus one with '#'.
const NumberFormatCase kNumberFormats[] = {
    {"LeadingZeroWithSignBlank", 5, "09", true, " 05"},
    {"NegativeLeadingZero", -5, "09", true, "-05"},
    {"FillModeGroupsAndDecimals", 1234.5, "FM999G990D00", true, "1.234,50"},
    {"FillModeGroupsUs", 1234.5, "FM999G990D00", false, "1,234.50"},
    {"FillModeSmall", 0.5, "FM999G990D00", true, "0,50"},
    {"FillModeNegative", -1234567.891, "FM999G999G990D00", true, "-1.234.567,89"},
    {"FixedWidthPadded", 0.5, "990.00", true, "   0.50"},
    {"FixedWidthNegative", -12.345, "990.00", true, " -12.35"},
    {"LiteralCommaGroup", 1234567, "9,999,999", true, " 1,234,567"},
    {"GroupBlankWhenNoDigitLeft", 12, "9G999", true, "    12"},
    {"NoLeadingZeroWithNines", 0.25, "99.99", true, "   .25"},
    {"ZeroWithNinesOnly", 0, "999", true, "   0"},
    {"RoundsHalfAwayFromZero", 2.675, "9.99", true, " 2.68"},
    {"RoundsNegativeHalfAway", -2.5, "9", true, "-3"},
    {"OverflowIsHashes", 1234, "99", true, "###"},
    {"FillModeDropsTrailingNineZeros", 1.5, "FM999.99", true, "1.5"},
    {"FillModeKeepsZeroPlaces", 1.5, "FM999.00", true, "1.50"},
    {"TrailingMinus", -7, "99MI", true, " 7-"},
    {"LeadingSign", 7, "S99", true, " +7"},
    {"AngleBracketsForNegative", -7, "99PR", true, " <7>"},
    {"BlankZero", 0, "B999", true, "    "},
    {"Dollar", 3.5, "$90.00", true, "  $3.50"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberFormat, ::testing::ValuesIn(kNumberFormats),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(NumberFormatErrors, UnknownElementIsInvalidModel)
{
    // An element the model does not know, or a second decimal point, makes the model invalid and
    // throws OraFailure.
    EXPECT_THROW(formatNumber(1, "99X", kBrazil), OraFailure);
    EXPECT_THROW(formatNumber(1, "9.9.9", kBrazil), OraFailure);
}

struct NumberTextCase {
    const char* name;
    double value;
    const char* brazil;
};

class NumberText : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberText, WritesOracleDefaultText)
{
    // The default text is the shortest decimal form, with no leading zero and no exponent. Binary
    // noise is removed, so 0.1 + 0.2 prints ",3" and 1e20 prints all 21 digits.
    EXPECT_EQ(numberToText(GetParam().value, kBrazil), GetParam().brazil);
}

const NumberTextCase kNumberTexts[] = {
    {"Integer", 10, "10"},
    {"Fraction", 1.5, "1,5"},
    {"NoLeadingZero", 0.5, ",5"},
    {"NegativeFraction", -0.25, "-,25"},
    {"BinaryNoiseRemoved", 0.1 + 0.2, ",3"},
    {"Large", 1e20, "100000000000000000000"},
    {"Zero", 0, "0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberText, ::testing::ValuesIn(kNumberTexts),
                         [](const auto& i) { return std::string(i.param.name); });

struct ParseNumberCase {
    const char* name;
    const char* text;
    double value;  // NaN: ORA-01722
};

class ParseNumber : public ::testing::TestWithParam<ParseNumberCase> {};

TEST_P(ParseNumber, ReadsOrRejects)
{
    const auto& c = GetParam();
    // A NaN in the table marks a text that must be rejected with ORA-01722. NaN never compares
    // equal, so it cannot be the expected value of a normal check.
    if (std::isnan(c.value)) {
        try {
            parseNumber(c.text, kBrazil);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const OraFailure& e) {
            EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
        }
    } else {
        EXPECT_DOUBLE_EQ(parseNumber(c.text, kBrazil), c.value);
    }
}

// With kBrazil both ',' and '.' are read as the decimal mark, but a text holding both is rejected,
// so no group marks are read. Blanks around the number are trimmed, while text made only of blanks
// is invalid.
const ParseNumberCase kParseNumbers[] = {
    {"Integer", "42", 42},
    {"Blanks", "  42 ", 42},
    {"DecimalComma", "10,50", 10.5},
    {"DecimalPoint", "10.50", 10.5},
    {"Signed", "-3", -3},
    {"Exponent", "1e3", 1000},
    {"Letters", "12a", NAN},
    {"Empty", "   ", NAN},
    {"TwoSeparators", "1.234,5", NAN},
    {"SignOnly", "-", NAN},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseNumber, ::testing::ValuesIn(kParseNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Decimal, RoundAndTruncOnTheDecimalValue)
{
    // roundDecimal rounds half away from zero on the decimal value, and a negative place count
    // rounds to the left of the point: 1234.5 at -2 gives 1200. truncDecimal cuts toward zero, so
    // -2.99 gives -2.
    EXPECT_DOUBLE_EQ(roundDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundDecimal(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(roundDecimal(1234.5, -2), 1200);
    EXPECT_DOUBLE_EQ(truncDecimal(-2.99, 0), -2);
    EXPECT_DOUBLE_EQ(truncDecimal(1.239, 2), 1.23);
    EXPECT_DOUBLE_EQ(truncDecimal(45000.99999999999, 0), 45001);  // binary noise of a midnight
}

// The day number of 5 March 2024 plus the fraction of the day for 14:07:09, which is 50829 /
// 86400, about 0.5883.
const double kDay = daysFromCivil(2024, 3, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0;

struct DateFormatCase {
    const char* name;
    const char* format;
    const char* expected;
};

class DateFormat : public ::testing::TestWithParam<DateFormatCase> {};

TEST_P(DateFormat, FormatsAsOracle) { EXPECT_EQ(formatDate(kDay, GetParam().format), GetParam().expected); }

// FM drops the leading zeros of DD and MM. HH is the 12-hour clock, so 14 gives 02 PM. Month and
// day names come out in Portuguese. D counts Sunday as 1, so this Tuesday is 3.
const DateFormatCase kDateFormats[] = {
    {"DayMonthYear", "DD/MM/YYYY", "05/03/2024"},
    {"HoursMinutes", "HH24:MI", "14:07"},
    {"HoursMinutesSeconds", "HH24:MI:SS", "14:07:09"},
    {"Year", "YYYY", "2024"},
    {"Month", "MM", "03"},
    {"Day", "DD", "05"},
    {"FillMode", "FMDD/MM/YYYY", "5/3/2024"},
    {"TwelveHours", "HH:MI AM", "02:07 PM"},
    {"MonthNameUpper", "DD MON YYYY", "05 MAR 2024"},
    {"MonthNameCapitalised", "FMMonth", "Março"},
    {"DayName", "FMDAY", "TERÇA-FEIRA"},
    {"QuotedText", "\"dia\" DD", "dia 05"},
    {"DayOfWeekSundayFirst", "D", "3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateFormat, ::testing::ValuesIn(kDateFormats),
                         [](const auto& i) { return std::string(i.param.name); });

struct ParseDateCase {
    const char* name;
    const char* text;
    const char* format;
    const char* expected;  // formatted DD/MM/YYYY HH24:MI:SS, or the error prefix
};

class ParseDate : public ::testing::TestWithParam<ParseDateCase> {};

TEST_P(ParseDate, ReadsOrRejects)
{
    const auto& c = GetParam();
    // now is 20 June 2024. A format without a year takes 2024, and the time-only Afternoon case
    // lands on 1 June, the first day of the current month.
    double now = daysFromCivil(2024, 6, 20);
    std::string got;
    try {
        got = formatDate(parseDate(c.text, c.format, now), "DD/MM/YYYY HH24:MI:SS");
    } catch (const OraFailure& e) {
        got = e.what();
    }
    // Only the length of the expected text is compared, so an error case can list just the ORA
    // code prefix.
    EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected);
}

// RR turns 99 into 1999 when the current year is 2024. Single digits are accepted, and '-' in the
// text matches '/' in the format. Each range or shape error has its own ORA code, and text left
// over after the format is used up gives ORA-01830.
const ParseDateCase kParseDates[] = {
    {"Date", "15/03/2024", "DD/MM/YYYY", "15/03/2024 00:00:00"},
    {"DateTime", "15/03/2024 10:30:15", "DD/MM/YYYY HH24:MI:SS", "15/03/2024 10:30:15"},
    {"TimeLeftOut", "15/03/2024", "DD/MM/YYYY HH24:MI:SS", "15/03/2024 00:00:00"},
    {"SingleDigits", "1/2/2024", "DD/MM/YYYY", "01/02/2024 00:00:00"},
    {"OtherPunctuation", "15-03-2024", "DD/MM/YYYY", "15/03/2024 00:00:00"},
    {"YearDefaultsToCurrent", "15/03", "DD/MM", "15/03/2024 00:00:00"},
    {"RrCentury", "15/03/99", "DD/MM/RR", "15/03/1999 00:00:00"},
    {"MonthName", "05-MAR-2024", "DD-MON-YYYY", "05/03/2024 00:00:00"},
    {"Afternoon", "02:30 PM", "HH:MI AM", "01/06/2024 14:30:00"},
    {"BadMonth", "15/13/2024", "DD/MM/YYYY", "ORA-01843: not a valid month"},
    {"BadDay", "32/01/2024", "DD/MM/YYYY", "ORA-01847"},
    {"NoFebruary30", "30/02/2024", "DD/MM/YYYY", "ORA-01839"},
    {"Letters", "ab/01/2024", "DD/MM/YYYY", "ORA-01858"},
    {"TrailingText", "15/03/2024 10:00", "DD/MM/YYYY", "ORA-01830"},
    {"BadHour", "15/03/2024 25:00", "DD/MM/YYYY HH24:MI", "ORA-01850"},
    {"BadMinute", "15/03/2024 10:60", "DD/MM/YYYY HH24:MI", "ORA-01851"},
    {"UnknownFormat", "15", "XX", "ORA-01821"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseDate, ::testing::ValuesIn(kParseDates),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Calendar, DayNumbersFrom1899)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is 2 and 1 January 2024 is 45292.
    EXPECT_EQ(daysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(daysFromCivil(1900, 1, 1), 2);
    EXPECT_EQ(daysFromCivil(2024, 1, 1), 45292);
    // The fraction .75 of a day is 18:00. That Monday has weekday 1, so weekday counts from Monday
    // here, while the format element D counts from Sunday.
    DateParts p = splitDate(45292.75);
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 18);
    EXPECT_EQ(p.weekday, 1);  // Monday
    // A value a hair below midnight is that midnight, not 23:59:59 of the day before.
    DateParts q = splitDate(45293 - 1e-10);
    EXPECT_EQ(q.day, 2);
    EXPECT_EQ(q.hour, 0);
}

TEST(Calendar, MonthArithmetic)
{
    // addMonths moves to the last day of the target month when the day does not exist there: 31
    // January plus one month is 29 February 2024, and 29 February plus 12 months is 28 February
    // 2025.
    double jan31 = daysFromCivil(2024, 1, 31);
    EXPECT_EQ(addMonths(jan31, 1), daysFromCivil(2024, 2, 29));
    EXPECT_EQ(addMonths(daysFromCivil(2024, 2, 29), 12), daysFromCivil(2025, 2, 28));
    EXPECT_EQ(addMonths(daysFromCivil(2024, 3, 15), -3), daysFromCivil(2023, 12, 15));
    EXPECT_EQ(lastDay(daysFromCivil(2023, 2, 10)), daysFromCivil(2023, 2, 28));
    // The result is whole when both dates are last days of their months or share the day of the
    // month. Otherwise the day difference is divided by 31: 20 March minus 5 March gives 15/31.
    EXPECT_DOUBLE_EQ(monthsBetween(daysFromCivil(2024, 3, 31), daysFromCivil(2024, 2, 29)), 1);
    EXPECT_DOUBLE_EQ(monthsBetween(daysFromCivil(2024, 3, 15), daysFromCivil(2024, 1, 15)), 2);
    EXPECT_NEAR(monthsBetween(daysFromCivil(2024, 3, 20), daysFromCivil(2024, 3, 5)), 15.0 / 31, 1e-12);
    // truncDate cuts to the first day of the month or year. roundDate by DD moves 14:07 on to the
    // next day because the time is past noon. An unknown unit throws.
    EXPECT_EQ(truncDate(kDay, "MM"), daysFromCivil(2024, 3, 1));
    EXPECT_EQ(truncDate(kDay, "YYYY"), daysFromCivil(2024, 1, 1));
    EXPECT_EQ(roundDate(kDay, "DD"), daysFromCivil(2024, 3, 6));
    EXPECT_THROW(truncDate(kDay, "XX"), OraFailure);
}

struct CaseMapCase {
    const char* name;
    const char* lower;
    const char* upper;
};

class CaseMap : public ::testing::TestWithParam<CaseMapCase> {};

TEST_P(CaseMap, UpperAndLowerAreInverse)
{
    // Each table pair must map both ways, which covers multibyte letters of several scripts
    // besides ASCII.
    EXPECT_EQ(upperUtf8(GetParam().lower), GetParam().upper);
    EXPECT_EQ(lowerUtf8(GetParam().upper), GetParam().lower);
}

const CaseMapCase kCaseMaps[] = {
    {"Ascii", "abc xyz", "ABC XYZ"},
    {"Portuguese", "ação são pão é à ô ü", "AÇÃO SÃO PÃO É À Ô Ü"},
    {"LatinExtended", "łódź čšž", "ŁÓDŹ ČŠŽ"},
    {"Greek", "αβγ", "ΑΒΓ"},
    {"Cyrillic", "жёлтый", "ЖЁЛТЫЙ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaseMap, ::testing::ValuesIn(kCaseMaps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CaseMapBytes, InvalidUtf8PassesThrough)
{
    // The invalid bytes, a lone 0xFF and a lead byte at the end, are copied unchanged while the
    // 'a' is still upper-cased. utf8Length counts each invalid byte as one, which gives 3.
    std::string bad = "a\xff\xc3";
    EXPECT_EQ(upperUtf8(bad), "A\xff\xc3");
    EXPECT_EQ(utf8Length(bad), 3u);
}

struct LikeCase {
    const char* name;
    const char* pattern;
    const char* text;
    bool match;
};

class Like : public ::testing::TestWithParam<LikeCase> {};

TEST_P(Like, MatchesCaseSensitively)
{
    // Backslash is passed as the escape character.
    EXPECT_EQ(likeMatch(GetParam().pattern, GetParam().text, '\\'), GetParam().match);
}

// Only % and _ are wildcards, and * is literal. _ takes one code point, so "S_O" matches "SÃO"
// although Ã takes two bytes. %a%b on xaxxab must retry after the first 'a' fails to lead to 'b'.
const LikeCase kLikes[] = {
    {"Percent", "*BDE*%", "*BDE*LANGUAGE", true},
    {"AsteriskIsLiteral", "*BDE*%", "X*BDE*LANGUAGE", false},
    {"CaseSensitive", "abc%", "ABC", false},
    {"UnderscoreIsOneCodePoint", "S_O", "SÃO", true},
    {"Escaped", "100\\%", "100%", true},
    {"EscapedNotWildcard", "100\\%", "1000", false},
    {"Backtracking", "%a%b", "xaxxab", true},
    {"EmptyPatternMatchesEmpty", "", "", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Like, ::testing::ValuesIn(kLikes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
