#pragma once
#include <string>

#include "variant.h"

namespace vdb {

enum class ParamType { Unknown, Float, Integer, String, Date, DateTime, Blob };

// One named parameter of a query, derived from the SQL text. Values and types are kept
// by name when the text changes. A parameter whose value was never set binds as null.
class Param {
public:
    explicit Param(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    ParamType dataType() const { return m_type; }
    const Variant& value() const { return m_value; }
    bool isNull() const { return m_value.isNullOrEmpty(); }

    void setAsFloat(double v);
    void setAsInteger(int64_t v);
    void setAsString(const std::string& v);  // an empty text binds as null, as on Oracle
    void setAsDate(double days);             // time of day dropped
    void setAsDateTime(double days);
    void setAsBlob(const std::string& bytes);
    void clear();                            // null, type kept
    void setValue(const Variant& v);         // type taken from the value's kind
    void assign(const Param& other);         // value and type (name kept)

private:
    std::string m_name;
    ParamType m_type = ParamType::Unknown;
    Variant m_value = Variant::null();
};

}  // namespace vdb
