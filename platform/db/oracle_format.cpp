/*
 * Converts between doubles and Oracle-style text, handles dates as day numbers, and maps UTF-8
 * text. Numbers pass through Decimal, a digit string built from 15 significant digits, so
 * rounding, truncation and number format models work on decimal places rather than binary
 * fractions. Dates are day numbers counted from 1899-12-30, with the time as the fraction of a
 * day. splitDate turns a day number into DateParts and joinDate turns them back; formatDate and
 * parseDate walk a format string element by element through the shared kDateElements table. Every
 * failure throws OraFailure carrying an Oracle error code and text.
 */
#include "oracle_format.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "date_time.h"

namespace vdb::ora {

namespace {

// Adding this to civilToDays1970's count moves it to this file's epoch; splitDate subtracts it
// again.
constexpr int64_t kDaysFrom1970 = 25569;  // 1899-12-30 .. 1970-01-01
// splitDate rounds a day fraction to whole milliseconds with this factor before it splits off the
// time.
constexpr double kMsPerDay = 86400000.0;
// Oracle's DATE spans years -4712 .. 9999; beyond this a day number is not a date.
constexpr double kMaxDays = 3.0e6;

// The thrown text always starts with its ORA- code, so the whole message travels with the
// exception.
[[noreturn]] void fail(const char* text) { throw OraFailure(text); }

// The cast to unsigned char keeps UTF-8 bytes in the range 128..255; passing a negative char to
// toupper is undefined.
char upperAscii(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A plain ASCII range test, so it does not depend on the locale the way isdigit does.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Applied to format models and element names, which are ASCII; the change is made byte by byte.
std::string upperAsciiText(const std::string& s)
{
    std::string r(s);
    for (char& c : r) c = upperAscii(c);
    return r;
}

// ---------------------------------------------------------------------------------------
// Decimal form of a double: digits without leading zeros and the position of the decimal
// point counted from the first digit. 15 significant digits recover the decimal value
// that was stored (0.1 + 0.2 gives 0.3, as Oracle's NUMBER would).
struct Decimal {
    // The sign is kept apart from the digits. trim clears it when the value becomes zero, so there
    // is no negative zero.
    bool negative = false;
    // After trim it has neither leading nor trailing zeros.
    std::string digits;  // empty for zero
    // It can be zero or negative: 1200 is "12" with point 4, and 0.05 is "5" with point -1.
    int point = 0;       // digits before the decimal point

    // "%.14e" yields one digit before the dot and 14 after it, 15 significant digits in all. For
    // 1234.5 that is "1.23450000000000e+03": the digits become "123450000000000", point is 3+1=4,
    // and trim leaves "12345" with point 4. Zero, NaN and the infinities give the empty Decimal,
    // which means zero.
    static Decimal of(double v)
    {
        Decimal d;
        if (v == 0 || !std::isfinite(v)) return d;
        d.negative = v < 0;
        char buf[64];
        // The text is printed from the absolute value, so no sign ever reaches it.
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
        // buf: d.dddddddddddddde[+-]xx
        std::string s(buf);
        size_t e = s.find('e');
        // This joins the first digit and the 14 after it, skipping the '.' at index 1.
        d.digits = s.substr(0, 1) + s.substr(2, e - 2);
        // One more than the exponent is the number of digits before the point.
        d.point = std::atoi(s.c_str() + e + 1) + 1;
        d.trim();
        return d;
    }

    // Leading zeros can appear after rounding. Trailing zeros do not change the value. An empty
    // result is reset to the canonical zero.
    void trim()
    {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        // Each leading zero removed moves the first digit one place, so point drops by one to keep
        // the value.
        point -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) {
            point = 0;
            negative = false;
        }
    }

    // Keeps `frac` digits after the point (negative: rounds left of it).
    void round(int frac, bool truncate)
    {
        // keep is the count of digits that stay. For 12.345 ("12345", point 2), round(1) keeps 3
        // and the dropped '4' leaves 12.3. round(-1) keeps 1 and gives 10.
        int keep = point + frac;
        // There are already no more digits than asked for, so nothing is dropped.
        if (keep >= static_cast<int>(digits.size())) return;
        // No digit reaches the kept place, so the value is under a tenth of that place and becomes
        // zero whether it is rounded or truncated.
        if (keep < 0) {
            digits.clear();
            trim();
            return;
        }
        // The sign is held apart, so a half rounds away from zero: -2.5 at 0 places becomes -3.
        bool up = !truncate && digits[keep] >= '5';
        digits.resize(keep);
        // keep can be 0 here: 0.6 at 0 places empties the digits, and the carry below inserts '1'
        // and makes the point 1, giving 1.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        trim();
    }

    bool isZero() const { return digits.empty(); }

    // Digits before the point, with '0' appended when point passes the last digit ("12", point 4
    // gives "1200"). It is empty for values below 1.
    std::string integerPart() const
    {
        if (point <= 0) return "";
        std::string r = digits.substr(0, std::min<size_t>(point, digits.size()));
        r.append(point > static_cast<int>(digits.size()) ? point - digits.size() : 0, '0');
        return r;
    }

    // Zeros for the places between the point and the first digit, then the digits after the point:
    // "5" with point -1 gives "05", the places of 0.05.
    std::string fractionPart() const
    {
        std::string r;
        if (point < 0) r.append(-point, '0');
        if (static_cast<int>(digits.size()) > point)
            r += digits.substr(std::max(point, 0));
        return r;
    }

    // The text "0.<digits>e<point>" is parsed with strtod, so the result is the double nearest to
    // the decimal digits: "12345" with point 2 is read as 0.12345e2, that is 12.345.
    double value() const
    {
        if (digits.empty()) return 0.0;
        std::string s = (negative ? "-0." : "0.") + digits + "e" + std::to_string(point);
        return std::strtod(s.c_str(), nullptr);
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Numbers

std::string integerToText(int64_t v) { return std::to_string(v); }

// NaN and the infinities get fixed texts. Other values use the NLS decimal character and no group
// characters.
std::string numberToText(double v, const NumericChars& nls)
{
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v > 0 ? "~" : "-~";
    Decimal d = Decimal::of(v);
    if (d.isZero()) return "0";
    std::string out = d.negative ? "-" : "";
    if (d.point > 40 || d.point < -40) {
        // Scientific form, as Oracle writes numbers too long for 40 characters.
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) {
            out += nls.decimal;
            out += d.digits.substr(1);
        }
        // The scientific form keeps one digit before the point, hence point-1: 1e45 is "1" with
        // point 46 and is written "1E+45".
        int e = d.point - 1;
        out += e < 0 ? "E-" : "E+";
        char buf[16];
        // At least two exponent digits are written.
        std::snprintf(buf, sizeof buf, "%02d", std::abs(e));
        out += buf;
        return out;
    }
    // integerPart is empty below 1, so 0.5 is written as the decimal character then "5", with no
    // leading zero.
    out += d.integerPart();
    std::string frac = d.fractionPart();
    if (!frac.empty()) {
        out += nls.decimal;
        out += frac;
    }
    return out;
}

// Rounding is done on the 15-digit decimal form. 2.675, stored slightly below that value, still
// rounds to 2.68 at two places. Negative digits round left of the point: 1250 at -2 gives 1300.
double roundDecimal(double v, int digits)
{
    if (!std::isfinite(v)) return v;
    Decimal d = Decimal::of(v);
    d.round(digits, false);
    return d.value();
}

// Digits are dropped toward zero: -2.79 at one place gives -2.7.
double truncDecimal(double v, int digits)
{
    if (!std::isfinite(v)) return v;
    Decimal d = Decimal::of(v);
    d.round(digits, true);
    return d.value();
}

// A 9 or 0 inside double quotes is literal text and does not count; each quote flips the quoted
// state.
bool isNumberFormat(const std::string& format)
{
    bool quoted = false;
    for (char c : format) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '9' || c == '0')) return true;
    }
    return false;
}

