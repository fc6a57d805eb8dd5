// The Oracle built-in functions on a SQLite connection, the pseudo-columns SYSDATE and
// USER, the DUAL table and the helpers that the translated statements call (ORA_CONCAT,
// ORA_DIVISOR, ORA_NK, ORA_COUNT_DISTINCT).
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "engine_error.h"
#include "oracle_dialect.h"
#include "oracle_format.h"

namespace vdb {

namespace {

using ora::OraFailure;

// Per-connection state that every function registered through Registrar::add reaches from its user
// data. ORA_NLS_NUMERIC_CHARACTERS rewrites nls, and number parsing and formatting read it.
struct Session {
    std::string user;
    ora::NumericChars nls;
};
using SessionPtr = std::shared_ptr<Session>;

// Shared by the whole process, not kept per connection. setSysdateOverride writes fixed and
// ORA_SYSDATE reads it, both under the mutex.
struct Clock {
    std::mutex mutex;
    std::optional<double> fixed;
};
// A function-local static is built on first use, so no initialisation order across files can see
// it unconstructed.
Clock& clock()
{
    static Clock c;
    return c;
}

// The user data is a heap SessionPtr made for each registration in Registrar::add, so two
// dereferences reach the Session. Only functions registered through add may call this, because
// window() registers no user data.
Session& session(sqlite3_context* ctx)
{
    return **static_cast<SessionPtr*>(sqlite3_user_data(ctx));
}

// ---- argument access ----

std::string hex(const void* data, int n)
{
    // Each byte becomes two upper-case hex digits, high half first, so byte 0x3A gives "3A".
    static const char digits[] = "0123456789ABCDEF";
    std::string r;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (int i = 0; i < n; ++i) {
        r += digits[p[i] >> 4];
        r += digits[p[i] & 15];
    }
    return r;
}

// Oracle's text of any value; nullopt for NULL (and for '', which is NULL in Oracle).
std::optional<std::string> text(sqlite3_context* ctx, sqlite3_value* v)
{
    // Oracle's text form of each storage class. Integers print plainly, floats use the session's
    // numeric characters, and blobs print as hex.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return ora::integerToText(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return ora::numberToText(sqlite3_value_double(v), session(ctx).nls);
    case SQLITE_BLOB:
        return hex(sqlite3_value_blob(v), sqlite3_value_bytes(v));
    default: {
        // sqlite3_value_text is called before sqlite3_value_bytes so the byte count is that of the
        // UTF-8 text just produced.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        int n = sqlite3_value_bytes(v);
        if (!p || n == 0) return std::nullopt;
        return std::string(p, n);
    }
    }
}

// Text is parsed with the session's numeric characters. A blob always raises ORA-01722.
std::optional<double> number(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        auto t = text(ctx, v);
        if (!t) return std::nullopt;
        return ora::parseNumber(*t, session(ctx).nls);
    }
    default:
        throw OraFailure("ORA-01722: invalid number");
    }
}

// Only the storage class counts, so the text '12' is not numeric here. TO_NUMBER, TO_DATE,
// GREATEST and LEAST therefore treat it as text.
bool isNumeric(sqlite3_value* v)
{
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A date argument: a day number, or a text in the default format dd/mm/yyyy [hh24:mi:ss].
std::optional<double> date(sqlite3_context* ctx, sqlite3_value* v)
{
    // Text is parsed with the full default format and the current local time. Integers and floats
    // are taken as day numbers.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        auto t = text(ctx, v);
        if (!t) return std::nullopt;
        return ora::parseDate(*t, "DD/MM/YYYY HH24:MI:SS", ora::localNow());
    }
    return number(ctx, v);
}

