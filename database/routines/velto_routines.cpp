#include "velto_routines.h"

#include <sqlite3.h>

namespace velto {

int registerRoutines(sqlite3* db, const std::string& user)
{
    (void)db;
    (void)user;
    return SQLITE_OK;
}

}  // namespace velto