namespace {

// The parsed form of a number format model. The flags record the sign, currency and blank-zero
// elements, and the digit places are split at the decimal point.
struct NumberModel {
    bool fm = false, leadingS = false, trailingS = false, mi = false, pr = false;
    bool dollar = false, local = false, blankZero = false;
    std::vector<char> intPart;  // '9', '0' or 'G' (group separator; literal ',' is 'G' too)
    // Runs parallel to the 'G' entries of intPart, in the same order; formatNumber reads both from
    // the right.
    std::vector<char> groupChar;  // the character written for each 'G' entry
    bool hasPoint = false;
    char pointChar = '.';
    std::string fracPart;  // '9' or '0' per place
    // L counts 2 for the "R$" it writes, PR counts 2 for its brackets, and B adds nothing.
    size_t width = 0;      // characters of the format, without FM
};

// The upper-cased model is read left to right. "FM9G990D00" gives fm, intPart 9 G 9 9 0, a point
// written with the NLS decimal, fracPart "00", and width 8. Any element not listed raises
// ORA-01481.
NumberModel parseNumberModel(const std::string& format, const NumericChars& nls)
{
    NumberModel m;
    std::string f = upperAsciiText(format);
    size_t i = 0;
    auto bad = [] { fail("ORA-01481: invalid number format model"); };
    while (i < f.size()) {
        // FM may appear anywhere; it only sets the flag and takes no width.
        if (f.compare(i, 2, "FM") == 0) {
            m.fm = true;
            i += 2;
            continue;
        }
        char c = f[i];
        if (c == '9' || c == '0') {
            if (m.hasPoint) m.fracPart += c;
            else m.intPart.push_back(c);
            ++m.width;
            ++i;
        } else if (c == ',' || c == 'G') {
            // A group separator after the decimal point is rejected.
            if (m.hasPoint) bad();
            m.intPart.push_back('G');
            m.groupChar.push_back(c == ',' ? ',' : nls.group);
            ++m.width;
            ++i;
        } else if (c == '.' || c == 'D') {
            // A second decimal point is rejected.
            if (m.hasPoint) bad();
            m.hasPoint = true;
            m.pointChar = c == '.' ? '.' : nls.decimal;
            ++m.width;
            ++i;
        } else if (c == 'S') {
            // S is leading when it comes before any digit or point (also after a leading FM),
            // trailing when it is the last character, and rejected anywhere else.
            if (i == 0 || (m.intPart.empty() && !m.hasPoint && m.fracPart.empty()))
                m.leadingS = true;
            else if (i + 1 == f.size())
                m.trailingS = true;
            else
                bad();
            ++m.width;
            ++i;
        } else if (f.compare(i, 2, "MI") == 0 && i + 2 == f.size()) {
            m.mi = true;
            ++m.width;
            i += 2;
        } else if (f.compare(i, 2, "PR") == 0 && i + 2 == f.size()) {
            m.pr = true;
            m.width += 2;
            i += 2;
        } else if (c == '$') {
            m.dollar = true;
            ++m.width;
            ++i;
        } else if (c == 'L') {
            m.local = true;
            m.width += 2;
            ++i;
        } else if (c == 'B') {
            m.blankZero = true;
            ++i;
        } else {
            bad();
        }
    }
    // The model needs at least one digit place.
    if (m.intPart.empty() && m.fracPart.empty()) bad();
    return m;
}

}  // namespace

