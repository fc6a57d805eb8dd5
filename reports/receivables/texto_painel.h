#pragma once
// Text helpers for what the panel's fields and memos hold.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Removes leading and trailing blanks and control characters (bytes up to the space).
std::string TrimTexto(const std::string& texto);
// True when the text holds nothing but blanks and line breaks.
bool TextoEmBranco(const std::string& texto);
// The lines of a memo's text ("\n" or "\r\n" separated), as typed.
std::vector<std::string> LinhasTexto(const std::string& texto);
// A memo line as an integer: the trimmed line when it is a whole number in the 32-bit range,
// otherwise 0.
int32_t InteiroDaLinha(const std::string& linha);
// A number typed in a field (trimmed; ',' or '.' as the decimal separator); nullopt when the
// text is no number.
std::optional<double> NumeroDoTexto(const std::string& texto);
