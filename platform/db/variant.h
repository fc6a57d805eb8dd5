#pragma once
// Tagged value passed between the library's routines and the engine: null, empty,
// numbers of several widths, currency, Boolean, date(-time) and texts.
#include <cstdint>
#include <string>
#include <variant>

namespace vdb {

enum class VarType {
    Empty,
    Null,
    SmallInt,   // 16-bit signed
    Integer,    // 32-bit signed
    Int64,      // 64-bit signed
    Byte,       // unsigned 8-bit
    Word,       // unsigned 16-bit
    LongWord,   // unsigned 32-bit
    ShortInt,   // signed 8-bit
    Single,
    Double,
    Currency,   // fixed point, 4 decimals
    Boolean,
    Date,       // days since 1899-12-30, time of day as the fraction
    String,     // 8-bit string
    UString,    // Unicode string (UTF-8 inside)
};

class Variant {
public:
    Variant() = default;  // Empty
    static Variant null();
    static Variant fromInt16(int16_t v);
    static Variant fromInt32(int32_t v);
    static Variant fromInt64(int64_t v);
    static Variant fromByte(uint8_t v);
    static Variant fromWord(uint16_t v);
    static Variant fromLongWord(uint32_t v);
    static Variant fromShortInt(int8_t v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    static Variant fromCurrency(double v);  // rounded to 4 decimals
    static Variant fromBool(bool v);
    static Variant fromDate(double days);
    static Variant fromAnsiString(std::string v);
    static Variant fromString(std::string utf8);

    VarType type() const { return m_type; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isNumeric() const;  // any integer, float or currency kind
    bool isText() const { return m_type == VarType::String || m_type == VarType::UString; }

    // Conversions. Numbers from text use the application's format settings;
    // a text that is not a number throws EngineError.
    double toDouble() const;
    int64_t toInt64() const;
    int32_t toInt32() const;
    bool toBool() const;
    double toDateTime() const;
    // Text form: numbers in the application's locale format (decimal separator of
    // FormatSettings), dates "dd/mm/yyyy", date-times with " hh:mm:ss" when not midnight,
    // Booleans "True"/"False", null and empty "".
    std::string toString() const;

    bool operator==(const Variant& o) const;

private:
    VarType m_type = VarType::Empty;
    std::variant<std::monostate, int64_t, uint64_t, double, bool, std::string> m_value;
};

// Application-wide format settings ("FormatSettings" of the platform).
struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    std::string shortDateFormat = "dd/mm/yyyy";
};
FormatSettings& formatSettings();

// Formats a double as the platform's FloatToStr does: shortest round-trip digits
// (up to 15 significant), no thousands separator, the settings' decimal separator.
std::string floatToStr(double v);
// Parses a number written with the settings' decimal separator (or '.'); throws on garbage.
double strToFloat(const std::string& s);
bool tryStrToFloat(const std::string& s, double& out);

}  // namespace vdb
