#pragma once
// A check of the report run that failed: the form shows the text in a warning box with one
// OK button, puts the focus on the named control (none when empty) and ends the command
// silently. Batch runs print the text.
#include <stdexcept>
#include <string>

class AvisoRelatorio : public std::runtime_error {
public:
    explicit AvisoRelatorio(const std::string& mensagem, std::string foco = {})
        : std::runtime_error(mensagem), m_foco(std::move(foco)) {}
    // objectName of the control that takes the focus, or empty.
    const std::string& foco() const { return m_foco; }

private:
    std::string m_foco;
};