// The magnitude is bounded below INT_MAX (2147483647) before the cast, which then truncates toward
// zero. For example 3.9 gives 3, -3.9 gives -3, and 3e9 raises ORA-01426.
int toInt(double d)
{
    if (!std::isfinite(d) || std::fabs(d) > 2.0e9) throw OraFailure("ORA-01426: numeric overflow");
    return static_cast<int>(std::trunc(d));
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so callers may pass temporaries.
    if (s.empty()) sqlite3_result_null(ctx);  // '' is NULL
    else sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A whole number comes back as an integer, so keys compare and print as such.
void resultNumber(sqlite3_context* ctx, double d)
{
    // 9e15 is below 2^53, where doubles still hold every integer exactly. 42.0 returns the integer
    // 42, while 42.5, infinities and NaN stay doubles.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// Every function runs through here: no exception may cross SQLite's C frames.
template <Fn F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // OraFailure messages already start with their ORA code and pass through as is. Any other
    // exception is wrapped as ORA-00600 with its message.
    try {
        F(ctx, argc, argv);
    } catch (const OraFailure& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        // Reports SQLITE_NOMEM instead of an ORA text.
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        std::string m = std::string("ORA-00600: internal error code, arguments: [") + e.what() + "]";
        sqlite3_result_error(ctx, m.c_str(), -1);
    }
}

// Catches only SQL NULL. Empty text still gets through and is turned into NULL later by text().
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// ---- pseudo-columns and helpers of the translation ----

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The override is copied under the lock and the clock is read outside it.
    std::optional<double> fixed;
    {
        std::lock_guard<std::mutex> lock(clock().mutex);
        fixed = clock().fixed;
    }
    sqlite3_result_double(ctx, fixed ? *fixed : ora::localNow());
}

// The name was folded to upper case at registration. An empty name returns NULL through
// resultText.
void fnUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, session(ctx).user); }

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // NULL and empty parts add nothing, so 'a' || NULL gives 'a'. Only when every part is empty is
    // the result NULL.
    std::string r;
    for (int i = 0; i < argc; ++i)
        if (auto t = text(ctx, argv[i])) r += *t;
    resultText(ctx, r);
}

// NULL passes through, and zero raises ORA-01476 where SQLite's own division would give NULL.
// Returning a double makes the enclosing division floating point, so 7 divided by ORA_DIVISOR(2)
// is 3.5, not SQLite's integer 3.
void fnDivisor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto d = number(ctx, argv[0]);
    if (!d) return sqlite3_result_null(ctx);
    if (*d == 0) throw OraFailure("ORA-01476: divisor is equal to zero");
    sqlite3_result_double(ctx, *d);
}

// DECODE's key: NULL becomes a value that equals only itself.
void fnNullKey(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A NULL argument becomes one fixed blob, so two NULL keys compare equal under = while NULL
    // itself never does. SQLITE_STATIC is enough because the marker is static storage.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        static const char marker[] = "\xff\x00NULL";
        sqlite3_result_blob(ctx, marker, sizeof marker - 1, SQLITE_STATIC);
    } else {
        // Every non-NULL value is returned unchanged with its storage class.
        sqlite3_result_value(ctx, argv[0]);
    }
}

void fnNls(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto t = text(ctx, argv[0]);
    // Exactly two bytes, distinct and neither a digit. A multi-byte UTF-8 character therefore
    // fails the size test.
    if (!t || t->size() != 2 || (*t)[0] == (*t)[1] || std::isdigit(static_cast<unsigned char>((*t)[0])) ||
        std::isdigit(static_cast<unsigned char>((*t)[1])))
        throw OraFailure("ORA-12705: invalid or unknown NLS parameter value specified");
    // The two characters are stored in order into the shared Session, so later calls on this
    // connection use them.
    session(ctx).nls = {(*t)[0], (*t)[1]};
    sqlite3_result_null(ctx);
}

