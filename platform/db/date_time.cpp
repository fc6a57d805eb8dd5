/*
 * A date is a double counting days: the whole part is the day and the fraction is the time of day.
 * For negative values the time is kept as the absolute fraction, so encodeDateTime subtracts it
 * and split reads it back with fabs. Text uses dd/mm/yyyy with an optional time of the form
 * h:mm[:ss].
 */
#include "date_time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine_error.h"

namespace vdb {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr int64_t kDaysFrom1899To1970 = 25569;

// Splits a day number into the whole day and the time of day in milliseconds. As on the
// platform, the date part is the truncated value and the time is the absolute fraction.
void split(double days, int64_t& whole, int64_t& ms)
{
    // NaN, infinities and magnitudes beyond three million days are refused before the conversion
    // to int64.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        throw EngineError("Invalid date value " + std::to_string(days));
    double w = std::trunc(days);
    whole = static_cast<int64_t>(w);
    // For -1.25 this gives whole -1 and ms 21600000 (06:00). Rounding to the millisecond can reach
    // a full day: 2.9999999999 becomes whole 3 with ms 0.
    ms = std::llround(std::fabs(days - w) * kMsPerDay);
    if (ms >= static_cast<int64_t>(kMsPerDay)) {
        ms = 0;
        whole += days >= 0 ? 1 : -1;
    }
}

// At most maxDigits digits are read, and a digit right after them fails the read, so "123" with at
// most 2 digits is refused rather than split. i advances even when the read fails.
bool readNumber(const std::string& s, size_t& i, int minDigits, int maxDigits, int& out)
{
    int n = 0;
    out = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        out = out * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    return n >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

}  // namespace

bool isValidDate(int year, int month, int day)
{
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year range 1 to 9999 keeps four-digit years, matching the exactly four digits parseDate
    // reads.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int max = dim[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= max;
}

double encodeDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day))
        throw EngineError("Invalid date: " + std::to_string(day) + "/" + std::to_string(month) +
                          "/" + std::to_string(year));
    return static_cast<double>(civilToDays1970(year, static_cast<unsigned>(month),
                                               static_cast<unsigned>(day)) +
                               kDaysFrom1899To1970);
}

double encodeDateTime(int year, int month, int day, int hour, int minute, double second)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second >= 60)
        throw EngineError("Invalid time: " + std::to_string(hour) + ":" +
                          std::to_string(minute) + ":" + std::to_string(second));
    double date = encodeDate(year, month, day);
    double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // A negative date gets the time subtracted, so -1 at 06:00 becomes -1.25 and decodes back to
    // the same time.
    return date >= 0 ? date + time : date - time;
}

void decodeDate(double days, int& year, int& month, int& day)
{
    int64_t whole, ms;
    split(days, whole, ms);
    civilFromDays1970(whole - kDaysFrom1899To1970, year, month, day);
}

void decodeDateTime(double days, int& year, int& month, int& day, int& hour, int& minute,
                    int& second)
{
    int64_t whole, ms;
    split(days, whole, ms);
    civilFromDays1970(whole - kDaysFrom1899To1970, year, month, day);
    // Seconds are truncated from the milliseconds, so 59.999 seconds prints as 59.
    int64_t s = ms / 1000;
    hour = static_cast<int>(s / 3600);
    minute = static_cast<int>(s / 60 % 60);
    second = static_cast<int>(s % 60);
}

std::optional<double> parseDate(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const std::string s = text.substr(b, e - b);
    size_t i = 0;
    int d, m, y;
    // Day and month take one or two digits and the year exactly four, so "5/3/2024" parses but
    // "05/03/24" does not.
    if (!readNumber(s, i, 1, 2, d) || i >= s.size() || s[i++] != '/') return std::nullopt;
    if (!readNumber(s, i, 1, 2, m) || i >= s.size() || s[i++] != '/') return std::nullopt;
    if (!readNumber(s, i, 4, 4, y)) return std::nullopt;
    if (!isValidDate(y, m, d)) return std::nullopt;
    double date = encodeDate(y, m, d);
    if (i == s.size()) return date;
    // One or more spaces come before the time. Hours take one or two digits and minutes exactly
    // two, so "7:05" parses but "7:5" does not.
    if (s[i] != ' ') return std::nullopt;
    while (i < s.size() && s[i] == ' ') ++i;
    int hh, mi, ss = 0;
    if (!readNumber(s, i, 1, 2, hh) || i >= s.size() || s[i++] != ':') return std::nullopt;
    if (!readNumber(s, i, 2, 2, mi)) return std::nullopt;
    if (i < s.size()) {
        if (s[i++] != ':' || !readNumber(s, i, 2, 2, ss) || i != s.size()) return std::nullopt;
    }
    // Out-of-range times give nullopt here instead of reaching the throw in encodeDateTime.
    if (hh > 23 || mi > 59 || ss > 59) return std::nullopt;
    return encodeDateTime(y, m, d, hh, mi, ss);
}

std::string formatDate(double days)
{
    int y, m, d;
    decodeDate(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
}

std::string formatDateTime(double days)
{
    int y, mo, d, h, mi, s;
    decodeDateTime(days, y, mo, d, h, mi, s);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
    return buf;
}

std::string formatDateTimeShort(double days)
{
    int64_t whole, ms;
    split(days, whole, ms);
    // The time is shown only when it holds at least one whole second.
    if (ms / 1000 == 0) return formatDate(days);
    return formatDateTime(days);
}

double nowLocal()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // tm_sec can be 60 on a leap second; capping at 59.999 keeps encodeDateTime from throwing.
    return encodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          std::min(59.999, tm.tm_sec + ts.tv_nsec / 1e9));
}

double today() { return std::trunc(nowLocal()); }

}  // namespace vdb