// The value is rounded to the model's fraction places, checked to fit the integer places, and the
// integer part is built right to left, then the fraction. The sign is placed by S, MI, PR or the
// default rule. Example: 1234.5 with "9G990D00", decimal ',' and group '.', gives " 1.234,50".
std::string formatNumber(double v, const std::string& format, const NumericChars& nls)
{
    NumberModel m = parseNumberModel(format, nls);
    size_t digitPlaces = 0;
    for (char c : m.intPart)
        if (c != 'G') ++digitPlaces;
    // Without S, MI or PR one extra position is reserved for the sign. fullWidth is also the
    // length of a '#' overflow fill or a B blank fill.
    size_t fullWidth = m.width + ((m.leadingS || m.trailingS || m.mi || m.pr) ? 0 : 1);
    // NaN and the infinities fill every position with '#'.
    if (!std::isfinite(v)) return std::string(fullWidth, '#');

    Decimal d = Decimal::of(v);
    d.round(static_cast<int>(m.fracPart.size()), false);
    // B writes zero as blanks, or as an empty text under FM.
    if (m.blankZero && d.isZero()) return m.fm ? std::string() : std::string(fullWidth, ' ');
    std::string intDigits = d.integerPart();
    // Too many integer digits fill the field with '#': 12345 with "999" gives "####".
    if (intDigits.size() > digitPlaces) return std::string(fullWidth, '#');

    // The first '0' of the integer part shows every place from there on.
    size_t firstZero = digitPlaces;
    // This finds the place, counted from the left and skipping G, of the first '0' element.
    for (size_t k = 0, place = 0; k < m.intPart.size(); ++k) {
        if (m.intPart[k] == 'G') continue;
        if (m.intPart[k] == '0') {
            firstZero = place;
            break;
        }
        ++place;
    }
    // shown is the number of digits written: at least the value's own, and every place from the
    // first '0' rightward. 5 with "0999" shows 4 digits ("0005"); with "9990" it shows 1.
    size_t shown = std::max(intDigits.size(), digitPlaces - firstZero);
    // With no fraction, a value that rounds to 0 still shows one '0' instead of blanks.
    if (shown == 0 && m.fracPart.empty()) shown = 1;
    // padded holds exactly shown digits, filled on the left with '0'.
    std::string padded = std::string(shown - std::min(shown, intDigits.size()), '0') + intDigits;

    // Integer part, right to left.
    std::string intText;
    size_t placeFromRight = 0;
    size_t groupIndex = m.groupChar.size();
    for (size_t k = m.intPart.size(); k-- > 0;) {
        char c = m.intPart[k];
        if (c == 'G') {
            --groupIndex;
            // A separator appears only when a shown digit lies to its left. Otherwise it is a
            // blank, or nothing under FM.
            if (shown > placeFromRight) intText.insert(intText.begin(), m.groupChar[groupIndex]);
            else if (!m.fm) intText.insert(intText.begin(), ' ');
            continue;
        }
        // padded is read from its right end by the count of places already filled.
        if (placeFromRight < shown) intText.insert(intText.begin(), padded[shown - 1 - placeFromRight]);
        else if (!m.fm) intText.insert(intText.begin(), ' ');
        ++placeFromRight;
    }

    std::string fracText;
    if (m.hasPoint) {
        std::string f = d.fractionPart();
        // The fraction is filled with zeros to the model's places; the rounding above already
        // keeps it from being longer.
        f.resize(m.fracPart.size(), '0');
        // FM drops trailing zeros that sit in '9' places and stops at a '0' place: 1.5 gives "1.5"
        // with "FM990D99" and "1.50" with "FM990D00".
        if (m.fm) {
            size_t keep = f.size();
            while (keep > 0 && m.fracPart[keep - 1] == '9' && f[keep - 1] == '0') --keep;
            f.resize(keep);
        }
        fracText = std::string(1, m.pointChar) + f;
    }

    // $ wins over L when both are present.
    std::string currency = m.dollar ? "$" : (m.local ? "R$" : "");
    bool negative = d.negative;
    // The body: blanks of unused places, then currency, digits and fraction.
    size_t firstUsed = intText.find_first_not_of(' ');
    if (firstUsed == std::string::npos) firstUsed = intText.size();
    std::string lead = intText.substr(0, firstUsed);
    std::string body = currency + intText.substr(firstUsed) + fracText;

    std::string out;
    if (m.leadingS) {
        out = lead + (negative ? "-" : "+") + body;
    } else if (m.trailingS) {
        out = lead + body + (negative ? "-" : "+");
    } else if (m.mi) {
        // MI writes a trailing '-', or a blank for a value that is not negative, except under FM.
        out = lead + body + (negative ? "-" : (m.fm ? "" : " "));
    } else if (m.pr) {
        // PR puts a negative value in angle brackets and pads other values with a blank on each
        // side, except under FM.
        out = negative ? lead + "<" + body + ">" : lead + (m.fm ? body : " " + body + " ");
    } else {
        // By default the first position is kept for a sign. For a negative value that blank is
        // removed and '-' goes before the body, so both cases have the same width.
        out = (m.fm ? "" : " ") + lead + (negative ? "-" : "") + body;
        if (negative && !m.fm) out.erase(0, 1);
    }
    // FM trims blanks at both ends.
    if (m.fm) {
        size_t a = out.find_first_not_of(' ');
        size_t b = out.find_last_not_of(' ');
        out = a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
    }
    return out;
}

// The text is trimmed, then read as an optional sign, digits with at most one decimal character
// ('.' or the NLS one), and an optional exponent with at least one digit. Group characters are not
// accepted. With ',' as decimal, " -1,5e2 " is read as -150.
double parseNumber(const std::string& text, const NumericChars& nls)
{
    size_t i = 0, n = text.size();
    auto invalid = [] { fail("ORA-01722: invalid number"); };
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    if (i == n) invalid();
    std::string norm;
    if (text[i] == '+' || text[i] == '-') norm += text[i++];
    size_t digits = 0;
    bool point = false;
    while (i < n && (isDigit(text[i]) || text[i] == '.' || text[i] == nls.decimal)) {
        if (isDigit(text[i])) {
            norm += text[i];
            ++digits;
        } else {
            if (point) invalid();
            point = true;
            norm += '.';
        }
        ++i;
    }
    // At least one digit is needed, so "." and "-" alone are invalid.
    if (digits == 0) invalid();
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) norm += text[i++];
        size_t expDigits = 0;
        while (i < n && isDigit(text[i])) {
            norm += text[i++];
            ++expDigits;
        }
        if (expDigits == 0) invalid();
    }
    if (i != n) invalid();
    double v = std::strtod(norm.c_str(), nullptr);
    // A value past the range of double raises ORA-01426 instead of returning an infinity.
    if (!std::isfinite(v)) fail("ORA-01426: numeric overflow");
    return v;
}

