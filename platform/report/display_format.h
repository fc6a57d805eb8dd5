#pragma once
// Display formats of database texts, calculations and system variables, printed with the
// Brazilian separators ('.' for thousands, ',' for decimals):
//   numbers: "0", "#", ".", "," (thousands), literal text, up to three sections
//            "positive;negative;zero" (",0.00" -> "1.234,50"; "#,0.00;-#,0.00");
//   dates:   d dd m mm yy yyyy h hh n nn s ss, and "mm" right after an hour means minutes
//            ("dd/mm/yyyy", "dd/mm/yyyy hh:mm"); quoted text is literal.
// An empty format prints numbers in their shortest form and dates as "dd/mm/yyyy" (with
// " hh:mm:ss" when the time is not midnight).
#include <QDateTime>
#include <QString>

#include "value.h"

namespace vrep {

QString formatValue(const QString& format, const Value& value);
QString formatNumber(const QString& format, double value);
QString formatDateTime(const QString& format, double days);
// True when the format is a date/time picture rather than a number picture.
bool isDateFormat(const QString& format);

// Conversions between day numbers and QDateTime (local, no time zone shifts).
double toDays(const QDateTime& dt);
QDateTime fromDays(double days);

}  // namespace vrep
