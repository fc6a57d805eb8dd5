#pragma once
#include <string>

#include "variant.h"

namespace vdb {

class Query;

enum class FieldType { Unknown, Integer, Float, String, Date, DateTime, Blob };

// A column of an open query, read at the query's current row.
class Field {
public:
    Field(Query* owner, int index, std::string name, FieldType type)
        : m_owner(owner), m_index(index), m_name(std::move(name)), m_type(type) {}
    const std::string& fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldType dataType() const { return m_type; }

    bool isNull() const;
    std::string asString() const;  // numbers in locale format, dates dd/mm/yyyy
    double asFloat() const;        // null reads 0
    int64_t asInteger() const;     // null reads 0; float rounded
    double asDateTime() const;     // null reads 0
    std::string asBlob() const;    // raw bytes
    Variant asVariant() const;     // null, Int64/Integer, Double, Date, UString

private:
    friend class Query;
    Query* m_owner;
    int m_index;
    std::string m_name;
    FieldType m_type;
};

}  // namespace vdb