// ---- conversions ----

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // With no format, any value just becomes its Oracle text.
    if (argc == 1) {
        auto t = text(ctx, argv[0]);
        return t ? resultText(ctx, *t) : sqlite3_result_null(ctx);
    }
    auto fmt = text(ctx, argv[1]);
    if (!fmt) return sqlite3_result_null(ctx);
    // The format text decides how the first argument is read. A number format formats it as a
    // number with the session characters, and any other format formats it as a date, which may be
    // a day number or default-format text.
    if (ora::isNumberFormat(*fmt)) {
        auto n = number(ctx, argv[0]);
        if (!n) return sqlite3_result_null(ctx);
        return resultText(ctx, ora::formatNumber(*n, *fmt, session(ctx).nls));
    }
    auto d = date(ctx, argv[0]);
    if (!d) return sqlite3_result_null(ctx);
    resultText(ctx, ora::formatDate(*d, *fmt));
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // The same default format that date() uses for text arguments.
    std::string fmt = "DD/MM/YYYY HH24:MI:SS";
    if (argc == 2) {
        auto f = text(ctx, argv[1]);
        if (!f) return sqlite3_result_null(ctx);
        fmt = *f;
    }
    if (isNumeric(argv[0])) {
        // Already a date: Oracle turns it into text and back, which keeps what the format
        // holds (TO_DATE(d, 'DD/MM/YYYY') is the day of d).
        double d = sqlite3_value_double(argv[0]);
        // With no format a day number is returned as it is.
        if (argc == 1) return sqlite3_result_double(ctx, d);
        return sqlite3_result_double(ctx, ora::parseDate(ora::formatDate(d, fmt), fmt, d));
    }
    auto t = text(ctx, argv[0]);
    if (!t) return sqlite3_result_null(ctx);
    // Text is parsed against the format, with the current local time passed alongside.
    sqlite3_result_double(ctx, ora::parseDate(*t, fmt, ora::localNow()));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Integers and floats come back unchanged, keeping their storage class.
    if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    auto t = text(ctx, argv[0]);
    if (!t) return sqlite3_result_null(ctx);
    if (argc == 2) {
        auto f = text(ctx, argv[1]);
        if (!f) return sqlite3_result_null(ctx);
        // Whole results are stored as integers by resultNumber, so TO_NUMBER('12') gives integer
        // 12.
        return resultNumber(ctx, ora::parseNumberFormat(*t, *f, session(ctx).nls));
    }
    resultNumber(ctx, ora::parseNumber(*t, session(ctx).nls));
}

// A second argument that is a text which is no number: a date format.
bool isDateFormatArg(sqlite3_value* v)
{
    // Any letter makes the argument a date format. 'MM' or 'YYYY' are formats, while '2' or '-1'
    // are digit counts.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) return false;
    for (; *p; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p))) return true;
    return false;
}

template <bool Round>
void fnRoundTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Date rounding works on a day number or date text with the given unit format.
    if (argc == 2 && isDateFormatArg(argv[1])) {
        auto d = date(ctx, argv[0]);
        auto f = text(ctx, argv[1]);
        if (!d || !f) return sqlite3_result_null(ctx);
        return sqlite3_result_double(ctx, Round ? ora::roundDate(*d, *f) : ora::truncDate(*d, *f));
    }
    int digits = 0;
    if (argc == 2) {
        auto n = number(ctx, argv[1]);
        if (!n) return sqlite3_result_null(ctx);
        // Digit counts are truncated and bounded by toInt.
        digits = toInt(*n);
    }
    // An integer with zero or more digits is already exact, so ROUND(7, 2) returns 7 unchanged. A
    // negative count, as in ROUND(1234, -2), still goes through roundDecimal.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    auto x = number(ctx, argv[0]);
    if (!x) return sqlite3_result_null(ctx);
    double r = Round ? ora::roundDecimal(*x, digits) : ora::truncDecimal(*x, digits);
    // A float input stays a double even when the result is whole. Integer and text inputs go
    // through resultNumber and may become integers.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) sqlite3_result_double(ctx, r);
    else resultNumber(ctx, r);
}

