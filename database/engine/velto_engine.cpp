/*
 * Hands the engine this database's setup: embedded connections register the routines on open and
 * release their statements on close, while servers get the schemas and a session-start routine.
 */
#include "velto_engine.h"

#include "database_setup.h"
#include "velto_routines.h"

namespace velto {

void setUpEngine()
{
    vdb::DatabaseSetup s;
    s.embedded = [](sqlite3* db, const std::string& user) { return registerRoutines(db, user); };
    s.embeddedClosing = [](sqlite3* db) { releaseStatements(db); };
    s.serverSchemas = {"velto", "velto_fin", "velto_fis", "velto_ger", "velto_ven", "velto_mat", "velto_rh"};
    s.serverSessionStart = "velto.iniciar_sessao";
    vdb::setDatabaseSetup(std::move(s));
}

}  // namespace velto
