// Section switches: the replace-all routine and the on/off switch of named sections.
#include <gtest/gtest.h>

#include "sql_sections.h"

namespace {

// One case for SubstituiTodos: every hit of velho in texto is replaced by novo, and the whole
// result must equal expected. The name only labels the generated test.
struct ReplaceCase {
    const char* name;
    const char* texto;
    const char* velho;
    const char* novo;
    const char* expected;
};

class SubstituiTodosTest : public ::testing::TestWithParam<ReplaceCase> {};

// Each row of the table below runs through this one check, so a new case needs only a new
// ReplaceCase line.
TEST_P(SubstituiTodosTest, ReplacesLeftToRight)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(SubstituiTodos(c.texto, c.velho, c.novo), c.expected);
}

// The cases fix several rules. An empty velho returns the text as it is. Matching is
// case-sensitive. Text that was put in by a replacement is not searched again, so "aa" with "a" to
// "aa" grows once to "aaaa" instead of looping. A velho equal to the whole text can leave an empty
// result.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubstituiTodosTest,
    ::testing::Values(
        ReplaceCase{"Plain", "a:b:c", ":", "::", "a::b::c"},
        ReplaceCase{"EmptyOldKeepsText", "abc", "", "x", "abc"},
        // "::" over ":::" takes the first pair, leaving the third colon alone
        ReplaceCase{"NoOverlap", ":::", "::", ":", "::"},
        ReplaceCase{"ReplacedTextNotRescanned", "aa", "a", "aa", "aaaa"},
        ReplaceCase{"CaseSensitive", "Velho velho", "velho", "novo", "Velho novo"},
        ReplaceCase{"NotFound", "abc", "x", "y", "abc"},
        ReplaceCase{"WholeText", "abc", "abc", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One case for AtivaSecoesTexto: before is switched for every name in secoes, on when ativar is
// true and off when false, and must come out as after.
struct SwitchCase {
    const char* name;
    const char* before;
    std::vector<std::string> secoes;
    bool ativar;
    const char* after;
};

class AtivaSecoesTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AtivaSecoesTest, RewritesText)
{
    const SwitchCase& c = GetParam();
    EXPECT_EQ(AtivaSecoesTexto(c.before, c.secoes, c.ativar), c.after);
}

const char* kVencOn = "WHERE T.A = :A /*VENC(I)*/ AND T.D BETWEEN :INI AND :FIM /*VENC(F)*/ AND T.B = 1";
const char* kVencOff = "WHERE T.A = :A /*VENC(R) AND T.D BETWEEN ::INI AND ::FIM VENC(R)*/ AND T.B = 1";
// Two separate spans under the one name ESP, both switched by a single call.
const char* kEspOn =
    "WHERE 1=1 /*ESP(I)*/ AND E IN (1) /*ESP(F)*/ UNION SELECT 2 FROM T WHERE 1=1 /*ESP(I)*/ AND "
    "E = :E /*ESP(F)*/";
const char* kEspOff =
    "WHERE 1=1 /*ESP(R) AND E IN (1) ESP(R)*/ UNION SELECT 2 FROM T WHERE 1=1 /*ESP(R) AND E = "
    "::E ESP(R)*/";
// Two names side by side, one a prefix of the other, to check that names match whole.
const char* kBaixaOn =
    "/*BAIXA(I)*/ AND T.DATA_BAIXA <= :F /*BAIXA(F)*/ /*BAIXA_PERDA(I)*/ AND T.P = :P "
    "/*BAIXA_PERDA(F)*/";

// Besides the two directions, these cases fix what stays untouched: an opening with no closing, a
// closing before its opening, an empty list, a name that is not in the text, a span that is
// already off, a span with another name's markers inside, and two off spans that cross. Colons
// inside quotes are doubled like any other colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtivaSecoesTest,
    ::testing::Values(
        SwitchCase{"OneSectionOff", kVencOn, {"VENC"}, false, kVencOff},
        SwitchCase{"OneSectionOn", kVencOff, {"VENC"}, true, kVencOn},
        SwitchCase{"TwoPiecesOfOneName", kEspOn, {"ESP"}, false, kEspOff},
        SwitchCase{"QuotedColonsDoubled", "/*X(I)*/ AND T.M = TO_CHAR(:D, 'HH24:MI') /*X(F)*/",
                   {"X"}, false, "/*X(R) AND T.M = TO_CHAR(::D, 'HH24::MI') X(R)*/"},
        SwitchCase{"OpeningWithoutClosingUnchanged", "WHERE 1=1 /*X(I)*/ AND A = :A", {"X"},
                   false, "WHERE 1=1 /*X(I)*/ AND A = :A"},
        // the first opening pairs with the first closing: one span, both openings rewritten
        SwitchCase{"TwoOpeningsOneClosing", "/*X(I)*/ AND A = :A /*X(I)*/ AND B = :B /*X(F)*/",
                   {"X"}, false, "/*X(R) AND A = ::A /*X(R) AND B = ::B X(R)*/"},
        SwitchCase{"EmptyListUnchanged", kVencOn, {}, false, kVencOn},
        SwitchCase{"AbsentNameUnchanged", kVencOn, {"EMISSAO"}, false, kVencOn},
        SwitchCase{"SecondOffChangesNothing", kVencOff, {"VENC"}, false, kVencOff},
        // the character after the name is "(", so BAIXA never matches BAIXA_PERDA markers
        SwitchCase{"PrefixNameLeftAlone", kBaixaOn, {"BAIXA"}, false,
                   "/*BAIXA(R) AND T.DATA_BAIXA <= ::F BAIXA(R)*/ /*BAIXA_PERDA(I)*/ AND T.P = "
                   ":P /*BAIXA_PERDA(F)*/"},
        SwitchCase{"ListInOrder", kBaixaOn, {"BAIXA_PERDA", "BAIXA"}, false,
                   "/*BAIXA(R) AND T.DATA_BAIXA <= ::F BAIXA(R)*/ /*BAIXA_PERDA(R) AND T.P = "
                   "::P BAIXA_PERDA(R)*/"},
        SwitchCase{"ClosingBeforeOpeningUnchanged", "A /*X(F)*/ B /*X(I)*/ C", {"X"}, false,
                   "A /*X(F)*/ B /*X(I)*/ C"},
        SwitchCase{"NestedNamesUnchanged", "/*X(I)*/ A /*Y(I)*/ :B /*Y(F)*/ /*X(F)*/", {"X"},
                   false, "/*X(I)*/ A /*Y(I)*/ :B /*Y(F)*/ /*X(F)*/"},
        SwitchCase{"OverlappingOffNamesUnchanged", "/*X(R) A /*Y(R) ::B X(R)*/ Y(R)*/", {"X"},
                   true, "/*X(R) A /*Y(R) ::B X(R)*/ Y(R)*/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching off and back on must give back the exact starting text for every name, whether or not
// the name occurs. Runs such as A::B and ':::' inside the span are doubled and then halved back,
// ::F outside the span is never touched, and an empty span survives.
TEST(AtivaSecoesRoundTrip, OffThenOnRestoresEveryRunOfColons)
{
    const std::string texts[] = {
        kVencOn, kEspOn, kBaixaOn,
        "SELECT 1 FROM DUAL /*X(I)*/ WHERE A::B = :C AND D = ':::' /*X(F)*/ AND E = ::F",
        "/*X(I)*/ /*X(F)*/"};
    for (const std::string& t : texts) {
        for (const char* name : {"VENC", "ESP", "BAIXA", "BAIXA_PERDA", "X"}) {
            // One name per call, so each name's spans are checked on their own.
            const std::string off = AtivaSecoesTexto(t, {name}, false);
            EXPECT_EQ(AtivaSecoesTexto(off, {name}, true), t) << name << " in " << t;
        }
    }
}

}  // namespace