// ---- text ----

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    auto s = text(ctx, argv[0]);
    auto p = number(ctx, argv[1]);
    if (!s || !p) return sqlite3_result_null(ctx);
    // Lengths and positions count code points, not bytes.
    long long len = static_cast<long long>(ora::utf8Length(*s));
    long long pos = static_cast<long long>(std::trunc(*p));
    // Position 0 acts as 1, and a negative position counts from the end. SUBSTR('abcdef', -2)
    // gives pos 6 - 2 + 1 = 5 and count 2, so the result is 'ef'.
    if (pos == 0) pos = 1;
    if (pos < 0) pos = len + pos + 1;
    // A start before the beginning or after the end gives NULL. For example SUBSTR('abc', -5)
    // makes pos -1.
    if (pos < 1 || pos > len) return sqlite3_result_null(ctx);
    long long count = len - pos + 1;
    if (argc == 3) {
        auto l = number(ctx, argv[2]);
        if (!l) return sqlite3_result_null(ctx);
        if (*l < 1) return sqlite3_result_null(ctx);
        // Lengths below 1 give NULL. The cap at 1e15 keeps the cast to long long from overflowing
        // on huge lengths.
        count = std::min<long long>(count, static_cast<long long>(std::trunc(std::min(*l, 1e15))));
    }
    // utf8Offset turns code point counts into byte offsets. b is measured within the remainder
    // from a, then shifted by a.
    size_t a = ora::utf8Offset(*s, static_cast<size_t>(pos - 1));
    size_t b = a + ora::utf8Offset(s->substr(a), static_cast<size_t>(count));
    resultText(ctx, s->substr(a, b - a));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    auto s = text(ctx, argv[0]);
    auto sub = text(ctx, argv[1]);
    if (!s || !sub) return sqlite3_result_null(ctx);
    long long pos = 1, occurrence = 1;
    // The third argument sets the start position and the fourth the occurrence, both truncated and
    // bounded to 1e15.
    for (int k = 2; k < argc; ++k) {
        auto v = number(ctx, argv[k]);
        if (!v) return sqlite3_result_null(ctx);
        if (std::fabs(*v) > 1e15) throw OraFailure("ORA-01428: argument is out of range");
        (k == 2 ? pos : occurrence) = static_cast<long long>(std::trunc(*v));
    }
    if (occurrence < 1) throw OraFailure("ORA-01428: argument '" + std::to_string(occurrence) + "' is out of range");
    // Work on code points.
    std::vector<uint32_t> h, n;
    // Both strings are decoded to code points, so results are character positions. The needle is
    // never empty, because text() turns '' into NULL.
    for (size_t i = 0; i < s->size();) h.push_back(ora::decodeUtf8(*s, i));
    for (size_t i = 0; i < sub->size();) n.push_back(ora::decodeUtf8(*sub, i));
    long long len = static_cast<long long>(h.size()), nl = static_cast<long long>(n.size());
    auto matchAt = [&](long long i) {
        if (i < 0 || i + nl > len) return false;
        for (long long k = 0; k < nl; ++k)
            if (h[i + k] != n[k]) return false;
        return true;
    };
    // A start position of 0 always finds nothing.
    if (pos == 0) return sqlite3_result_int(ctx, 0);
    long long found = 0;
    // The forward search moves one code point at a time, so matches may overlap. INSTR('aaa',
    // 'aa', 1, 2) counts matches at 0 and 1 and returns 2.
    if (pos > 0) {
        for (long long i = pos - 1; i + nl <= len; ++i)
            if (matchAt(i) && ++found == occurrence) return sqlite3_result_int64(ctx, i + 1);
    } else {
        // A negative start scans backward from index len + pos. INSTR('abcabc', 'bc', -1) starts
        // at 5, which is too short for the needle, then matches at 4 and returns 5.
        for (long long i = len + pos; i >= 0; --i)
            if (matchAt(i) && ++found == occurrence) return sqlite3_result_int64(ctx, i + 1);
    }
    sqlite3_result_int(ctx, 0);
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Counts code points. LENGTH('') is NULL because text() gives nullopt.
    auto s = text(ctx, argv[0]);
    if (!s) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(ora::utf8Length(*s)));
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto s = text(ctx, argv[0]);
    return s ? resultText(ctx, ora::upperUtf8(*s)) : sqlite3_result_null(ctx);
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto s = text(ctx, argv[0]);
    return s ? resultText(ctx, ora::lowerUtf8(*s)) : sqlite3_result_null(ctx);
}

// like(pattern, text [, escape]): the LIKE operator, case-sensitive as Oracle's.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    auto p = text(ctx, argv[0]);
    auto t = text(ctx, argv[1]);
    if (!p || !t) return sqlite3_result_null(ctx);
    // 0 is passed to likeMatch when no escape is given.
    uint32_t escape = 0;
    if (argc == 3) {
        auto e = text(ctx, argv[2]);
        // The escape must be exactly one code point, and it may be several bytes long.
        if (!e || ora::utf8Length(*e) != 1) throw OraFailure("ORA-01425: escape character must be character string of length 1");
        size_t i = 0;
        escape = ora::decodeUtf8(*e, i);
    }
    sqlite3_result_int(ctx, ora::likeMatch(*p, *t, escape) ? 1 : 0);
}

