/*
 * Implements Variant, a value tagged with a VarType whose payload sits in a std::variant: signed
 * kinds hold int64_t, unsigned kinds uint64_t, Single, Double, Currency and Date hold double,
 * Boolean holds bool, and both text kinds hold std::string. The from* factories set tag and
 * payload together, and every to* conversion relies on that pairing when it calls std::get. Text
 * parsing and printing go through trim, tryStrToFloat and formatGeneral, which read the shared
 * formatSettings() decimal separator, so changing that setting changes how later texts are parsed
 * and printed.
 */
#include "variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "date_time.h"
#include "engine_error.h"

namespace vdb {

namespace {

const char* typeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::SmallInt: return "SmallInt";
    case VarType::Integer: return "Integer";
    case VarType::Int64: return "Int64";
    case VarType::Byte: return "Byte";
    case VarType::Word: return "Word";
    case VarType::LongWord: return "LongWord";
    case VarType::ShortInt: return "ShortInt";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Boolean: return "Boolean";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::UString: return "UnicodeString";
    }
    return "?";
}

// Every failed conversion throws EngineError naming both types, e.g. "Could not convert variant of
// type (Null) into type (Double)".
[[noreturn]] void cannotConvert(VarType from, const char* to)
{
    throw EngineError(std::string("Could not convert variant of type (") + typeName(from) +
                      ") into type (" + to + ")");
}

bool isSignedKind(VarType t)
{
    return t == VarType::SmallInt || t == VarType::Integer || t == VarType::Int64 ||
           t == VarType::ShortInt;
}

bool isUnsignedKind(VarType t)
{
    return t == VarType::Byte || t == VarType::Word || t == VarType::LongWord;
}

bool isFloatKind(VarType t)
{
    return t == VarType::Single || t == VarType::Double || t == VarType::Currency;
}

// The cast to unsigned char keeps std::isspace defined for bytes above 127; an all-blank text
// gives an empty string.
std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Rounds half to even, as the platform's Round does.
int64_t roundToInt64(double d, VarType from)
{
    // Uses the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(d);
    // The bounds are ±2^63; the upper one is excluded because 2^63 does not fit in int64_t while
    // -2^63 does, and NaN or infinity fails isfinite.
    if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        cannotConvert(from, "Int64");
    return static_cast<int64_t>(r);
}

std::string formatGeneral(double v, int precision)
{
    // -0.0 compares equal to 0 and so also prints "0".
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (v == 0) return "0";
    char buf[64];
    // General format drops trailing zeros and switches to exponent form for large or small
    // magnitudes, e.g. 1e20 at precision 15 gives "1e+20".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    std::string s(buf, res.ptr);
    std::string out;
    size_t e = s.find('e');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    // Only the mantissa takes the locale separator: with ',' set, 2.5 prints as "2,5".
    for (char& c : mant)
        if (c == '.') c = formatSettings().decimalSeparator;
    out = mant;
    if (e != std::string::npos) {
        // "1e+20" -> "1E20", "1e-05" -> "1E-5"
        std::string exp = s.substr(e + 1);
        bool neg = !exp.empty() && exp[0] == '-';
        // Skips the exponent's sign and leading zeros but always keeps its last digit.
        size_t p = (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) ? 1 : 0;
        while (p + 1 < exp.size() && exp[p] == '0') ++p;
        out += 'E';
        if (neg) out += '-';
        out += exp.substr(p);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Format settings and number texts

FormatSettings& formatSettings()
{
    // One function-local static shared by the whole program; every parse and format reads it on
    // each call.
    static FormatSettings settings;
    return settings;
}

// With the default separator 0.1 prints as "0,1" and 1/3 as "0,333333333333333".
std::string floatToStr(double v) { return formatGeneral(v, 15); }

bool tryStrToFloat(const std::string& text, double& out)
{
    // With ',' as separator, " -1,5e3 " trims to "-1,5e3", is rebuilt as "1.5e3" and yields -1500.
    std::string s = trim(text);
    if (s.empty()) return false;
    const char dec = formatSettings().decimalSeparator;
    std::string norm;
    norm.reserve(s.size());
    size_t i = 0;
    bool neg = false;
    // The sign is removed here and applied at the end, since std::from_chars rejects a leading
    // '+'.
    if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
    }
    bool digits = false, point = false, exp = false;
    // Keeps digits, one point (the setting's separator or '.') before any exponent, and one 'e'
    // only after a digit; any other character rejects the text, so thousands separators and inner
    // spaces fail.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            norm += c;
        } else if ((c == dec || c == '.') && !point && !exp) {
            point = true;
            norm += '.';
        } else if ((c == 'e' || c == 'E') && digits && !exp) {
            exp = true;
            norm += 'e';
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) norm += s[++i];
            // An exponent with nothing after it, as in "1e" or "1e+", is rejected.
            if (i + 1 >= s.size()) return false;
        } else {
            return false;
        }
    }
    // A bare sign or point such as "-" or "." has no digits and fails.
    if (!digits) return false;
    double v = 0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    // Out-of-range texts such as "1e999" make from_chars report an error, so they fail rather than
    // become infinity.
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
    out = neg ? -v : v;
    return true;
}

