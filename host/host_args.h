#pragma once
// Checks of velto-host's typed options before anything is opened: a value the host cannot
// use stops it with a message (exit code 2) instead of reaching the session table.
#include <QString>

// "" when the options are usable, else the message for the user.
QString checkHostArguments(const QString& language, const QString& company, const QString& user);
