// velto-db's reading of --param values and of scripts, on hostile text.
#include <gtest/gtest.h>

#include <string>

#include "script_args.h"

namespace {

using velto::tool::ParamValue;
using velto::tool::UsageError;

// One parseParam case. When accepted is true, typeOrMessage is the expected type name and value
// the expected value text. When it is false, typeOrMessage must appear somewhere in the UsageError
// message and value is unused.
struct ParamCase {
    const char* name;
    std::string spec;
    bool accepted;
    const char* typeOrMessage;  // the type read, or a piece of the refusal
    std::string value = {};
};

class ParseParam : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParseParam, AcceptsOnlyValuesItsTypeReadsInFull)
{
    const ParamCase& c = GetParam();
    if (c.accepted) {
        // The value stays text even for numbers, e.g. "N=int:-42" must give type "int" and value
        // "-42".
        const ParamValue p = velto::tool::parseParam(c.spec);
        EXPECT_EQ(p.type, c.typeOrMessage);
        EXPECT_EQ(p.value, c.value);
    } else {
        // Only UsageError counts as a proper refusal. Any other exception escapes the try and
        // fails the test through gtest's own handling.
        try {
            velto::tool::parseParam(c.spec);
            FAIL() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.typeOrMessage), std::string::npos) << e.what();
        }
    }
}

// 1 << 20 = 1048576 bytes, built once and shared by the spec and the expected value.
const std::string kMega(1 << 20, 'x');

// The NUL cases are built with explicit lengths so that the bytes after the NUL reach parseParam.
// For example, "N=int:1" is 7 bytes, plus the NUL and " OR 1=1" makes 15. Their refusal shows the
// whole string is read, not just the part before the NUL. A 30-digit value is refused as int but
// kept as exact text as num.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ParseParam,
    ::testing::Values(
        ParamCase{"TextKeepsQuotesAndSqlSigns", "T=text:O'Brien%_ -- ; DROP", true, "text",
                  "O'Brien%_ -- ; DROP"},
        ParamCase{"TextKeepsControlCharacters", "T=text:a\x01\x1b\tb", true, "text", "a\x01\x1b\tb"},
        ParamCase{"TextOfOneMegabyte", "T=text:" + kMega, true, "text", kMega},
        ParamCase{"NegativeInteger", "N=int:-42", true, "int", "-42"},
        ParamCase{"ThirtyDigitInteger", "N=int:123456789012345678901234567890", false, "bad integer"},
        ParamCase{"ThirtyDigitNegativeInteger", "N=int:-123456789012345678901234567890", false, "bad integer"},
        ParamCase{"ThirtyDigitNumber", "N=num:123456789012345678901234567890", true, "num",
                  "123456789012345678901234567890"},
        ParamCase{"NumberBeyondDouble", "N=num:1e400", false, "bad number"},
        ParamCase{"NotANumber", "N=num:nan", false, "bad number"},
        ParamCase{"Infinity", "N=num:-inf", false, "bad number"},
        ParamCase{"NumberWithLeadingBlank", "N=num: 1", false, "bad number"},
        ParamCase{"IntegerCutByNul", std::string("N=int:1\0 OR 1=1", 15), false, "bad integer"},
        ParamCase{"NumberCutByNul", std::string("N=num:1\0", 8), false, "bad number"},
        ParamCase{"DateCutByNul", std::string("D=date:01/01/2024\0x", 19), false, "bad date"},
        ParamCase{"ImpossibleDate", "D=date:30/02/2024", false, "bad date"},
        ParamCase{"DayZero", "D=date:00/01/2024", false, "bad date"},
        ParamCase{"HourTwentyFour", "D=datetime:01/01/2024 24:00:00", false, "bad datetime"},
        ParamCase{"DateGivenForDateTime", "D=datetime:01/01/2024", false, "bad datetime"},
        ParamCase{"NoName", "=text:x", false, "expected NAME=TYPE:VALUE"},
        ParamCase{"NoType", "A", false, "expected NAME=TYPE:VALUE"},
        ParamCase{"UnknownType", "A=money:1", false, "unknown type"},
        ParamCase{"Null", "A=null", true, "null"}),
    [](const auto& info) { return info.param.name; });

// Statements are separated by lines holding only '/' and surrounding blanks, with CRLF endings
// accepted. A piece that is only whitespace is dropped. A kept piece is not trimmed of its leading
// lines, so "\t\nDELETE X" keeps its tab line.
TEST(SplitScript, StatementsBetweenSlashLinesAndNoBlankOnes)
{
    EXPECT_EQ(velto::tool::splitScript("SELECT 1 FROM DUAL\r\n/\r\n\n  /  \n\t\nDELETE X\n/"),
              (std::vector<std::string>{"SELECT 1 FROM DUAL", "\t\nDELETE X"}));
    EXPECT_TRUE(velto::tool::splitScript("/\n/\n \n").empty());
    // a slash inside a line is part of the statement
    EXPECT_EQ(velto::tool::splitScript("SELECT 4 / 2 FROM DUAL"),
              std::vector<std::string>{"SELECT 4 / 2 FROM DUAL"});
}

// Leading whitespace, line comments and block comments are skipped. Then SELECT or WITH, in any
// case, means the statement returns rows. An unclosed comment leaves no first word, so the answer
// is false.
TEST(ReturnsRows, FirstWordAfterCommentsDecides)
{
    EXPECT_TRUE(velto::tool::returnsRows("  -- note\n/* c */ select 1 from dual"));
    EXPECT_TRUE(velto::tool::returnsRows("WITH a AS (SELECT 1 FROM DUAL) SELECT * FROM a"));
    EXPECT_FALSE(velto::tool::returnsRows("DELETE FROM X"));
    EXPECT_FALSE(velto::tool::returnsRows("/* never closed SELECT"));
    // "/*/" opens a comment; it does not close it
    EXPECT_TRUE(velto::tool::returnsRows("/*/ note */ SELECT 1 FROM DUAL"));
}

}  // namespace