template <bool Left>
void fnPad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    auto s = text(ctx, argv[0]);
    auto n = number(ctx, argv[1]);
    std::optional<std::string> pad = std::string(" ");
    if (argc == 3) pad = text(ctx, argv[2]);
    if (!s || !n || !pad) return sqlite3_result_null(ctx);
    double want = std::trunc(*n);
    // Widths below 1 give NULL, and widths above 32767 raise ORA-01489.
    if (want < 1) return sqlite3_result_null(ctx);
    if (want > 32767) throw OraFailure("ORA-01489: result of string concatenation is too long");
    size_t width = static_cast<size_t>(want);
    size_t len = ora::utf8Length(*s);
    // A string at least as long as the width is cut to it, so LPAD('abcdef', 3) gives 'abc'.
    if (len >= width) return resultText(ctx, s->substr(0, ora::utf8Offset(*s, width)));
    std::string fill;
    size_t padLen = ora::utf8Length(*pad);
    size_t needed = width - len;
    // Whole copies of the pad come first, then a partial copy. LPAD('ab', 7, 'xyz') needs 5, adds
    // 'xyz', then the 2 code points 'xy', giving 'xyzxyab'. padLen is never 0, because an empty
    // pad is NULL.
    while (needed >= padLen) {
        fill += *pad;
        needed -= padLen;
    }
    fill += pad->substr(0, ora::utf8Offset(*pad, needed));
    resultText(ctx, Left ? fill + *s : *s + fill);
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // This function does not check anyNull. A NULL search text returns the string unchanged, and a
    // NULL or missing replacement deletes each match, so REPLACE('a-b-c', '-') gives 'abc'.
    auto s = text(ctx, argv[0]);
    if (!s) return sqlite3_result_null(ctx);
    auto from = text(ctx, argv[1]);
    std::optional<std::string> to;
    if (argc == 3) to = text(ctx, argv[2]);
    if (!from) return resultText(ctx, *s);
    std::string r;
    size_t a = 0;
    while (true) {
        size_t b = s->find(*from, a);
        if (b == std::string::npos) break;
        r += s->substr(a, b - a);
        if (to) r += *to;
        // The search resumes after the match, so inserted text is never searched again.
        a = b + from->size();
    }
    r += s->substr(a);
    resultText(ctx, r);
}

template <int Side>  // 1 leading, 2 trailing, 3 both
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    auto s = text(ctx, argv[0]);
    // The second argument is a set of characters removed in any order. LTRIM('xyxab', 'xy') gives
    // 'ab', and a result trimmed to nothing is NULL.
    std::optional<std::string> set = std::string(" ");
    if (argc == 2) set = text(ctx, argv[1]);
    if (!s || !set) return sqlite3_result_null(ctx);
    std::vector<uint32_t> chars, cps;
    for (size_t i = 0; i < set->size();) chars.push_back(ora::decodeUtf8(*set, i));
    for (size_t i = 0; i < s->size();) cps.push_back(ora::decodeUtf8(*s, i));
    auto in = [&](uint32_t c) { return std::find(chars.begin(), chars.end(), c) != chars.end(); };
    size_t a = 0, b = cps.size();
    if (Side & 1)
        while (a < b && in(cps[a])) ++a;
    if (Side & 2)
        while (b > a && in(cps[b - 1])) --b;
    std::string r;
    for (size_t k = a; k < b; ++k) ora::appendUtf8(r, cps[k]);
    resultText(ctx, r);
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto n = number(ctx, argv[0]);
    if (!n) return sqlite3_result_null(ctx);
    // The value must be a Unicode code point. The cast then truncates, so CHR(65.7) encodes 65.
    if (*n < 0 || *n > 0x10FFFF) throw OraFailure("ORA-01428: argument is out of range");
    std::string r;
    ora::appendUtf8(r, static_cast<uint32_t>(*n));
    sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// ---- numbers ----

