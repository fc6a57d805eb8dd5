#pragma once
// Dates are days counted from 1899-12-30 with the time of day as the fraction.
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

}  // namespace vdb
