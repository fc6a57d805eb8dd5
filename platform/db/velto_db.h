#pragma once
/* C API of the database engine for host programs. Nothing here throws. */
#ifdef __cplusplus
extern "C" {
#endif

typedef struct velto_db_handle velto_db_handle;

/* Opens the SQLite database file as the signed-on user. NULL on failure (see last error).
   The file must exist. A "postgresql://..." URL opens a PostgreSQL server session instead
   (password from PGPASSWORD or the password file, never in the URL). */
velto_db_handle* velto_db_open(const char* file, const char* user);
/* Closes a handle the engine opened. Returns 0, or -1 for an unknown handle. */
int velto_db_close(velto_db_handle* handle);
/* Runs one Oracle-dialect statement without result rows. 0 on success, -1 on failure. */
int velto_db_exec(velto_db_handle* handle, const char* sql);
/* Text of the last failure on this thread ("" when none). */
const char* velto_db_last_error(void);
/* The engine's version text. */
const char* velto_db_version(void);

#ifdef __cplusplus
}
#endif
