/*
 * Turns a Value into a number or a text. parseNumber accepts one ',' or '.' as the decimal
 * separator.
 */
#include "value.h"

#include "display_format.h"

namespace vrep {

bool parseNumber(const QString& text, double& out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Counts both separators together, so "1.234,5" and "1,234.5" are rejected outright.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

double Value::toDouble() const
{
    switch (m_type) {
    case Type::Number:
    case Type::Date:
        return m_number;
    case Type::Text: {
        double v = 0;
        // For example, "3,5" gives 3.5; non-numeric text gives 0.
        return parseNumber(m_text, v) ? v : 0.0;
    }
    case Type::Null:
        break;
    }
    return 0.0;
}

QString Value::toString() const
{
    if (m_type == Type::Text)
        return m_text;
    return formatValue(QString(), *this);
}

}  // namespace vrep
