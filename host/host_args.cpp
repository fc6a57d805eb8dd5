/*
 * Validates velto-host's language, company and user options, returning the first complaint as a
 * message or an empty string when all pass. Language must be exactly 1, 2 or 3; company must be 1
 * to 9 digits and not zero; user must be non-blank, at most 128 characters and free of control
 * characters.
 */
#include "host_args.h"

namespace {

// Digits only (no sign, blank or exponent), at most `maxDigits` of them, not zero.
bool positiveWhole(const QString& s, int maxDigits)
{
    if (s.isEmpty() || s.size() > maxDigits) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Leading zeros pass: "007" has three digits and reads as 7, while "000" reads as 0 and fails.
    return s.toLongLong() > 0;
}

}  // namespace

QString checkHostArguments(const QString& language, const QString& company, const QString& user)
{
    if (language != QLatin1String("1") && language != QLatin1String("2") &&
        language != QLatin1String("3"))
        return QString("--language must be 1 (Portuguese), 2 (Spanish) or 3 (English), not '%1'")
            .arg(language.left(40));
    if (!positiveWhole(company, 9))
        return QString("--company must be a company code (a whole number from 1 to 999999999), "
                       "not '%1'")
            .arg(company.left(40));
    if (user.trimmed().isEmpty()) return QString("--user must not be empty");
    if (user.size() > 128) return QString("--user is longer than 128 characters");
    for (QChar c : user)
        if (c.category() == QChar::Other_Control)
            return QString("--user must not hold control characters");
    return QString();
}