double strToFloat(const std::string& s)
{
    double v;
    if (!tryStrToFloat(s, v)) throw EngineError("'" + s + "' is not a valid floating point value");
    return v;
}

// ---------------------------------------------------------------------------------------
// Construction

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

// The to* methods pick the std::variant alternative by kind, so signed kinds must land in int64_t
// and unsigned kinds in uint64_t.
#define VDB_SIGNED(fn, T, kind)                                                              \
    Variant Variant::fn(T x)                                                                 \
    {                                                                                        \
        Variant v;                                                                           \
        v.m_type = kind;                                                                     \
        v.m_value = static_cast<int64_t>(x);                                                 \
        return v;                                                                            \
    }
#define VDB_UNSIGNED(fn, T, kind)                                                            \
    Variant Variant::fn(T x)                                                                 \
    {                                                                                        \
        Variant v;                                                                           \
        v.m_type = kind;                                                                     \
        v.m_value = static_cast<uint64_t>(x);                                                \
        return v;                                                                            \
    }
VDB_SIGNED(fromInt16, int16_t, VarType::SmallInt)
VDB_SIGNED(fromInt32, int32_t, VarType::Integer)
VDB_SIGNED(fromInt64, int64_t, VarType::Int64)
VDB_SIGNED(fromShortInt, int8_t, VarType::ShortInt)
VDB_UNSIGNED(fromByte, uint8_t, VarType::Byte)
VDB_UNSIGNED(fromWord, uint16_t, VarType::Word)
VDB_UNSIGNED(fromLongWord, uint32_t, VarType::LongWord)
#undef VDB_SIGNED
#undef VDB_UNSIGNED

Variant Variant::fromSingle(float x)
{
    Variant v;
    v.m_type = VarType::Single;
    // Stored widened to double; toString prints Single with 7 digits so the widening noise stays
    // hidden.
    v.m_value = static_cast<double>(x);
    return v;
}

Variant Variant::fromDouble(double x)
{
    Variant v;
    v.m_type = VarType::Double;
    v.m_value = x;
    return v;
}

Variant Variant::fromCurrency(double x)
{
    Variant v;
    v.m_type = VarType::Currency;
    // 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346, still a binary double.
    v.m_value = std::nearbyint(x * 10000.0) / 10000.0;
    return v;
}

Variant Variant::fromBool(bool x)
{
    Variant v;
    v.m_type = VarType::Boolean;
    v.m_value = x;
    return v;
}

Variant Variant::fromDate(double days)
{
    Variant v;
    v.m_type = VarType::Date;
    v.m_value = days;
    return v;
}

Variant Variant::fromAnsiString(std::string s)
{
    Variant v;
    v.m_type = VarType::String;
    v.m_value = std::move(s);
    return v;
}

Variant Variant::fromString(std::string s)
{
    Variant v;
    v.m_type = VarType::UString;
    v.m_value = std::move(s);
    return v;
}

// ---------------------------------------------------------------------------------------
// Conversions

bool Variant::isNumeric() const
{
    return isSignedKind(m_type) || isUnsignedKind(m_type) || isFloatKind(m_type);
}

double Variant::toDouble() const
{
    // Empty gives 0 and Date its day count; Null reaches the default branch and throws.
    if (isSignedKind(m_type)) return static_cast<double>(std::get<int64_t>(m_value));
    if (isUnsignedKind(m_type)) return static_cast<double>(std::get<uint64_t>(m_value));
    switch (m_type) {
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date: return std::get<double>(m_value);
    case VarType::Boolean: return std::get<bool>(m_value) ? 1.0 : 0.0;
    case VarType::Empty: return 0.0;
    case VarType::String:
    case VarType::UString: return strToFloat(std::get<std::string>(m_value));
    default: cannotConvert(m_type, "Double");
    }
}

