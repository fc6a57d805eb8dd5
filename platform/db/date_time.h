#pragma once
// Dates are days counted from 1899-12-30 with the time of day as the fraction.
#include <cstdint>
#include <optional>
#include <string>

namespace vdb {

double encodeDate(int year, int month, int day);
double encodeDateTime(int year, int month, int day, int hour, int minute, double second);
void decodeDate(double days, int& year, int& month, int& day);
void decodeDateTime(double days, int& year, int& month, int& day, int& hour, int& minute,
                    int& second);
bool isValidDate(int year, int month, int day);
// "dd/mm/yyyy" and "dd/mm/yyyy hh:mm[:ss]"; nullopt for anything else or an impossible date.
std::optional<double> parseDate(const std::string& text);
std::string formatDate(double days);                 // dd/mm/yyyy
std::string formatDateTime(double days);             // dd/mm/yyyy hh:mm:ss
std::string formatDateTimeShort(double days);        // dd/mm/yyyy, plus " hh:mm:ss" if not midnight
double nowLocal();                                   // local clock, as days
double today();                                      // local date, midnight

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar), and back. Inline, so
// that code built without this library (the SQL dialect) shares them.
inline int64_t civilToDays1970(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

inline void civilFromDays1970(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

}  // namespace vdb
