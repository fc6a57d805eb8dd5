#pragma once
#include <stdexcept>
#include <string>

namespace vdb {

// A failure of the engine or of the database. For database errors `code()` is the
// Oracle-style number (1722 for "ORA-01722: invalid number") and what() is the full
// text starting with "ORA-nnnnn: ". Engine errors (unknown parameter, bad handle, ...)
// have code 0.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

}  // namespace vdb
