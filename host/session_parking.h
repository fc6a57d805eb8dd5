#pragma once
// The host parks its connection parameters in velto.velto_session for the plug-in:
// name "*BDE*" + key, c_value the value, n_value the order. Never a password.
#include <QString>
#include <string>
#include <utility>
#include <vector>

struct velto_db_handle;

bool parkConnectionParameters(velto_db_handle* handle,
                              const std::vector<std::pair<std::string, std::string>>& params,
                              QString* error);

// Signs the connection on as the ERP does after its log-in: the session's national-language
// parameters, then its current company (VELTO.PKG_VELTO.SET_EMPRESA), so that the routines
// reading the session's company work on the connection lent to the plug-in.
bool signOnSession(velto_db_handle* handle, double company, QString* error);
