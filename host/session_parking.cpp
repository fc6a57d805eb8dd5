/*
 * Lends the host's open connection to a temporary vdb::Database named VELTO_HOST so vdb::Query can
 * run on it, then detaches it so the handle stays with the host for the plug-in.
 * parkConnectionParameters replaces the earlier *BDE* rows of velto.velto_session with the given
 * pairs; signOnSession runs the NLS set-up block and then sets the session's company. Both turn
 * any std::exception into false with its text in error.
 */
#include "session_parking.h"

#include "db/database.h"
#include "db/query.h"

bool parkConnectionParameters(velto_db_handle* handle,
                              const std::vector<std::pair<std::string, std::string>>& params,
                              QString* error)
{
    try {
        vdb::Database db("VELTO_HOST");
        db.attachHandle(handle);
        vdb::Query q("VELTO_HOST");
        // Removes the rows of an earlier run first, so only this run's parameters remain.
        q.setSqlText("delete velto.velto_session where name like '*BDE*%'");
        q.execSql();
        q.setSqlText("insert into velto.velto_session (name, c_value, n_value) "
                     "values (:name, :c_value, :n_value)");
        int order = 0;
        for (const auto& [key, value] : params) {
            q.paramByName("name").setAsString("*BDE*" + key);
            q.paramByName("c_value").setAsString(value);
            // Numbers the rows 1, 2, 3 and so on in the order of params.
            q.paramByName("n_value").setAsInteger(++order);
            q.execSql();
        }
        db.detachHandle();
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool signOnSession(velto_db_handle* handle, double company, QString* error)
{
    try {
        vdb::Database db("VELTO_HOST");
        db.attachHandle(handle);
        try {
            vdb::Query q("VELTO_HOST");
            q.setSqlText("BEGIN VELTO.SET_NLS_PARAMETERS; END;");
            q.execSql();
            q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
            q.paramByName("empresa").setAsFloat(company);
            q.execSql();
        } catch (...) {
            db.detachHandle();
            throw;
        }
        db.detachHandle();
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
}
