/*
 * Setters of a query parameter: the typed setters record the ParamType that later decides how the
 * value binds and store a matching Variant; setValue picks the ParamType from the Variant's kind,
 * and assign copies type and value from another parameter.
 */
#include "param.h"

#include <cmath>

namespace vdb {

void Param::setAsFloat(double v)
{
    m_type = ParamType::Float;
    m_value = Variant::fromDouble(v);
}

void Param::setAsInteger(int64_t v)
{
    m_type = ParamType::Integer;
    m_value = Variant::fromInt64(v);
}

void Param::setAsString(const std::string& v)
{
    m_type = ParamType::String;
    // An empty text is stored as null while the type stays String, so isNull reports true.
    m_value = v.empty() ? Variant::null() : Variant::fromString(v);
}

void Param::setAsDate(double days)
{
    m_type = ParamType::Date;
    // std::trunc drops the fraction, the time of day: 45000.75 becomes 45000.
    m_value = Variant::fromDate(std::trunc(days));
}

void Param::setAsDateTime(double days)
{
    m_type = ParamType::DateTime;
    m_value = Variant::fromDate(days);
}

void Param::setAsBlob(const std::string& bytes)
{
    m_type = ParamType::Blob;
    m_value = Variant::fromAnsiString(bytes);
}

void Param::clear() { m_value = Variant::null(); }

void Param::setValue(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty:
    // Empty and null keep the previous type.
    case VarType::Null: clear(); return;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Word:
    case VarType::LongWord:
    case VarType::ShortInt:
    case VarType::Boolean: m_type = ParamType::Integer; break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency: m_type = ParamType::Float; break;
    case VarType::Date: m_type = ParamType::DateTime; break;
    case VarType::String:
    case VarType::UString:
        // Text goes through setAsString so that an empty text also becomes null.
        setAsString(v.toString());
        return;
    }
    m_value = v;
}

void Param::assign(const Param& other)
{
    m_type = other.m_type;
    m_value = other.m_value;
}

}  // namespace vdb