// The model's group characters, '$' and "R$" are removed and its point character becomes '.'. A
// trailing S or MI sign, or PR brackets, then set the sign. A leading sign stays in the text for
// parseNumber to read.
double parseNumberFormat(const std::string& text, const std::string& format,
                         const NumericChars& nls)
{
    NumberModel m = parseNumberModel(format, nls);
    std::string cleaned;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool isGroup = std::find(m.groupChar.begin(), m.groupChar.end(), c) != m.groupChar.end();
        // A group character that equals the point character is kept and read as the point.
        if (isGroup && c != m.pointChar) continue;
        if (c == '$' && m.dollar) continue;
        if (m.local && c == 'R' && i + 1 < text.size() && text[i + 1] == '$') {
            ++i;
            continue;
        }
        if (c == m.pointChar) c = '.';
        cleaned += c;
    }
    // Trailing or bracketed signs of S, MI and PR.
    size_t a = cleaned.find_first_not_of(' ');
    size_t b = cleaned.find_last_not_of(' ');
    if (a == std::string::npos) fail("ORA-01722: invalid number");
    cleaned = cleaned.substr(a, b - a + 1);
    bool negative = false;
    if ((m.mi || m.trailingS) && !cleaned.empty() &&
        (cleaned.back() == '-' || cleaned.back() == '+')) {
        negative = cleaned.back() == '-';
        cleaned.pop_back();
    } else if (m.pr && cleaned.size() >= 2 && cleaned.front() == '<' && cleaned.back() == '>') {
        negative = true;
        cleaned = cleaned.substr(1, cleaned.size() - 2);
    }
    // cleaned already writes the point as '.', so only '.' is accepted as the decimal here; a
    // comma left in the text makes it invalid.
    NumericChars plain{'.', ','};
    double v = parseNumber(cleaned, plain);
    return negative ? -v : v;
}

// ---------------------------------------------------------------------------------------
// Dates