template <bool Greatest>
void fnGreatestLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Needed because nArg -1 lets SQLite call this with no arguments at all.
    if (argc == 0) throw OraFailure("ORA-00938: not enough arguments for function");
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // The first argument's storage class decides the comparison. If it is numeric, every argument
    // is compared as a number, with text parsed. Otherwise every argument is compared as text,
    // byte by byte.
    if (isNumeric(argv[0])) {
        int best = 0;
        double bestValue = sqlite3_value_double(argv[0]);
        for (int i = 1; i < argc; ++i) {
            auto v = number(ctx, argv[i]);
            if (!v) return sqlite3_result_null(ctx);
            if (Greatest ? *v > bestValue : *v < bestValue) {
                best = i;
                bestValue = *v;
            }
        }
        // A numeric winner keeps its storage class. A parsed text winner goes through
        // resultNumber, so GREATEST(1, '3') gives integer 3.
        if (isNumeric(argv[best])) return sqlite3_result_value(ctx, argv[best]);
        return resultNumber(ctx, bestValue);
    }
    auto first = text(ctx, argv[0]);
    if (!first) return sqlite3_result_null(ctx);
    std::string bestValue = *first;
    for (int i = 1; i < argc; ++i) {
        auto v = text(ctx, argv[i]);
        if (!v) return sqlite3_result_null(ctx);
        if (Greatest ? *v > bestValue : *v < bestValue) bestValue = *v;
    }
    resultText(ctx, bestValue);
}

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        // INT64_MIN has no positive int64, so its absolute value comes back as a double.
        if (v == INT64_MIN) return sqlite3_result_double(ctx, -static_cast<double>(v));
        return sqlite3_result_int64(ctx, v < 0 ? -v : v);
    }
    auto n = number(ctx, argv[0]);
    if (!n) return sqlite3_result_null(ctx);
    // Floats and text come back as doubles.
    sqlite3_result_double(ctx, std::fabs(*n));
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto a = number(ctx, argv[0]);
    auto b = number(ctx, argv[1]);
    if (!a || !b) return sqlite3_result_null(ctx);
    // MOD(a, 0) returns a.
    if (*b == 0) return resultNumber(ctx, *a);
    // The quotient is truncated, so the sign follows a: MOD(-7, 3) = -7 - 3 * (-2) = -1. Rounding
    // to 12 decimals turns MOD(0.3, 0.1), which computes 0.09999999999999998, into 0.1.
    resultNumber(ctx, ora::roundDecimal(*a - *b * std::trunc(*a / *b), 12));
}

template <int Kind>  // 0 floor, 1 ceil, 2 sign
void fnFloorCeilSign(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto a = number(ctx, argv[0]);
    if (!a) return sqlite3_result_null(ctx);
    // SIGN yields -1, 0 or 1. resultNumber stores whole results such as these as integers.
    double r = Kind == 0 ? std::floor(*a) : Kind == 1 ? std::ceil(*a) : (*a > 0) - (*a < 0);
    resultNumber(ctx, r);
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto a = number(ctx, argv[0]);
    auto b = number(ctx, argv[1]);
    if (!a || !b) return sqlite3_result_null(ctx);
    double r = std::pow(*a, *b);
    // A negative base with a fractional exponent gives NaN, so POWER(-8, 1/3) raises ORA-01428.
    // Infinite results pass through as doubles.
    if (std::isnan(r)) throw OraFailure("ORA-01428: argument is out of range");
    resultNumber(ctx, r);
}

// ---- dates ----

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto d = date(ctx, argv[0]);
    auto n = number(ctx, argv[1]);
    if (!d || !n) return sqlite3_result_null(ctx);
    // The month count is truncated and bounded by toInt.
    sqlite3_result_double(ctx, ora::addMonths(*d, toInt(*n)));
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto d = date(ctx, argv[0]);
    if (!d) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, ora::lastDay(*d));
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto a = date(ctx, argv[0]);
    auto b = date(ctx, argv[1]);
    if (!a || !b) return sqlite3_result_null(ctx);
    resultNumber(ctx, ora::monthsBetween(*a, *b));
}

// ---- COUNT(DISTINCT x) OVER (...) ----

struct DistinctCounter {
    // Keys are mapped to how many rows in the current window frame hold them. The distinct count
    // is the map's size.
    std::map<std::string, sqlite3_int64> counts;
};

