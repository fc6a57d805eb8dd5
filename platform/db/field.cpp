/*
 * Each accessor first calls isNull, which reads as null whenever the owning Query has no valid
 * current row, and otherwise asks the Query for the cell at its current record number and this
 * field's column index. Null reads as empty text, zero or a null Variant. asBlob reads the same
 * cell text as asString.
 */
#include "field.h"

#include "engine_error.h"
#include "query.h"
#include "result_set.h"

namespace vdb {

// A field reads the owner's current row; an open query without rows reads as null.

bool Field::isNull() const
{
    // Checked first, so the cell getters below are only reached with a valid recNo().
    if (!m_owner->currentRowValid()) return true;
    return m_owner->cellIsNull(m_owner->recNo(), m_index);
}

std::string Field::asString() const
{
    if (isNull()) return "";
    return m_owner->cellText(m_owner->recNo(), m_index);
}

double Field::asFloat() const
{
    if (isNull()) return 0.0;
    return m_owner->cellDouble(m_owner->recNo(), m_index);
}

int64_t Field::asInteger() const
{
    if (isNull()) return 0;
    return m_owner->cellInt(m_owner->recNo(), m_index);
}

double Field::asDateTime() const
{
    if (isNull()) return 0.0;
    return m_owner->cellDateTime(m_owner->recNo(), m_index);
}

std::string Field::asBlob() const
{
    if (isNull()) return "";
    return m_owner->cellText(m_owner->recNo(), m_index);
}

Variant Field::asVariant() const
{
    if (isNull()) return Variant::null();
    return m_owner->cellVariant(m_owner->recNo(), m_index);
}

}  // namespace vdb