int64_t Variant::toInt64() const
{
    if (isSignedKind(m_type)) return std::get<int64_t>(m_value);
    if (isUnsignedKind(m_type)) return static_cast<int64_t>(std::get<uint64_t>(m_value));
    switch (m_type) {
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    // Date rounds to the nearest whole day, dropping or carrying its time of day.
    case VarType::Date: return roundToInt64(std::get<double>(m_value), m_type);
    case VarType::Boolean: return std::get<bool>(m_value) ? 1 : 0;
    case VarType::Empty: return 0;
    case VarType::String:
    case VarType::UString: {
        const std::string& s = std::get<std::string>(m_value);
        std::string t = trim(s);
        int64_t i = 0;
        auto res = std::from_chars(t.data(), t.data() + t.size(), i);
        // A plain integer is taken exactly first, keeping all 64 bits; otherwise the float parser
        // is used, so with ',' set "2,5" gives 2 and "+7", which from_chars rejects, gives 7.
        if (!t.empty() && res.ec == std::errc() && res.ptr == t.data() + t.size()) return i;
        double d;
        if (!tryStrToFloat(s, d)) throw EngineError("'" + s + "' is not a valid integer value");
        return roundToInt64(d, m_type);
    }
    default: cannotConvert(m_type, "Int64");
    }
}

int32_t Variant::toInt32() const
{
    // LongWord 3000000000 or text "3000000000" throws here instead of wrapping.
    int64_t v = toInt64();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EngineError("Value " + std::to_string(v) + " is out of the range of an Integer");
    return static_cast<int32_t>(v);
}

bool Variant::toBool() const
{
    if (m_type == VarType::Boolean) return std::get<bool>(m_value);
    if (m_type == VarType::Empty) return false;
    if (isText()) {
        std::string t = trim(std::get<std::string>(m_value));
        std::string u;
        // The words match after trimming without regard to case, so " true " is true; other texts
        // must be numbers, where "0,0" is false and "2" true.
        for (char c : t) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == "TRUE") return true;
        if (u == "FALSE") return false;
        double d;
        if (tryStrToFloat(t, d)) return d != 0;
        throw EngineError("'" + t + "' is not a valid boolean value");
    }
    // Null throws; numeric kinds and Date are true when nonzero.
    if (m_type == VarType::Null) cannotConvert(m_type, "Boolean");
    return toDouble() != 0;
}

double Variant::toDateTime() const
{
    if (isText()) {
        const std::string& s = std::get<std::string>(m_value);
        if (auto d = parseDate(s)) return *d;
        throw EngineError("'" + s + "' is not a valid date");
    }
    if (m_type == VarType::Null) cannotConvert(m_type, "Date");
    return toDouble();
}

std::string Variant::toString() const
{
    if (isSignedKind(m_type)) return std::to_string(std::get<int64_t>(m_value));
    if (isUnsignedKind(m_type)) return std::to_string(std::get<uint64_t>(m_value));
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return "";
    // fromSingle(0.1f) holds 0.100000001490116… and prints "0,1" at 7 digits.
    case VarType::Single: return formatGeneral(std::get<double>(m_value), 7);
    case VarType::Double:
    case VarType::Currency: return floatToStr(std::get<double>(m_value));
    case VarType::Boolean: return std::get<bool>(m_value) ? "True" : "False";
    case VarType::Date: return formatDateTimeShort(std::get<double>(m_value));
    case VarType::String:
    case VarType::UString: return std::get<std::string>(m_value);
    default: return "";
    }
}

bool Variant::operator==(const Variant& o) const
{
    // Null equals only Null and Empty only Empty; neither equals zero or the other.
    if (isNullOrEmpty() || o.isNullOrEmpty()) return m_type == o.m_type;
    // String and UString with the same bytes are equal; text never equals a number, so "1" differs
    // from 1.
    if (isText() && o.isText())
        return std::get<std::string>(m_value) == std::get<std::string>(o.m_value);
    if (isText() || o.isText()) return false;
    // Boolean equals only Boolean and Date only Date, so Date 1.0 differs from Double 1.0.
    if (m_type == VarType::Boolean || o.m_type == VarType::Boolean)
        return m_type == o.m_type && std::get<bool>(m_value) == std::get<bool>(o.m_value);
    if ((m_type == VarType::Date) != (o.m_type == VarType::Date)) return false;
    // Across signedness the value must also be non-negative; integer against float falls through
    // to doubles, so Integer 2 equals Double 2.0 while NaN never equals itself.
    if ((isSignedKind(m_type) || isUnsignedKind(m_type)) &&
        (isSignedKind(o.m_type) || isUnsignedKind(o.m_type)))
        return toInt64() == o.toInt64() &&
               (isUnsignedKind(m_type) == isUnsignedKind(o.m_type) || toInt64() >= 0);
    return toDouble() == o.toDouble();
}

}  // namespace vdb
