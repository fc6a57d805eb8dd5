#pragma once
// A value read from a data pipeline: null, a number, a date(-time) or a text. Dates are
// days counted from 1899-12-30 with the time of day as the fraction, as in the database.
#include <QString>

namespace vrep {

class Value {
public:
    enum class Type { Null, Number, Date, Text };

    Value() = default;
    static Value number(double v) { return Value(Type::Number, v, {}); }
    static Value date(double days) { return Value(Type::Date, days, {}); }
    static Value text(QString s) { return Value(Type::Text, 0, std::move(s)); }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    // Numbers and dates as their number; a text that reads as a number (',' or '.' as the
    // decimal separator) as that number; anything else 0.
    double toDouble() const;
    // Text as the engine prints it with no display format.
    QString toString() const;

    bool operator==(const Value& o) const
    {
        return m_type == o.m_type && m_number == o.m_number && m_text == o.m_text;
    }

private:
    Value(Type t, double n, QString s) : m_type(t), m_number(n), m_text(std::move(s)) {}
    Type m_type = Type::Null;
    double m_number = 0;
    QString m_text;
};

// Parses a number written with ',' or '.' as the decimal separator (thousands separators
// not accepted). Returns false for anything else.
bool parseNumber(const QString& text, double& out);

}  // namespace vrep