// A prefix letter keeps the kinds apart, so text '1' and integer 1 differ while integer 1 and
// float 1.0 both become "n1".
std::optional<std::string> distinctKey(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return "n" + std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        double d = sqlite3_value_double(v);
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return "n" + std::to_string(static_cast<sqlite3_int64>(d));
        char buf[40];
        // 17 significant digits are enough to tell every double apart.
        std::snprintf(buf, sizeof buf, "n%.17g", d);
        return std::string(buf);
    }
    case SQLITE_BLOB:
        return "b" + std::string(static_cast<const char*>(sqlite3_value_blob(v)) ? static_cast<const char*>(sqlite3_value_blob(v)) : "",
                                 sqlite3_value_bytes(v));
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        int n = sqlite3_value_bytes(v);
        // Empty text, like NULL, is not counted.
        if (!p || n == 0) return std::nullopt;  // '' is NULL
        return "t" + std::string(p, n);
    }
    }
}

// The aggregate context holds only a pointer, because SQLite's raw memory is not a constructed
// object. SQLite zero-fills it on first allocation, so a null slot means no counter yet. With
// create false, the result is null when no row was ever stepped.
DistinctCounter* counter(sqlite3_context* ctx, bool create)
{
    auto** slot = static_cast<DistinctCounter**>(
        sqlite3_aggregate_context(ctx, create ? sizeof(DistinctCounter*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new DistinctCounter();
    return *slot;
}

void distinctStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Registered directly, not through guarded, so it catches allocation failure itself.
    try {
        auto key = distinctKey(argv[0]);
        DistinctCounter* c = counter(ctx, true);
        if (!c) return sqlite3_result_error_nomem(ctx);
        if (key) ++c->counts[*key];
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

void distinctInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto key = distinctKey(argv[0]);
    DistinctCounter* c = counter(ctx, false);
    if (!c || !key) return;
    auto it = c->counts.find(*key);
    // An entry is erased when its count reaches zero, so size() stays equal to the number of
    // distinct keys in the frame.
    if (it != c->counts.end() && --it->second == 0) c->counts.erase(it);
}

void distinctValue(sqlite3_context* ctx)
{
    DistinctCounter* c = counter(ctx, false);
    // A frame that never received a row counts 0.
    sqlite3_result_int64(ctx, c ? static_cast<sqlite3_int64>(c->counts.size()) : 0);
}

void distinctFinal(sqlite3_context* ctx)
{
    distinctValue(ctx);
    auto** slot = static_cast<DistinctCounter**>(sqlite3_aggregate_context(ctx, 0));
    if (slot && *slot) {
        // SQLite frees only the pointer slot, so the map is deleted here after the final value is
        // reported.
        delete *slot;
        *slot = nullptr;
    }
}

// ---- registration ----

void destroySession(void* p) { delete static_cast<SessionPtr*>(p); }

// Keeps the last failing return code instead of stopping, so every registration is attempted and
// checked once at the end.
class Registrar {
public:
    Registrar(sqlite3* db, SessionPtr s) : m_db(db), m_session(std::move(s)) {}

    void add(const char* name, int nArg, Fn fn, bool deterministic = true)
    {
        int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each function gets its own heap SessionPtr, freed by destroySession when SQLite drops
        // the function. All of them share one Session.
        int rc = sqlite3_create_function_v2(m_db, name, nArg, flags, new SessionPtr(m_session), fn,
                                            nullptr, nullptr, destroySession);
        if (rc != SQLITE_OK) m_rc = rc;
    }
    void window(const char* name)
    {
        // No user data is passed, so the distinct callbacks must not call session().
        int rc = sqlite3_create_window_function(m_db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                nullptr, distinctStep, distinctFinal,
                                                distinctValue, distinctInverse, nullptr);
        if (rc != SQLITE_OK) m_rc = rc;
    }
    int rc() const { return m_rc; }

private:
    sqlite3* m_db;
    SessionPtr m_session;
    int m_rc = SQLITE_OK;
};

}  // namespace

void registerOracleBuiltins(sqlite3* db, const std::string& user)
{
    if (!db) throw EngineError("No database connection to register the built-ins on");
    // One Session per call, shared by every function registered on this connection.
    auto s = std::make_shared<Session>();
    // Oracle folds unquoted user names to upper case.
    for (char c : user) s->user += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Registrar r(db, s);

    // SYSDATE and USER are constant within one statement: deterministic lets SQLite
    // evaluate them once per execution.
    r.add("ORA_SYSDATE", 0, guarded<fnSysdate>);
    r.add("ORA_USER", 0, guarded<fnUser>);
    r.add("ORA_CONCAT", -1, guarded<fnConcat>);
    r.add("ORA_DIVISOR", 1, guarded<fnDivisor>);
    r.add("ORA_NK", 1, guarded<fnNullKey>);
    // Registered as not deterministic because it changes session state, so SQLite runs each call
    // instead of reusing a result.
    r.add("ORA_NLS_NUMERIC_CHARACTERS", 1, guarded<fnNls>, false);
    r.window("ORA_COUNT_DISTINCT");

    // The same implementation is registered once per argument count. SQLite picks it by the count
    // used in the call, and any other count is rejected by SQLite.
    for (int n : {1, 2}) {
        r.add("TO_CHAR", n, guarded<fnToChar>);
        r.add("TO_DATE", n, guarded<fnToDate>);
        r.add("TO_NUMBER", n, guarded<fnToNumber>);
        r.add("TRUNC", n, guarded<fnRoundTrunc<false>>);
        r.add("ROUND", n, guarded<fnRoundTrunc<true>>);
        r.add("TRIM", n, guarded<fnTrim<3>>);
        r.add("LTRIM", n, guarded<fnTrim<1>>);
        r.add("RTRIM", n, guarded<fnTrim<2>>);
    }
    for (int n : {2, 3}) {
        r.add("SUBSTR", n, guarded<fnSubstr>);
        r.add("LIKE", n, guarded<fnLike>);
        r.add("LPAD", n, guarded<fnPad<true>>);
        r.add("RPAD", n, guarded<fnPad<false>>);
        r.add("REPLACE", n, guarded<fnReplace>);
    }
    for (int n : {2, 3, 4}) r.add("INSTR", n, guarded<fnInstr>);
    r.add("LENGTH", 1, guarded<fnLength>);
    r.add("UPPER", 1, guarded<fnUpper>);
    r.add("LOWER", 1, guarded<fnLower>);
    r.add("CHR", 1, guarded<fnChr>);
    r.add("GREATEST", -1, guarded<fnGreatestLeast<true>>);
    r.add("LEAST", -1, guarded<fnGreatestLeast<false>>);
    r.add("ABS", 1, guarded<fnAbs>);
    r.add("MOD", 2, guarded<fnMod>);
    r.add("FLOOR", 1, guarded<fnFloorCeilSign<0>>);
    r.add("CEIL", 1, guarded<fnFloorCeilSign<1>>);
    r.add("SIGN", 1, guarded<fnFloorCeilSign<2>>);
    r.add("POWER", 2, guarded<fnPower>);
    r.add("ADD_MONTHS", 2, guarded<fnAddMonths>);
    r.add("LAST_DAY", 1, guarded<fnLastDay>);
    r.add("MONTHS_BETWEEN", 2, guarded<fnMonthsBetween>);
    // sqlite3_errmsg gives the connection's latest error.
    if (r.rc() != SQLITE_OK)
        throw EngineError(std::string("Cannot register the Oracle built-ins: ") + sqlite3_errmsg(db));

    // Double quotes are identifiers only, as in Oracle: an unknown "NAME" is an error, not
    // a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    char* err = nullptr;
    // A TEMP view belongs to this connection and is not stored in the database file. IF NOT EXISTS
    // makes a repeated registration harmless.
    int rc = sqlite3_exec(db, "CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY", nullptr,
                          nullptr, &err);
    if (rc != SQLITE_OK) {
        // err may be null, in which case the text for the return code is used.
        std::string m = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw EngineError("Cannot create DUAL: " + m);
    }
}

// Affects every connection in the process. nullopt returns ORA_SYSDATE to the local clock.
void setSysdateOverride(std::optional<double> days)
{
    std::lock_guard<std::mutex> lock(clock().mutex);
    clock().fixed = days;
}

void setNumericCharacters(sqlite3* db, const std::string& decimalAndGroup)
{
    // Going through SQL runs fnNls, so the value is checked and stored in this connection's own
    // Session.
    std::string sql = "SELECT ORA_NLS_NUMERIC_CHARACTERS(?1)";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, decimalAndGroup.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        // A returned row means the call succeeded.
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        // The connection's error is taken before the statement is finalized.
        OracleError e = oracleErrorFrom(db, rc);
        sqlite3_finalize(st);
        throw EngineError(e.text, e.code);
    }
    sqlite3_finalize(st);
}

}  // namespace vdb
