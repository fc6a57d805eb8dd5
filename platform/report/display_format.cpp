/*
 * Turns report values into display text through picture formats. A number format is split on ';'
 * into sections, and each section is parsed once into a NumberPicture holding prefix, digit
 * counts, thousands flag and suffix. The value is then rounded to the picture's maximum decimals
 * as separate integer and fraction digit strings, and applyPicture joins them with '.' for
 * thousands and ',' for decimals. Date formats are read token by token against a day count from
 * 1899-12-30, split into date and time without time zones. formatValue chooses between the two
 * paths from the value's type and whether the format looks like a date picture.
 */
#include "display_format.h"

#include <cmath>
#include <cstdio>
#include <QHash>
#include <QStringList>

namespace vrep {

namespace {

// Splits a format on ';' outside quoted text.
QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    // quote holds the opening quote character while inside quoted text, so a ';' there stays in
    // the section; the quotes themselves are kept for stripQuoted later.
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last piece is always appended, so a format without ';' gives one section and "0;" gives
    // an empty second section, which formatNumber treats as absent.
    out << cur;
    return out;
}

// Drops the quote characters and keeps what they enclose literally, so a quoted '0' or '#' is
// printed rather than read as a placeholder; an unclosed quote runs to the end.
QString stripQuoted(const QString& format)
{
    QString out;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

// Decimal digits of |v| rounded half away from zero to `decimals` places, taken from the
// value's 15 significant digits (so 1.005 rounds to 1.01 as a person expects).
void roundedDigits(double v, int decimals, QString& intDigits, QString& fracDigits)
{
    // The sign is dropped here; formatNumber adds the minus or picks the negative section.
    v = std::fabs(v);
    static const double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // The fast path needs the scaled value below 1e15 so it is held exactly in long long and
    // double. Decimals above 8 or huge values take the decimal-string path below, and the
    // short-circuit keeps kPow10 from being indexed past its nine entries.
    if (decimals <= 8 && v * kPow10[decimals] < 1e15) {
        // Common case: exact in integer arithmetic. A fraction within 1e-9 of one half is
        // taken as a half (the binary value of 1.005 * 100 is 100.49999999999999).
        const double scaled = v * kPow10[decimals];
        const double whole = std::floor(scaled);
        const long long n =
            static_cast<long long>(whole) + (scaled - whole >= 0.5 - 1e-9 ? 1 : 0);
        char buf[32];
        // Zero-padded to decimals + 1 digits so the split always leaves an integer digit: 0.05
        // with 2 decimals gives n = 5, printed "005", split into "0" and "05".
        const int len = std::snprintf(buf, sizeof buf, "%0*lld", decimals + 1, n);
        intDigits = QString::fromLatin1(buf, len - decimals);
        fracDigits = QString::fromLatin1(buf + len - decimals, decimals);
        // An integer part of zero becomes empty so a '#' picture can leave it out; applyPicture
        // pads zeros back up to minInt.
        if (intDigits == QLatin1String("0"))
            intDigits.clear();
        return;
    }
    // Slow path: 15 significant digits in scientific form, rounded by hand on the digit string.
    const QString e = QString::number(v, 'e', 14);  // d.dddddddddddddde[+-]xx
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mant = e.left(ePos);
    mant.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    // Digits with the decimal point after position exp + 1.
    QString digits = mant;
    // point counts the digits before the decimal point. For 1.23e-4, exp is -4 and point -3, so
    // four zeros are prepended and point becomes 1, reading "0000123…" as 0.000123.
    int point = exp + 1;
    if (point <= 0) {
        digits = QString(-point + 1, QLatin1Char('0')) + digits;
        point = 1;
    }
    if (digits.size() < point)
        digits += QString(point - digits.size(), QLatin1Char('0'));
    int keep = point + decimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    // Half away from zero on the first dropped digit only, which is enough because the string
    // already holds the 15-digit value.
    const bool roundUp = digits.size() > keep && digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp) {
        // Carry to the left: "9.99" kept to "999" and rounded up becomes "000", then i < 0
        // prepends '1' and point moves from 1 to 2, giving "10" and "00".
        int i = keep - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    intDigits = digits.left(point);
    fracDigits = digits.mid(point);
    // Removes zeros left by the prepended padding but keeps one digit, which the next step may
    // still clear.
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
}

// minInt counts the integer placeholders from the first '0' rightwards, minDec the '0's after the
// point and maxDec all placeholders there; hasDigits false means the section is only text.
struct NumberPicture {
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0, maxDec = 0;
    bool thousands = false;
    bool hasDigits = false;
};

NumberPicture parsePicture(const QString& section)
{
    NumberPicture p;
    // Locate the numeric part: from the first placeholder to the last one.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // With no placeholder the whole section is literal text and applyPicture prints it without the
    // value.
    if (first < 0) {
        p.prefix = stripQuoted(section);
        return p;
    }
    p.hasDigits = true;
    // A separator just before the first placeholder belongs to the number (".00", ",0").
    while (first > 0 && (section[first - 1] == QLatin1Char(',') ||
                         section[first - 1] == QLatin1Char('.')))
        --first;
    p.prefix = stripQuoted(section.left(first));
    p.suffix = stripQuoted(section.mid(last + 1));
    // Worked case ",0.00": first moves back onto the ',', so num is ",0.00", intPart ",0", decPart
    // "00", giving thousands on, minInt 1, minDec 2, maxDec 2.
    const QString num = section.mid(first, last - first + 1);
    const int dot = num.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? num : num.left(dot);
    const QString decPart = dot < 0 ? QString() : num.mid(dot + 1);
    // Any ',' in the integer part turns grouping on, wherever it sits.
    p.thousands = intPart.contains(QLatin1Char(','));
    // A '#' after the first '0' is also forced: "#0" gives minInt 1, "0#" gives 2, "##" gives 0.
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    if (firstZero >= 0) {
        for (int i = firstZero; i < intPart.size(); ++i)
            if (intPart[i] == QLatin1Char('0') || intPart[i] == QLatin1Char('#'))
                ++p.minInt;
    }
    for (const QChar c : decPart) {
        if (c == QLatin1Char('0')) {
            ++p.minDec;
            ++p.maxDec;
        } else if (c == QLatin1Char('#')) {
            ++p.maxDec;
        }
    }
    return p;
}

QString applyPicture(const NumberPicture& p, const QString& intDigitsIn,
                     const QString& fracDigitsIn)
{
    if (!p.hasDigits)
        return p.prefix;
    QString intDigits = intDigitsIn;
    if (intDigits.size() < p.minInt)
        intDigits = QString(p.minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    if (p.thousands) {
        // Groups from the right: "1234567" gets '.' at index 4, then at index 1, giving
        // "1.234.567".
        for (int i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char('.'));
    }
    QString frac = fracDigitsIn;
    // Trailing fraction zeros beyond minDec are dropped, so "0.##" turns 2.50 into "2,5" and 2.00
    // into "2" with no comma.
    while (frac.size() > p.minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = p.prefix + intDigits;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    return out + p.suffix;
}

// Empty strings count as zero, so 0.004 under "0.00", which gives "" and "00", is a zero value.
bool allZero(const QString& a, const QString& b)
{
    for (const QChar c : a + b)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Shortest form with 15 significant digits and a ',' decimal point; very large or small values
// keep exponent notation, such as "1e+20".
QString plainNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

}  // namespace

bool isDateFormat(const QString& format)
{
    // Quotes are stripped first so quoted letters do not count, and any '0' or '#' makes the
    // format numeric even with date letters: "#,0 dias" is a number format. An empty format is
    // never a date format.
    const QString f = stripQuoted(format).toLower();
    if (f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#')))
        return false;
    for (const QChar c : f)
        if (QStringLiteral("dmyhns").contains(c))
            return true;
    return false;
}

QString formatNumber(const QString& format, double value)
{
    // NaN and infinities print as empty text.
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (format.isEmpty())
        return plainNumber(value);
    // Pictures parsed once per format text. Reports are produced on the user-interface
    // thread; a thread-local cache with a destructor would keep a plug-in that formats
    // numbers from ever being unloaded.
    static QHash<QString, QStringList> sectionCache;
    auto it = sectionCache.constFind(format);
    if (it == sectionCache.constEnd())
        it = sectionCache.insert(format, splitSections(format));
    const QStringList& sections = *it;
    static QHash<QString, NumberPicture> pictureCache;
    // sections[0] always exists because splitSections appends at least one piece.
    auto pic = pictureCache.constFind(sections[0]);
    if (pic == pictureCache.constEnd())
        pic = pictureCache.insert(sections[0], parsePicture(sections[0]));
    const NumberPicture pos = *pic;
    QString intD, fracD;
    // The positive picture's rounding decides zero-ness, so -0.004 under "0.00" counts as zero: it
    // takes the zero section or prints "0,00" without a minus.
    roundedDigits(value, pos.maxDec, intD, fracD);
    const bool zero = allZero(intD, fracD);
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return applyPicture(parsePicture(sections[2]), intD, fracD);
    // A negative section is rounded with its own decimals and gets no automatic minus. Without
    // one, the minus goes before the whole positive picture, prefix included.
    if (value < 0 && !zero) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            NumberPicture neg = parsePicture(sections[1]);
            roundedDigits(value, neg.maxDec, intD, fracD);
            return applyPicture(neg, intD, fracD);
        }
        return QLatin1Char('-') + applyPicture(pos, intD, fracD);
    }
    return applyPicture(pos, intD, fracD);
}

double toDays(const QDateTime& dt)
{
    // Day 0 is 1899-12-30 at midnight and the time is a fraction of 86400000 ms: 1899-12-31 06:00
    // gives 1.25. The QDateTime's time zone is not used.
    static const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(dt.date()));
    return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDays(double days)
{
    static const QDate epoch(1899, 12, 30);
    // floor makes a negative fraction count forward from the earlier midnight: -0.25 is 1899-12-29
    // 18:00.
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * 86400000.0);
    // Rounding can reach a full day, for example 0.99999999999 gives 86400000 ms; it then becomes
    // the next midnight so QTime stays valid.
    if (ms >= 86400000) {
        whole += 1;
        ms -= 86400000;
    }
    return QDateTime(epoch.addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

namespace {

// Day number to calendar date and time of day, without time zones.
void splitDays(double days, QDate& d, QTime& t)
{
    static const QDate epoch(1899, 12, 30);
    // Same arithmetic as fromDays, handing back the date and the time separately.
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * 86400000.0);
    if (ms >= 86400000) {
        whole += 1;
        ms -= 86400000;
    }
    d = epoch.addDays(static_cast<qint64>(whole));
    t = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

}  // namespace

QString formatDateTime(const QString& format, double days)
{
    QDate d;
    QTime t;
    splitDays(days, d, t);
    // An empty format is printed as "dd/mm/yyyy", with " hh:nn:ss" appended only when the time is
    // not midnight.
    if (format.isEmpty()) {
        QString s = formatDateTime(QStringLiteral("dd/mm/yyyy"), days);
        if (t.msecsSinceStartOfDay() != 0)
            s += QLatin1Char(' ') + formatDateTime(QStringLiteral("hh:nn:ss"), days);
        return s;
    }
    QString out;
    // Set by 'h' and cleared by d, m, y, n and s. Literals and other characters leave it alone, so
    // the 'mm' in "hh:mm" or "hh'h'mm" prints minutes.
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes; with no closing quote the rest of the
            // format is literal.
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lc = c.toLower();
        // Letters are compared case-insensitively, so "DD" equals "dd". One letter prints without
        // padding and two or more pad to two digits.
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lc)
            ++run;
        switch (lc.unicode()) {
        case 'd':
            out += run >= 2 ? pad(d.day(), 2) : QString::number(d.day());
            afterHour = false;
            break;
        case 'm':
            if (afterHour) {
                out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            } else {
                out += run >= 2 ? pad(d.month(), 2) : QString::number(d.month());
            }
            afterHour = false;
            break;
        case 'y':
            // One or two 'y' give the year modulo 100 as two digits, and three or more give four
            // digits.
            out += run <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            afterHour = false;
            break;
        case 'h':
            out += run >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            afterHour = true;
            break;
        case 'n':
            out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            afterHour = false;
            break;
        case 's':
            out += run >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            afterHour = false;
            break;
        default:
            // Any other character is copied as many times as it repeats.
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

QString formatValue(const QString& format, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QString();
    case Value::Type::Number:
        // A number under a date format is read as a day count.
        if (!format.isEmpty() && isDateFormat(format))
            return formatDateTime(format, value.toDouble());
        return formatNumber(format, value.toDouble());
    case Value::Type::Date:
        // A date under a number format prints its day count.
        if (!format.isEmpty() && !isDateFormat(format))
            return formatNumber(format, value.toDouble());
        return formatDateTime(format, value.toDouble());
    case Value::Type::Text: {
        if (format.isEmpty())
            return value.toString();
        double v = 0;
        // Text is reformatted only when parseNumber accepts it under a number format; otherwise it
        // is shown unchanged.
        if (!isDateFormat(format) && parseNumber(value.toString(), v))
            return formatNumber(format, v);
        return value.toString();
    }
    }
    return QString();
}

}  // namespace vrep
