#pragma once
#include <stdexcept>
#include <QString>

namespace vrep {

// A fault in a report's design, data or output (unknown field, unknown device, unwritable
// file). The message is meant for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A production stopped by its user (Report::cancel()). Not a fault: whoever runs the report
// ends the command quietly; nothing was previewed, printed or written.
class ReportCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Relatório cancelado."; }
};

}  // namespace vrep
