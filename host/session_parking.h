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