namespace {

// Gregorian leap year rule.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The names are UTF-8 and some are multibyte, so padding and case changes go through the UTF-8
// helpers.
const char* const kMonthsPt[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",
                                   "MAIO",    "JUNHO",     "JULHO",    "AGOSTO",
                                   "SETEMBRO", "OUTUBRO",  "NOVEMBRO", "DEZEMBRO"};
const char* const kMonthsPtShort[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                        "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Only parseDate reads the English names, as a fallback.
const char* const kMonthsEn[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                   "MAY",     "JUNE",     "JULY",      "AUGUST",
                                   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Index 0 is Sunday, which matches the weekday from splitDate.
const char* const kDaysPt[7] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const char* const kDaysPtShort[7] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Non-finite day numbers and those beyond kMaxDays raise ORA-01841.
void checkDateRange(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
}

}  // namespace

// The count from civilToDays1970 is shifted by kDaysFrom1970, which puts it on this file's epoch.
double daysFromCivil(int year, int month, int day)
{
    return static_cast<double>(civilToDays1970(year, static_cast<unsigned>(month),
                                               static_cast<unsigned>(day)) +
                               kDaysFrom1970);
}

// A month outside 1..12 gives 0.
int daysInMonth(int year, int month)
{
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : d[month - 1];
}

// The range is checked first, then the time is taken as a remainder of whole days, and weekday is
// set with 0 for Sunday.
DateParts splitDate(double days)
{
    checkDateRange(days);
    // Milliseconds first, so 0.9999999999 of a day is the next midnight, not 23:59:59.
    int64_t ms = std::llround(days * kMsPerDay);
    // This is floor division: ms = -1 gives whole -1 and rest 86399999, so times before the epoch
    // still fall inside the previous day.
    int64_t whole = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - whole * 86400000;
    DateParts p;
    civilFromDays1970(whole - kDaysFrom1970, p.year, p.month, p.day);
    // Milliseconds left after rounding are dropped.
    int64_t secs = rest / 1000;
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    // 1899-12-30 was a Saturday.
    p.weekday = static_cast<int>(((whole % 7) + 7 + 6) % 7);
    return p;
}

// The inverse of splitDate, without milliseconds or weekday; 12:00:00 adds 0.5.
double joinDate(const DateParts& p)
{
    return daysFromCivil(p.year, p.month, p.day) +
           (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// The local wall-clock time as a day number, in whole seconds.
double localNow()
{
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    time_t t = tv.tv_sec;
    struct tm lt {};
    localtime_r(&t, &lt);
    DateParts p;
    p.year = lt.tm_year + 1900;
    p.month = lt.tm_mon + 1;
    p.day = lt.tm_mday;
    p.hour = lt.tm_hour;
    p.minute = lt.tm_min;
    // tm_sec can be 60 on a leap second; it is clamped so the time stays within the minute.
    p.second = std::min(lt.tm_sec, 59);
    return joinDate(p);
}

namespace {

// How a name element is written: "MONTH" upper, "Month" capitalised, "month" lower.
std::string applyCase(const std::string& upperName, const std::string& element)
{
    // The case is taken from the first two letters as written in the format: "Month" (upper, then
    // lower) gives a capitalised name.
    bool firstLower = std::islower(static_cast<unsigned char>(element[0])) != 0;
    bool secondLower = element.size() > 1 && std::islower(static_cast<unsigned char>(element[1]));
    if (firstLower) return lowerUtf8(upperName);
    if (secondLower) {
        size_t i = 0;
        // decodeUtf8 moves i past the first character, which may be multibyte, so only that
        // character stays upper-case.
        decodeUtf8(upperName, i);
        return upperName.substr(0, i) + lowerUtf8(upperName.substr(i));
    }
    return upperName;
}

// Widths count characters, not bytes: "MARÇO" padded to 9 gets four blanks. FM skips the padding.
std::string padName(const std::string& name, size_t width, bool fm)
{
    if (fm) return name;
    size_t len = utf8Length(name);
    return len >= width ? name : name + std::string(width - len, ' ');
}

// Zero padding goes inside the sign: num(-5, 4, false) gives "-0005".
std::string num(int64_t v, int width, bool fm)
{
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fm && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return (v < 0 ? "-" : "") + s;
}

// word must be upper-case ASCII; only the text side is upper-cased.
bool startsWithCI(const std::string& s, size_t i, const char* word)
{
    size_t n = std::char_traits<char>::length(word);
    if (i + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (upperAscii(s[i + k]) != word[k]) return false;
    return true;
}

// The elements of a date format, longest first.
const char* const kDateElements[] = {
    "SSSSS", "MONTH", "YYYY", "RRRR", "HH24", "HH12", "A.M.", "P.M.", "YYY", "DDD", "DAY", "MON",
    "YY",    "RR",    "MM",   "DD",   "DY",   "HH",   "MI",   "SS",   "AM",  "PM",  "FM",  "FX",
    "WW",    "Y",     "D",    "J",    "Q",    "W",
};

// The first entry that matches in table order wins, which is why "MONTH" precedes "MON" and "DDD"
// precedes "DD" and "D".
const char* matchElement(const std::string& f, size_t i)
{
    for (const char* e : kDateElements)
        if (startsWithCI(f, i, e)) return e;
    return nullptr;
}

// formatDate copies these as they are; parseDate treats any run of them as interchangeable
// separators.
bool isFormatPunct(char c)
{
    return c == '-' || c == '/' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ';
}

}  // namespace

// Quoted text and punctuation are copied to the output. Other characters must start an element,
// matched case-insensitively, or ORA-01821 is raised.
std::string formatDate(double days, const std::string& format)
{
    DateParts p = splitDate(days);
    // whole is the day number at midnight; dayOfYear counts from January 1, so February 1 is 32.
    int64_t whole = static_cast<int64_t>(std::floor(joinDate({p.year, p.month, p.day, 0, 0, 0, 0})));
    int dayOfYear = static_cast<int>(whole - static_cast<int64_t>(daysFromCivil(p.year, 1, 1))) + 1;
    bool fm = false;
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '"') {
            size_t j = format.find('"', i + 1);
            if (j == std::string::npos) fail("ORA-01821: date format not recognized");
            out += format.substr(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (isFormatPunct(c)) {
            out += c;
            ++i;
            continue;
        }
        const char* e = matchElement(format, i);
        if (!e) fail("ORA-01821: date format not recognized");
        std::string el = e;
        std::string written = format.substr(i, el.size());
        i += el.size();
        // Hours 0 and 12 both read 12 on the 12-hour clock, and 13 reads 1.
        int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        // Each FM flips padding, so a second FM turns it back on. FX is accepted and ignored.
        // Elements below that take a number of places call num, which pads unless FM is on; the AM
        // and PM elements are always written in upper case.
        if (el == "FM") fm = !fm;
        else if (el == "FX") {
        } else if (el == "YYYY" || el == "RRRR") out += num(p.year, 4, fm);
        else if (el == "YYY") out += num(p.year % 1000, 3, fm);
        else if (el == "YY" || el == "RR") out += num(p.year % 100, 2, fm);
        else if (el == "Y") out += num(p.year % 10, 1, fm);
        else if (el == "MM") out += num(p.month, 2, fm);
        else if (el == "MONTH") out += padName(applyCase(kMonthsPt[p.month - 1], written), 9, fm);
        else if (el == "MON") out += applyCase(kMonthsPtShort[p.month - 1], written);
        else if (el == "DDD") out += num(dayOfYear, 3, fm);
        else if (el == "DD") out += num(p.day, 2, fm);
        else if (el == "DAY") out += padName(applyCase(kDaysPt[p.weekday], written), 13, fm);
        else if (el == "DY") out += applyCase(kDaysPtShort[p.weekday], written);
        else if (el == "D") out += std::to_string(p.weekday + 1);
        else if (el == "HH24") out += num(p.hour, 2, fm);
        else if (el == "HH" || el == "HH12") out += num(h12, 2, fm);
        else if (el == "MI") out += num(p.minute, 2, fm);
        else if (el == "SS") out += num(p.second, 2, fm);
        else if (el == "SSSSS") out += num(p.hour * 3600 + p.minute * 60 + p.second, 5, fm);
        else if (el == "AM" || el == "PM") out += p.hour < 12 ? "AM" : "PM";
        else if (el == "A.M." || el == "P.M.") out += p.hour < 12 ? "A.M." : "P.M.";
        else if (el == "J") out += std::to_string(whole + 2415019);
        else if (el == "Q") out += std::to_string((p.month - 1) / 3 + 1);
        else if (el == "WW") out += num((dayOfYear - 1) / 7 + 1, 2, fm);
        else if (el == "W") out += std::to_string((p.day - 1) / 7 + 1);
    }
    return out;
}

// The defaults are the year and month of now, day 1 and midnight. A cursor t moves through the
// text as the format is read. The date then comes from J if it was given, else from DDD, else from
// year, month and day, and the time comes from SSSSS if it was given, else from the hours, minutes
// and seconds.
double parseDate(const std::string& text, const std::string& format, double now)
{
    DateParts today = splitDate(now);
    int year = today.year, month = today.month, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfYear = 0;
    int64_t julian = -1;
    int secondsOfDay = -1;
    bool pm = false, hasMeridian = false, twelveHour = false;
    size_t t = 0;
    size_t i = 0;
    // Numeric and name elements skip blanks before they read.
    auto skipBlanks = [&] {
        while (t < text.size() && text[t] == ' ') ++t;
    };
    // Reading stops at maxDigits, so "20240131" with "YYYYMMDD" is read as 2024, 01 and 31 without
    // separators.
    auto readInt = [&](int maxDigits, bool allowSign = false) -> int64_t {
        skipBlanks();
        bool neg = false;
        if (allowSign && t < text.size() && (text[t] == '-' || text[t] == '+')) neg = text[t++] == '-';
        size_t start = t;
        int64_t v = 0;
        while (t < text.size() && isDigit(text[t]) && static_cast<int>(t - start) < maxDigits)
            v = v * 10 + (text[t++] - '0');
        if (t == start)
            fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        return neg ? -v : v;
    };
    // Names are tried in table order against the same number of bytes of the text, upper-cased;
    // the result is the index, or -1 when no name matches.
    auto readName = [&](const char* const* names, int count) -> int {
        skipBlanks();
        for (int k = 0; k < count; ++k) {
            std::string n = names[k];
            if (upperUtf8(text.substr(t, n.size())) == n) {
                t += n.size();
                return k;
            }
        }
        return -1;
    };
    while (i < format.size()) {
        if (t >= text.size()) break;  // elements left out keep their defaults
        char c = format[i];
        if (c == '"') {
            size_t j = format.find('"', i + 1);
            if (j == std::string::npos) fail("ORA-01821: date format not recognized");
            // A quoted literal skips as many bytes of text as it has, without checking them.
            t = std::min(text.size(), t + (j - i - 1));
            i = j + 1;
            continue;
        }
        if (isFormatPunct(c)) {
            // Any run of punctuation in the text stands for punctuation in the format.
            while (i < format.size() && isFormatPunct(format[i])) ++i;
            // Only ASCII characters that are not letters or digits are skipped, so "2024/01/31" is
            // read by "YYYY-MM-DD" and accented letters are not consumed. Text with no separator
            // here is also accepted.
            while (t < text.size() && !std::isalnum(static_cast<unsigned char>(text[t])) &&
                   static_cast<unsigned char>(text[t]) < 0x80)
                ++t;
            continue;
        }
        const char* e = matchElement(format, i);
        if (!e) fail("ORA-01821: date format not recognized");
        std::string el = e;
        i += el.size();
        if (el == "FM" || el == "FX") continue;
        if (el == "YYYY" || el == "RRRR") {
            size_t start = t;
            year = static_cast<int>(readInt(4, true));
            // RRRR with two digits or fewer puts 0..49 in the 2000s and 50..99 in the 1900s: "24"
            // gives 2024, "98" gives 1998.
            if (el == "RRRR" && t - start <= 2) year += year < 50 ? 2000 : 1900;
        } else if (el == "YY") {
            // YY keeps the century of now: in 2024, "99" gives 2099.
            year = today.year / 100 * 100 + static_cast<int>(readInt(2));
        } else if (el == "RR") {
            size_t start = t;
            int v = static_cast<int>(readInt(4));
            if (t - start <= 2) {
                // With two digits, RR picks the century from both halves. In 2024, "10" gives 2010
                // and "75" gives 1975; in 2070, "10" gives 2110 and "75" gives 2075.
                int century = today.year / 100 * 100;
                int cur = today.year % 100;
                if (v < 50) year = cur < 50 ? century + v : century + 100 + v;
                else year = cur < 50 ? century - 100 + v : century + v;
            } else {
                year = v;
            }
        } else if (el == "YYY") {
            // YYY keeps the millennium of now, and Y below keeps the decade.
            year = today.year / 1000 * 1000 + static_cast<int>(readInt(3));
        } else if (el == "Y") {
            year = today.year / 10 * 10 + static_cast<int>(readInt(1));
        } else if (el == "MM") {
            month = static_cast<int>(readInt(2));
            if (month < 1 || month > 12) fail("ORA-01843: not a valid month");
        } else if (el == "MON" || el == "MONTH") {
            // MON and MONTH both accept any of the four name tables: full Portuguese, full
            // English, then the short forms.
            int k = readName(kMonthsPt, 12);
            if (k < 0) k = readName(kMonthsEn, 12);
            if (k < 0) k = readName(kMonthsPtShort, 12);
            if (k < 0) {
                static const char* const en[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
                k = readName(en, 12);
            }
            if (k < 0) fail("ORA-01843: not a valid month");
            month = k + 1;
        } else if (el == "DD") {
            day = static_cast<int>(readInt(2));
            if (day < 1 || day > 31)
                fail("ORA-01847: day of month must be between 1 and last day of month");
        } else if (el == "DDD") {
            dayOfYear = static_cast<int>(readInt(3));
            if (dayOfYear < 1 || dayOfYear > 366)
                fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        } else if (el == "DAY" || el == "DY") {
            // The weekday name, and the D number below, are checked but do not change the result.
            int k = readName(kDaysPt, 7);
            if (k < 0) k = readName(kDaysPtShort, 7);
            if (k < 0) fail("ORA-01846: not a valid day of the week");
        } else if (el == "D") {
            int v = static_cast<int>(readInt(1));
            if (v < 1 || v > 7) fail("ORA-01839: date not valid for month specified");
        } else if (el == "HH24") {
            hour = static_cast<int>(readInt(2));
            if (hour > 23) fail("ORA-01850: hour must be between 0 and 23");
        } else if (el == "HH" || el == "HH12") {
            hour = static_cast<int>(readInt(2));
            // A 12-hour value is turned into a 24-hour one after the loop, and only when AM or PM
            // was read.
            twelveHour = true;
            if (hour < 1 || hour > 12) fail("ORA-01849: hour must be between 1 and 12");
        } else if (el == "MI") {
            minute = static_cast<int>(readInt(2));
            if (minute > 59) fail("ORA-01851: minutes must be between 0 and 59");
        } else if (el == "SS") {
            second = static_cast<int>(readInt(2));
            if (second > 59) fail("ORA-01852: seconds must be between 0 and 59");
        } else if (el == "SSSSS") {
            secondsOfDay = static_cast<int>(readInt(5));
            if (secondsOfDay > 86399)
                fail("ORA-01853: seconds in day must be between 0 and 86399");
        } else if (el == "AM" || el == "PM" || el == "A.M." || el == "P.M.") {
            skipBlanks();
            hasMeridian = true;
            // As many characters are compared as the element has, so text "P.M." read by a format
            // "AM" fails.
            std::string piece = upperAsciiText(text.substr(t, el.size()));
            if (piece == "AM" || piece == "A.M.") pm = false;
            else if (piece == "PM" || piece == "P.M.") pm = true;
            else fail("ORA-01855: AM/A.M. or PM/P.M. required");
            t += el.size();
        } else if (el == "J") {
            // julian stays -1 unless J was read, and that marks it as unset.
            julian = readInt(7);
        } else {
            fail("ORA-01821: date format not recognized");
        }
    }
    // When the text ran out first, the elements left in the format keep their defaults.
    while (t < text.size() && text[t] == ' ') ++t;
    if (t < text.size())
        fail("ORA-01830: date format picture ends before converting entire input string");
    // 12 AM gives 0, 12 PM gives 12, and 3 PM gives 15.
    if (twelveHour && hasMeridian) hour = hour % 12 + (pm ? 12 : 0);
    // A negative year can arrive from YYYY or RRRR, which allow a sign; year 0 is rejected.
    if (year == 0 || year < -4712 || year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    double result;
    if (julian >= 0) {
        // This subtracts the offset that formatDate adds for J.
        result = static_cast<double>(julian - 2415019);
    } else if (dayOfYear > 0) {
        if (dayOfYear > (isLeap(year) ? 366 : 365))
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        result = daysFromCivil(year, 1, 1) + dayOfYear - 1;
    } else {
        // The day is checked against the real length of the month: "31/02/2024" raises ORA-01839.
        if (day > daysInMonth(year, month))
            fail("ORA-01839: date not valid for month specified");
        result = daysFromCivil(year, month, day);
    }
    // SSSSS, when it was read, replaces the hours, minutes and seconds.
    if (secondsOfDay >= 0) return result + secondsOfDay / 86400.0;
    return result + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// Parts below the named unit are cleared; an unknown unit raises ORA-01898.
double truncDate(double days, const std::string& format)
{
    DateParts p = splitDate(days);
    std::string f = upperAsciiText(format);
    DateParts r{p.year, p.month, p.day, 0, 0, 0, 0};
    // DD, DDD and J only drop the time of day.
    if (f == "DD" || f == "DDD" || f == "J") {
    } else if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") {
        r.day = 1;
    } else if (f == "YYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR" ||
               f == "SYYYY" || f == "RRRR" || f == "RR") {
        r.day = 1;
        r.month = 1;
    } else if (f == "Q") {
        r.day = 1;
        // The first month of the quarter: August gives July.
        r.month = (p.month - 1) / 3 * 3 + 1;
    } else if (f == "HH" || f == "HH12" || f == "HH24") {
        r.hour = p.hour;
    } else if (f == "MI") {
        r.hour = p.hour;
        r.minute = p.minute;
    } else if (f == "D" || f == "DY" || f == "DAY") {
        // Subtracting the weekday from midnight gives the Sunday on or before the date: a
        // Wednesday (3) moves back three days.
        return joinDate(r) - p.weekday;  // weeks start on Sunday
    } else {
        fail("ORA-01898: too many precision specifiers");
    }
    return joinDate(r);
}

// Rounding is done by shifting and then truncating. DD adds half a day, so noon goes to the next
// day. HH adds 30 minutes (1/48 of a day) and MI adds 30 seconds (1/2880). Months round up from
// day 16 and years from July. Q, D and RR are not accepted here.
double roundDate(double days, const std::string& format)
{
    DateParts p = splitDate(days);
    std::string f = upperAsciiText(format);
    if (f == "DD" || f == "DDD" || f == "J") return truncDate(days + 0.5, "DD");
    if (f == "MM" || f == "MON" || f == "MONTH")
        return p.day >= 16 ? addMonths(truncDate(days, "MM"), 1) : truncDate(days, "MM");
    if (f == "YYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR")
        return p.month >= 7 ? addMonths(truncDate(days, "YYYY"), 12) : truncDate(days, "YYYY");
    if (f == "HH" || f == "HH12" || f == "HH24") return truncDate(days + 1.0 / 48, "HH");
    if (f == "MI") return truncDate(days + 1.0 / 2880, "MI");
    fail("ORA-01898: too many precision specifiers");
}

// The time of day is kept.
double lastDay(double days)
{
    DateParts p = splitDate(days);
    p.day = daysInMonth(p.year, p.month);
    return joinDate(p);
}

// A date on the last day of its month stays on the last day: 2023-02-28 plus one month gives
// 2023-03-31. A day past the end is clamped: January 31 plus one gives the end of February. The
// time of day is kept.
double addMonths(double days, int months)
{
    DateParts p = splitDate(days);
    bool wasLast = p.day == daysInMonth(p.year, p.month);
    int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    // Floor division, so a negative month total still gives a month in 1..12.
    int64_t y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    p.year = static_cast<int>(y);
    p.month = static_cast<int>(total - y * 12) + 1;
    int last = daysInMonth(p.year, p.month);
    if (wasLast || p.day > last) p.day = last;
    double r = joinDate(p);
    checkDateRange(r);
    return r;
}

// The result is whole months when both days are equal or both are month ends. Otherwise the
// difference in day and time is added as a fraction of 31 days. 2024-03-15 against 2024-02-01
// gives 1 + 14/31 ≈ 1.4516.
double monthsBetween(double a, double b)
{
    DateParts x = splitDate(a), y = splitDate(b);
    double months = (x.year - y.year) * 12.0 + (x.month - y.month);
    bool xLast = x.day == daysInMonth(x.year, x.month);
    bool yLast = y.day == daysInMonth(y.year, y.month);
    if (x.day == y.day || (xLast && yLast)) return months;
    double xs = x.day + (x.hour * 3600 + x.minute * 60 + x.second) / 86400.0;
    double ys = y.day + (y.hour * 3600 + y.minute * 60 + y.second) / 86400.0;
    return months + (xs - ys) / 31.0;
}

// ---------------------------------------------------------------------------------------
// Text

uint32_t decodeUtf8(const std::string& s, size_t& i)
{
    // One code point is read at i and i is advanced past it; i must be below s.size(). Lead bytes
    // C0 and C1 and those from F5 up are not accepted as sequence starts.
    unsigned char c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
        uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        return cp;
    }
    if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
        uint32_t cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        i += 3;
        return cp;
    }
    if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        uint32_t cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                      ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
        i += 4;
        return cp;
    }
    ++i;  // a stray byte stands for itself
    // The high bit marks a raw byte, so appendUtf8 writes it back unchanged and the case maps
    // leave it alone.
    return 0x80000000u | c;
}

// The inverse of decodeUtf8. A marked raw byte is written as that byte; other values use 1 to 4
// bytes by range.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp & 0x80000000u) {
        out += static_cast<char>(cp & 0xFF);
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Latin Extended-A pairs in which the even code is the capital and the next odd code is its small
// letter.
bool latinExtPairEvenFirst(uint32_t cp)
{
    return (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
}
// Pairs in which the odd code is the capital and the next even code is the small letter.
bool latinExtPairOddFirst(uint32_t cp)
{
    return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
}

// This covers ASCII, Latin-1 (not 0xF7, and 0xFF maps to 0x178), the Latin Extended-A pairs,
// dotless i and long s, basic Greek (final sigma becomes capital sigma) and basic Cyrillic. Every
// other code point is returned unchanged.
uint32_t toUpper(uint32_t cp)
{
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (latinExtPairEvenFirst(cp)) return cp & 1 ? cp - 1 : cp;
    if (latinExtPairOddFirst(cp)) return cp & 1 ? cp : cp - 1;
    if (cp == 0x131) return 'I';
    if (cp == 0x17F) return 'S';
    if (cp == 0x3C2) return 0x3A3;
    if (cp >= 0x3B1 && cp <= 0x3C9) return cp - 0x20;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    return cp;
}

// The mirror of toUpper over the same ranges, except that 0x130 maps to ASCII 'i'.
uint32_t toLower(uint32_t cp)
{
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (cp == 0x130) return 'i';
    if (latinExtPairEvenFirst(cp)) return cp & 1 ? cp : cp + 1;
    if (latinExtPairOddFirst(cp)) return cp & 1 ? cp + 1 : cp;
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

// ASCII bytes are mapped directly; other characters are decoded, mapped and re-encoded. The byte
// length can change: dotless i (2 bytes) becomes 'I' (1 byte).
template <class F>
std::string mapUtf8(const std::string& s, F f)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(f(c));
            ++i;
            continue;
        }
        appendUtf8(out, f(decodeUtf8(s, i)));
    }
    return out;
}

}  // namespace

std::string upperUtf8(const std::string& s)
{
    return mapUtf8(s, [](uint32_t cp) { return cp & 0x80000000u ? cp : toUpper(cp); });
}

std::string lowerUtf8(const std::string& s)
{
    return mapUtf8(s, [](uint32_t cp) { return cp & 0x80000000u ? cp : toLower(cp); });
}

// Counts code points; each stray byte counts as one.
size_t utf8Length(const std::string& s)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
    return n;
}

// Byte offset of the character at index; an index past the end gives s.size().
size_t utf8Offset(const std::string& s, size_t index)
{
    size_t i = 0;
    for (size_t n = 0; n < index && i < s.size(); ++n) decodeUtf8(s, i);
    return i;
}

// The pattern is decoded into code points with a parallel literal flag, so an escaped '%' or '_'
// matches only itself. An escape of 0 turns escaping off. Only '%', '_' or the escape itself may
// follow an escape, and the escape may not end the pattern; otherwise ORA-01424 is raised.
// Matching compares code points exactly and is case-sensitive.
bool likeMatch(const std::string& pattern, const std::string& text, uint32_t escape)
{
    std::vector<uint32_t> p, t;
    std::vector<bool> literal;
    for (size_t i = 0; i < pattern.size();) {
        uint32_t cp = decodeUtf8(pattern, i);
        if (escape && cp == escape) {
            if (i >= pattern.size()) fail("ORA-01424: missing or illegal character following the escape character");
            uint32_t next = decodeUtf8(pattern, i);
            if (next != '%' && next != '_' && next != escape)
                fail("ORA-01424: missing or illegal character following the escape character");
            p.push_back(next);
            literal.push_back(true);
            continue;
        }
        p.push_back(cp);
        literal.push_back(false);
    }
    for (size_t i = 0; i < text.size();) t.push_back(decodeUtf8(text, i));
    // Iterative matching with backtracking to the last '%'.
    size_t pi = 0, ti = 0, starP = std::string::npos, starT = 0;
    while (ti < t.size()) {
        // The '%' and the text position are remembered, and the '%' first matches no characters.
        if (pi < p.size() && !literal[pi] && p[pi] == '%') {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && ((!literal[pi] && p[pi] == '_') || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && !literal[pi] && p[pi] == '%') ++pi;
    // Once the text is used up, the pattern may have only '%' left, so "ab%" matches "ab".
    return pi == p.size();
}

}  // namespace vdb::ora
