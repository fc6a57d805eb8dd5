/*
 * Finds a band's element by name, ignoring case; first match, else null.
 */
#include "band.h"

namespace vrep {

Element* Band::find(const QString& name) const
{
    for (const auto& e : m_elements)
        if (e->name().compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

}  // namespace vrep
