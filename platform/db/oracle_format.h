#pragma once
// Oracle conversions without SQLite: number and date texts (TO_CHAR, TO_DATE, TO_NUMBER),
// decimal rounding, day-number calendar arithmetic and Unicode case mapping. The built-in
// SQL functions are thin wrappers over these.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vdb::ora {

// A failure with Oracle's text ("ORA-01722: invalid number").
class OraFailure : public std::runtime_error {
public:
    explicit OraFailure(const std::string& text) : std::runtime_error(text) {}
};

// Decimal and group characters (NLS_NUMERIC_CHARACTERS); Brazilian by default.
struct NumericChars {
    char decimal = ',';
    char group = '.';
};

// ---- numbers ----
// Oracle's text of a number without a format: "10", "1,5", ",5", "-,25" (decimal char).
std::string numberToText(double v, const NumericChars& nls);
std::string integerToText(int64_t v);
// TO_CHAR(number, format). Throws ORA-01481 for a format it does not know.
std::string formatNumber(double v, const std::string& format, const NumericChars& nls);
// TO_NUMBER(text) without a format: optional sign, digits, one decimal separator ('.' or
// the NLS one), optional exponent, surrounding blanks. Throws ORA-01722.
double parseNumber(const std::string& text, const NumericChars& nls);
// TO_NUMBER(text, format): group characters and currency of the format are skipped.
double parseNumberFormat(const std::string& text, const std::string& format,
                         const NumericChars& nls);
// ROUND / TRUNC of a number to `digits` places (negative: left of the point), on the
// decimal value (15 significant digits), half away from zero.
double roundDecimal(double v, int digits);
double truncDecimal(double v, int digits);
// True when the format is a number format (holds 9 or 0 outside quoted text).
bool isNumberFormat(const std::string& format);

// ---- dates: days from 1899-12-30, the time of day as the fraction ----
double daysFromCivil(int year, int month, int day);
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    int weekday = 0;  // 0 = Sunday
};
DateParts splitDate(double days);
double joinDate(const DateParts& p);
int daysInMonth(int year, int month);
double localNow();  // local clock, second resolution
// TO_CHAR(date, format); throws ORA-01821 for an unknown element.
std::string formatDate(double days, const std::string& format);
// TO_DATE(text, format); `now` gives the year and month that the format leaves out.
double parseDate(const std::string& text, const std::string& format, double now);
// TRUNC(date, format) and ROUND(date, format).
double truncDate(double days, const std::string& format);
double roundDate(double days, const std::string& format);
double addMonths(double days, int months);
double lastDay(double days);
double monthsBetween(double a, double b);

// ---- text ----
std::string upperUtf8(const std::string& s);
std::string lowerUtf8(const std::string& s);
// Code points of a UTF-8 text (an invalid byte counts as one).
size_t utf8Length(const std::string& s);
// Byte offset of code point `index` (0-based); s.size() when past the end.
size_t utf8Offset(const std::string& s, size_t index);
// Oracle LIKE, case-sensitive, on code points; escape 0 = none.
bool likeMatch(const std::string& pattern, const std::string& text, uint32_t escape);
uint32_t decodeUtf8(const std::string& s, size_t& i);
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace vdb::ora
