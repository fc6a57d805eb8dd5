// Oracle SQL to SQLite: a lexer that knows literals, quoted identifiers, comments and
// parameters; a tree of parenthesised groups; and an emitter that rewrites the Oracle
// constructs on that tree. Translations are cached per exact text.
#include "oracle_dialect.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine_error.h"

namespace vdb {

namespace {

// ---------------------------------------------------------------------------------------
// Names of stored routines that contain a dot, declared by the connections.

struct FunctionNames {
    // Guards every field of this struct; Translator::run copies both sets and translateCached
    // reads the generation while holding it.
    std::mutex mutex;
    // Full routine keys, upper-cased, each containing at least one dot, as stored by
    // declareFunctionKeys and matched by emitName against nameKey output.
    std::unordered_set<std::string> names;
    std::unordered_set<std::string> firstParts;  // "VELTO" of "VELTO.PKG_VELTO.GET_EMPRESA"
    // Grows by one on each declareFunctionKeys call that adds at least one new name; cache entries
    // stamped with an older value are translated again on their next lookup.
    uint64_t generation = 0;
};

// A function-local static, so it is built once on first use, with initialisation that C++ makes
// thread-safe; all connections and threads share it.
FunctionNames& functionNames()
{
    static FunctionNames f;
    return f;
}

// Upper-cases byte by byte; each char goes through unsigned char first because std::toupper is
// undefined for negative values other than EOF, which bytes above 127 would otherwise become.
std::string upper(const std::string& s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Every lexing, parsing and block error leaves through here as an EngineError carrying the
// Oracle-style text and its numeric code, so no partial Translation is ever returned.
[[noreturn]] void oraFail(const std::string& text, int code) { throw EngineError(text, code); }

// ---------------------------------------------------------------------------------------
// Tokens

enum class Kind { Space, Word, Name, QIdent, String, Number, Param, Op };

// One lexeme. Runs of whitespace and comments survive as Space tokens so the output keeps the
// input's layout; groups refer to tokens by index into Translator::m_toks.
struct Token {
    Kind kind;
    std::string text;   // as it goes to SQLite (Param: "?N"; String: SQL literal)
    std::string upper;          // Word: upper-cased text
    bool emptyString = false;   // String: '' (NULL in Oracle)
};

// The parts of a dotted name, quoted ones with their quotes.
std::vector<std::string> nameParts(const std::string& text)
{
    std::vector<std::string> parts;
    size_t a = 0;
    bool quoted = false;
    // Runs one step past the end so the last part is pushed, and toggles on every double quote so
    // dots inside quotes do not split: S."A.B".C gives S, "A.B" and C.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i == text.size() || (!quoted && text[i] == '.')) {
            parts.push_back(text.substr(a, i - a));
            a = i + 1;
        }
    }
    return parts;
}

// Bytes from 0x80 up count as letters, so the bytes of a UTF-8 identifier lex as part of one word
// instead of as operators.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// Digits, '$' and '#' may continue a word but never start one, which lets a leading digit or '.'
// go to number().
bool isWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

// Turns the input into Space, Word, Name, QIdent, String, Number, Param and Op tokens in one
// left-to-right pass; string literals are re-quoted in SQL form and bind variables are renumbered
// into m_params.
class Lexer {
public:
    // m_params is the caller's vector (Translation::params) and is appended to in order of first
    // appearance; the target only chooses the bind mark, '$' for PostgreSQL and '?' otherwise.
    Lexer(const std::string& in, std::vector<std::string>& params, SqlTarget target)
        : m_in(in), m_params(params), m_paramMark(target == SqlTarget::PostgreSQL ? "$" : "?")
    {
    }

    std::vector<Token> run()
    {
        std::vector<Token> toks;
        // A size guess only: roughly one token per three input characters, plus a little headroom
        // for very short statements.
        toks.reserve(m_in.size() / 3 + 8);
        const size_t n = m_in.size();
        size_t i = 0;
        while (i < n) {
            unsigned char c = static_cast<unsigned char>(m_in[i]);
            // The whole run of whitespace becomes a single Space token; pushSpace keeps only
            // whether it held a newline.
            if (std::isspace(c)) {
                size_t j = i;
                while (j < n && std::isspace(static_cast<unsigned char>(m_in[j]))) ++j;
                pushSpace(toks, m_in.substr(i, j - i));
                i = j;
            } else if (c == '-' && i + 1 < n && m_in[i + 1] == '-') {
                // A "--" comment stops before its newline, so the newline is lexed next and merges
                // into this Space, which then turns into "\n"; at end of input the comment simply
                // ends the text.
                size_t j = m_in.find('\n', i);
                i = j == std::string::npos ? n : j;
                pushSpace(toks, " ");
            } else if (c == '/' && i + 1 < n && m_in[i + 1] == '*') {
                size_t j = m_in.find("*/", i + 2);
                if (j == std::string::npos) oraFail("ORA-01742: comment not properly terminated", 1742);
                i = j + 2;
                pushSpace(toks, " ");
            } else if (c == '\'') {
                // A plain literal starts after its quote; string() returns the index just past the
                // closing quote.
                i = string(toks, i + 1, '\'');
            } else if ((c == 'q' || c == 'Q') && i + 2 < n && m_in[i + 1] == '\'') {
                // q'<delim>...<delim>' needs at least one character after q' to name the
                // delimiter, which i + 2 < n ensures before qString reads it.
                i = qString(toks, i + 2);
            } else if ((c == 'n' || c == 'N') && i + 1 < n && m_in[i + 1] == '\'') {
                // N'...' is lexed as an ordinary literal; the N prefix is dropped.
                i = string(toks, i + 2, '\'');
            } else if (c == '"' || isWordStart(c)) {
                // Words, quoted identifiers and dotted chains all start here; name() decides which
                // kind the result is.
                i = name(toks, i);
            } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(m_in[i + 1])))) {
                // A number may start with '.', as in .5, which number() writes as 0.5.
                i = number(toks, i);
            } else if (c == ':') {
                // A double colon yields a single ':' operator token and consumes both characters.
                if (i + 1 < n && m_in[i + 1] == ':') {
                    toks.push_back({Kind::Op, ":", "", false});
                    i += 2;
                } else if (i + 1 < n && isWordChar(static_cast<unsigned char>(m_in[i + 1]))) {
                    size_t j = i + 1;
                    while (j < n && isWordChar(static_cast<unsigned char>(m_in[j]))) ++j;
                    toks.push_back({Kind::Param, m_paramMark + std::to_string(paramIndex(m_in.substr(i + 1, j - i - 1))), "", false});
                    i = j;
                } else {
                    toks.push_back({Kind::Op, ":", "", false});
                    ++i;
                }
            } else {
                // Two-character operators are tried against the next two bytes; compare() clips at
                // the end of input, so a last character only ever matches itself.
                static const char* const two[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", ":="};
                std::string op(1, static_cast<char>(c));
                for (const char* t : two)
                    if (m_in.compare(i, 2, t) == 0) op = t;
                // Oracle's ^= inequality goes out as <>, which both targets accept.
                if (op == "^=") op = "<>";
                toks.push_back({Kind::Op, op, "", false});
                // After the rewrite op is "<>" but the source was "^=", still two characters;
                // every other operator advances by its own length, one or two.
                i += op == "<>" && m_in[i] == '^' ? 2 : op.size();
            }
        }
        return toks;
    }

private:
    // Merges with a preceding Space token so runs of whitespace and comments become one token; a
    // newline anywhere in the run wins, keeping line breaks in the output.
    void pushSpace(std::vector<Token>& toks, const std::string& s)
    {
        bool newline = s.find('\n') != std::string::npos;
        if (!toks.empty() && toks.back().kind == Kind::Space) {
            if (newline) toks.back().text = "\n";
            return;
        }
        toks.push_back({Kind::Space, newline ? "\n" : " ", "", false});
    }

    // Returns the one-based position of the upper-cased name in m_params, appending it on first
    // sight; the lookup is linear, fine for the few binds a statement has.
    size_t paramIndex(const std::string& name)
    {
        std::string key = upper(name);
        for (size_t k = 0; k < m_params.size(); ++k)
            if (m_params[k] == key) return k + 1;
        m_params.push_back(key);
        return m_params.size();
    }

    // Reads up to the closing quote, turning each doubled quote into one; reaching the end of
    // input first raises ORA-01756.
    size_t string(std::vector<Token>& toks, size_t i, char quote)
    {
        std::string content;
        const size_t n = m_in.size();
        while (true) {
            if (i >= n) oraFail("ORA-01756: quoted string not properly terminated", 1756);
            if (m_in[i] == quote) {
                if (i + 1 < n && m_in[i + 1] == quote) {
                    content += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            content += m_in[i++];
        }
        // pushLiteral doubles any quotes again, so 'it''s' comes back out exactly as written.
        pushLiteral(toks, content);
        return i;
    }

    // q'[...]', q'{...}', q'<...>', q'(...)' or q'X...X'
    size_t qString(std::vector<Token>& toks, size_t i)
    {
        const size_t n = m_in.size();
        if (i >= n) oraFail("ORA-01756: quoted string not properly terminated", 1756);
        char open = m_in[i];
        // The four bracket pairs close with their partner; any other character closes with itself,
        // as in q'!...!'.
        char close = open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open == '(' ? ')' : open;
        std::string end = std::string(1, close) + "'";
        // The literal ends at the first close delimiter followed by a quote; nothing inside is
        // unescaped, and pushLiteral doubles any single quotes it holds.
        size_t j = m_in.find(end, i + 1);
        if (j == std::string::npos) oraFail("ORA-01756: quoted string not properly terminated", 1756);
        pushLiteral(toks, m_in.substr(i + 1, j - i - 1));
        return j + 2;
    }

    // Builds the SQL text of a literal from raw content, doubling each single quote; emptyString
    // records '' so emit can write NULL, as Oracle reads an empty string.
    void pushLiteral(std::vector<Token>& toks, const std::string& content)
    {
        Token t{Kind::String, "", "", content.empty()};
        t.text.reserve(content.size() + 2);
        t.text += '\'';
        for (char ch : content) {
            t.text += ch;
            if (ch == '\'') t.text += '\'';
        }
        t.text += '\'';
        toks.push_back(std::move(t));
    }

    // A word, a quoted identifier, or a dotted chain of them (T.COL, SCHEMA.PKG.ROUTINE).
    size_t name(std::vector<Token>& toks, size_t i)
    {
        // Consumes word or quoted parts joined by dots; count is the number of parts, which
        // decides the token kind below.
        const size_t n = m_in.size();
        const size_t start = i;
        size_t count = 0;
        // A single quoted part becomes a QIdent, kept with its quotes so the target sees the same
        // case-sensitive name.
        bool firstQuoted = m_in[i] == '"';
        while (true) {
            ++count;
            if (m_in[i] == '"') {
                size_t j = m_in.find('"', i + 1);
                if (j == std::string::npos)
                    oraFail("ORA-01740: missing double quote in identifier", 1740);
                // "" as an identifier is rejected with ORA-01741 rather than producing an empty
                // name.
                if (j == i + 1) oraFail("ORA-01741: illegal zero-length identifier", 1741);
                i = j + 1;
            } else {
                size_t j = i;
                while (j < n && isWordChar(static_cast<unsigned char>(m_in[j]))) ++j;
                i = j;
            }
            // A dot continues the chain only when a word start or quote follows it, so in T.* the
            // T ends here and ".", "*" lex as operators.
            if (i + 1 < n && m_in[i] == '.' &&
                (m_in[i + 1] == '"' || isWordStart(static_cast<unsigned char>(m_in[i + 1]))))
                ++i;
            else
                break;
        }
        std::string text = m_in.substr(start, i - start);
        // Two or more parts make a Name kept as written; a lone unquoted word also gets its
        // upper-cased form for keyword tests.
        if (count > 1) toks.push_back({Kind::Name, std::move(text), "", false});
        else if (firstQuoted) toks.push_back({Kind::QIdent, std::move(text), "", false});
        else toks.push_back({Kind::Word, text, upper(text), false});
        return i;
    }

    // Reads digits, an optional fraction and an optional exponent; the exponent is taken only when
    // at least one digit follows the optional sign, so 1e stays 1 followed by the word e.
    size_t number(std::vector<Token>& toks, size_t i)
    {
        const size_t n = m_in.size();
        size_t j = i;
        while (j < n && std::isdigit(static_cast<unsigned char>(m_in[j]))) ++j;
        // A dot followed by another dot is not a decimal point, so 1..5 lexes as 1, '.', '.', 5.
        if (j < n && m_in[j] == '.' && !(j + 1 < n && m_in[j + 1] == '.')) {
            ++j;
            while (j < n && std::isdigit(static_cast<unsigned char>(m_in[j]))) ++j;
        }
        if (j < n && (m_in[j] == 'e' || m_in[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (m_in[k] == '+' || m_in[k] == '-')) ++k;
            if (k < n && std::isdigit(static_cast<unsigned char>(m_in[k]))) {
                j = k;
                while (j < n && std::isdigit(static_cast<unsigned char>(m_in[j]))) ++j;
            }
        }
        std::string text = m_in.substr(i, j - i);
        // Both ends are padded so the literal is complete for the target: .5 becomes 0.5 and 3.
        // becomes 3.0.
        if (text[0] == '.') text.insert(0, "0");
        if (text.back() == '.') text += '0';
        toks.push_back({Kind::Number, text, "", false});
        return j;
    }

    // Reference to the caller's text, which must outlive the lexer; Translator passes its own
    // m_in, itself a reference held for the whole translation.
    const std::string& m_in;
    std::vector<std::string>& m_params;
    const char* m_paramMark;
};

// ---------------------------------------------------------------------------------------
// Tree of parenthesised groups

struct Node {
    // Index of a token in m_toks, or -1 for a parenthesised group whose inner items are kids; the
    // parentheses themselves are not stored and emitGroup writes them back.
    int tok = -1;  // -1: a group "( kids )"
    std::vector<Node> kids;
};

using Items = std::vector<Node>;

// Words that cannot be a column, alias or function name; isKeyword uses them to tell where an
// operand ends and whether a word can start one. NULL is absent, so it counts as an operand.
const std::unordered_set<std::string>& boundaryWords()
{
    static const std::unordered_set<std::string> w = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS",
        "ON", "BY", "GROUP", "ORDER", "HAVING", "UNION", "ALL", "INTERSECT", "MINUS", "EXCEPT",
        "DISTINCT", "WHEN", "THEN", "ELSE", "CASE", "END", "SET", "VALUES", "INTO", "JOIN",
        "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "USING", "WITH", "ESCAPE", "ASC",
        "DESC", "NULLS", "PARTITION", "OVER", "ROWS", "RANGE", "UNBOUNDED", "PRECEDING",
        "FOLLOWING", "EXISTS", "ANY", "SOME", "PRIOR", "UPDATE", "DELETE", "INSERT",
        "CONNECT", "START", "LIMIT", "OFFSET", "FETCH", "FOR", "NATURAL", "RETURNING",
        "COLLATE", "GLOB", "REGEXP", "MATCH", "ISNULL", "NOTNULL", "BEGIN", "CALL"};
    return w;
}

// Leading name parts that mark a schema-qualified reference; emitName rewrites names starting with
// one of these even when no routine of that name was declared.
const std::unordered_set<std::string>& schemaWords()
{
    static const std::unordered_set<std::string> w = {"VELTO",     "VELTO_FIN", "VELTO_FIS",
                                                      "VELTO_GER", "VELTO_VEN", "VELTO_MAT",
                                                      "VELTO_RH"};
    return w;
}

// Holds the tokens, a tree of parenthesised groups over them and a snapshot of the declared
// routine names, then walks the tree emitting target SQL; each instance translates one text once
// through run().
class Translator {
public:
    // Only references the input; run() must be called while the caller's string is alive.
    Translator(const std::string& in, SqlTarget target) : m_in(in), m_target(target) {}

    // Lexing and grouping come first so syntax errors are thrown before any lock is taken; names
    // are then copied so emitting sees one consistent set without holding the mutex.
    Translation run()
    {
        Translation t;
        m_toks = Lexer(m_in, t.params, m_target).run();
        size_t pos = 0;
        Items top = buildGroup(pos, false);
        {
            std::lock_guard<std::mutex> lock(functionNames().mutex);
            m_functions = functionNames().names;
            m_firstParts = functionNames().firstParts;
        }
        // Output is usually a little longer than input, so a quarter more is reserved to avoid
        // most regrowth.
        t.sql.reserve(m_in.size() + m_in.size() / 4);
        statements(top, t.sql);
        return t;
    }

private:
    // ---- tree ----
    Items buildGroup(size_t& pos, bool inner)
    {
        // Recursive descent over parentheses: "(" opens a child level built until its ")"; a ")"
        // at top level raises ORA-00933 and a group still open at the end raises ORA-00907.
        Items items;
        while (pos < m_toks.size()) {
            const Token& t = m_toks[pos];
            if (t.kind == Kind::Op && t.text == "(") {
                ++pos;
                Node g;
                g.kids = buildGroup(pos, true);
                items.push_back(std::move(g));
                continue;
            }
            if (t.kind == Kind::Op && t.text == ")") {
                if (!inner) oraFail("ORA-00933: SQL command not properly ended", 933);
                ++pos;
                return items;
            }
            items.push_back(Node{static_cast<int>(pos), {}});
            ++pos;
        }
        if (inner) oraFail("ORA-00907: missing right parenthesis", 907);
        return items;
    }

    // ---- item predicates ----
    const Token* tok(const Items& it, size_t i) const
    {
        // Null for groups and for indexes past the end, so every predicate below is false instead
        // of reading out of range.
        return i < it.size() && it[i].tok >= 0 ? &m_toks[it[i].tok] : nullptr;
    }
    bool isGroup(const Items& it, size_t i) const { return i < it.size() && it[i].tok < 0; }
    bool isSpace(const Items& it, size_t i) const
    {
        const Token* t = tok(it, i);
        return t && t->kind == Kind::Space;
    }
    bool isWord(const Items& it, size_t i, const char* w) const
    {
        const Token* t = tok(it, i);
        return t && t->kind == Kind::Word && t->upper == w;
    }
    bool isOp(const Items& it, size_t i, const char* op) const
    {
        const Token* t = tok(it, i);
        return t && t->kind == Kind::Op && t->text == op;
    }
    bool isKeyword(const Token& t) const
    {
        return t.kind == Kind::Word && boundaryWords().count(t.upper) != 0;
    }
    // Returns end when only spaces remain, which callers treat as "nothing follows".
    size_t nextSig(const Items& it, size_t i, size_t end) const
    {
        while (i < end && isSpace(it, i)) ++i;
        return i;
    }
    // Index of the previous significant item before i, or npos.
    size_t prevSig(const Items& it, size_t i, size_t begin) const
    {
        while (i > begin) {
            --i;
            if (!isSpace(it, i)) return i;
        }
        return std::string::npos;
    }
    // Whether the item can end an operand.
    bool endsOperand(const Items& it, size_t i) const
    {
        // npos means nothing precedes, so a sign at the start of a level is read as unary.
        if (i == std::string::npos) return false;
        if (isGroup(it, i)) return true;
        const Token& t = *tok(it, i);
        switch (t.kind) {
        case Kind::String:
        case Kind::Number:
        case Kind::Param:
        case Kind::QIdent:
        case Kind::Name:
            return true;
        case Kind::Word:
            // END counts because CASE ... END ends an operand, while other keywords such as AND or
            // SELECT cannot precede a binary operator.
            return !isKeyword(t) || t.upper == "END";
        default:
            return false;
        }
    }
    // A name, quoted identifier or non-keyword word: something that can be called with "(...)" or
    // used as a window name.
    bool isNameLike(const Items& it, size_t i) const
    {
        const Token* t = tok(it, i);
        return t && (t->kind == Kind::Name || t->kind == Kind::QIdent ||
                     (t->kind == Kind::Word && !isKeyword(*t)));
    }

    // ---- forward extents ----
    size_t matchingEnd(const Items& it, size_t i, size_t end) const
    {
        // Counts nested CASE/END pairs from a CASE at i and returns the index after its END, or
        // end when it never closes.
        int depth = 0;
        for (size_t k = i; k < end; ++k) {
            if (isWord(it, k, "CASE")) ++depth;
            else if (isWord(it, k, "END") && --depth == 0) return k + 1;
        }
        return end;
    }
    // Returns the index after one primary starting at i, or i when none starts there: a group, a
    // literal, a bind, CASE ... END, or a name with an optional call group and an optional OVER
    // followed by a window group or window name.
    size_t primaryFwd(const Items& it, size_t i, size_t end) const
    {
        if (i >= end) return i;
        if (isGroup(it, i)) return i + 1;
        const Token& t = *tok(it, i);
        switch (t.kind) {
        case Kind::String:
        case Kind::Number:
        case Kind::Param:
            return i + 1;
        case Kind::Word:
            if (t.upper == "CASE") return matchingEnd(it, i, end);
            if (isKeyword(t)) return i;
            [[fallthrough]];
        case Kind::Name:
        case Kind::QIdent: {
            size_t j = i + 1;
            // f (x) and f(x) both parse as calls because spaces between the name and its group are
            // skipped.
            size_t k = nextSig(it, j, end);
            if (isGroup(it, k)) {
                j = k + 1;
                size_t o = nextSig(it, j, end);
                if (isWord(it, o, "OVER")) {
                    size_t w = nextSig(it, o + 1, end);
                    if (w < end && (isGroup(it, w) || isNameLike(it, w))) j = w + 1;
                }
            }
            return j;
        }
        default:
            return i;
        }
    }
    size_t factorFwd(const Items& it, size_t i, size_t end) const
    {
        size_t k = nextSig(it, i, end);
        while (k < end && (isOp(it, k, "-") || isOp(it, k, "+"))) k = nextSig(it, k + 1, end);
        size_t e = primaryFwd(it, k, end);
        // Signs alone are no factor: returning i tells callers that no progress was made, so "- )"
        // is not taken as an operand.
        return e == k ? i : e;
    }
    // Extends a factor through * and / operators; a trailing operator with no factor after it is
    // left out of the term.
    size_t termFwd(const Items& it, size_t i, size_t end) const
    {
        size_t e = factorFwd(it, i, end);
        if (e == i) return i;
        while (true) {
            size_t k = nextSig(it, e, end);
            if (!(isOp(it, k, "*") || isOp(it, k, "/"))) return e;
            size_t e2 = factorFwd(it, k + 1, end);
            if (e2 == k + 1) return e;
            e = e2;
        }
    }

    // ---- backward extents ----
    size_t primaryBack(const Items& it, size_t k, size_t begin) const
    {
        // From an END, walks back to its CASE, counting nested END/CASE pairs; if none matches,
        // the whole level from begin is taken.
        if (isWord(it, k, "END")) {
            int depth = 0;
            // j runs from k down to begin inclusive; the post-decrement test keeps the unsigned
            // index from wrapping below zero.
            for (size_t j = k + 1; j-- > begin;) {
                if (isWord(it, j, "END")) ++depth;
                else if (isWord(it, j, "CASE") && --depth == 0) return j;
            }
            return begin;
        }
        size_t p = prevSig(it, k, begin);
        // When k is the window after OVER, the primary starts at the function name before the
        // argument group, or at that group when no name precedes it.
        if (p != std::string::npos && isWord(it, p, "OVER")) {
            size_t args = prevSig(it, p, begin);
            if (args != std::string::npos && isGroup(it, args)) {
                size_t fn = prevSig(it, args, begin);
                return fn != std::string::npos && isNameLike(it, fn) ? fn : args;
            }
            return k;
        }
        // A group right after a name is a call, so the primary starts at the name.
        if (isGroup(it, k) && p != std::string::npos && isNameLike(it, p)) return p;
        return k;
    }
    // Takes in signs before the primary only while they are unary: in a - b, starting at b, the
    // '-' follows a, which ends an operand, so b stands alone.
    size_t factorBack(const Items& it, size_t k, size_t begin) const
    {
        size_t s = primaryBack(it, k, begin);
        while (true) {
            size_t p = prevSig(it, s, begin);
            if (p == std::string::npos || !(isOp(it, p, "-") || isOp(it, p, "+"))) return s;
            // When the sign follows something that ends an operand it is the binary operator of
            // the enclosing expression, not part of this factor.
            if (endsOperand(it, prevSig(it, p, begin))) return s;  // binary
            s = p;
        }
    }
    // Walks back from an operand through + - * / || until the expression's first item: for x * y
    // || z, starting at y, it returns the index of x.
    size_t exprStartBack(const Items& it, size_t k, size_t begin) const
    {
        size_t s = factorBack(it, k, begin);
        while (true) {
            size_t p = prevSig(it, s, begin);
            if (p == std::string::npos) return s;
            const Token* t = tok(it, p);
            if (!t || t->kind != Kind::Op) return s;
            if (t->text != "+" && t->text != "-" && t->text != "*" && t->text != "/" && t->text != "||")
                return s;
            size_t q = prevSig(it, p, begin);
            // An operator with no operand before it, as after "(" or a keyword, ends the walk at
            // the current start.
            if (!endsOperand(it, q)) return s;
            s = factorBack(it, q, begin);
        }
    }

    // ---- statements ----
    void statements(const Items& it, std::string& out)
    {
        size_t i = 0;
        const size_t n = it.size();
        while (i < n) {
            size_t s = nextSig(it, i, n);
            for (size_t k = i; k < s; ++k) out += m_toks[it[k].tok].text;
            if (s >= n) break;
            size_t e = s;
            while (e < n && !isOp(it, e, ";")) ++e;
            size_t second = nextSig(it, s + 1, n);
            // BEGIN followed by something other than ';' or a transaction keyword opens an
            // anonymous PL/SQL block; BEGIN TRANSACTION and similar pass through unchanged.
            if (isWord(it, s, "BEGIN") && second < n && !isOp(it, second, ";") &&
                !isWord(it, second, "TRANSACTION") && !isWord(it, second, "DEFERRED") &&
                !isWord(it, second, "IMMEDIATE") && !isWord(it, second, "EXCLUSIVE")) {
                // block() consumes everything to the end of the input, so a block must be the last
                // statement of the text.
                i = block(it, s, out);
                continue;
            }
            if (isWord(it, s, "SET") && isWord(it, second, "ROLE")) {
                setRole(it, second + 1, e, out);
            } else if (isWord(it, s, "CALL")) {
                out += "SELECT ";
                emitCall(it, second, e, out);
            } else if (isWord(it, s, "DELETE") && !isWord(it, second, "FROM")) {
                out += "DELETE FROM";
                emit(it, s + 1, e, out);
            } else {
                emit(it, s, e, out);
            }
            // The separator is written back only when the input had one, so a text without a
            // trailing ';' gets none.
            if (e < n) out += ';';
            i = e + 1;
        }
    }

    // All block errors use PLS-00103 under ORA-06550, with what describes the token met or
    // expected.
    [[noreturn]] void blockError(const char* what)
    {
        oraFail(std::string("ORA-06550: PLS-00103: ") + what, 6550);
    }

    // BEGIN call; call; ... END; -> SELECT call; SELECT call; ... (DELETE, INSERT and UPDATE
    // inside the block stay statements of their own)
    size_t block(const Items& it, size_t s, std::string& out)
    {
        // Each statement of the block is one of: a DELETE, INSERT or UPDATE kept as is; a bare
        // NULL; or a routine call rewritten as SELECT. The block's own END is the first top-level
        // END word met.
        const size_t n = it.size();
        size_t i = s + 1;
        int emitted = 0;
        while (true) {
            size_t k = nextSig(it, i, n);
            if (k >= n) blockError("Encountered the symbol \"end-of-file\" when expecting END");
            if (isWord(it, k, "END")) {
                i = k + 1;
                break;
            }
            size_t e = k;
            while (e < n && !isOp(it, e, ";")) ++e;
            if (e >= n) blockError("Encountered the symbol \"end-of-file\" when expecting \";\"");
            // last is the final non-space item before ';'; for NULL; it equals k, the case skipped
            // below.
            size_t last = prevSig(it, e, k);
            if (isWord(it, k, "DELETE") || isWord(it, k, "INSERT") || isWord(it, k, "UPDATE")) {
                // A data change inside the block runs as its own statement.
                if (emitted++) out += ";\n";
                // A DELETE without FROM inside the block gets FROM, as at top level.
                if (isWord(it, k, "DELETE") && !isWord(it, nextSig(it, k + 1, e), "FROM")) {
                    out += "DELETE FROM";
                    emit(it, k + 1, e, out);
                } else {
                    emit(it, k, e, out);
                }
            } else if (!(isWord(it, k, "NULL") && last == k)) {
                if (emitted++) out += ";\n";
                out += "SELECT ";
                emitCall(it, k, e, out);
            }
            i = e + 1;
        }
        // After END an optional block label word, an optional ';' and any number of '/'
        // terminators are accepted; anything else raises an error.
        size_t k = nextSig(it, i, n);
        if (k < n && tok(it, k) && tok(it, k)->kind == Kind::Word && !isOp(it, k, ";")) k = nextSig(it, k + 1, n);
        if (k < n && isOp(it, k, ";")) k = nextSig(it, k + 1, n);
        while (k < n && isOp(it, k, "/")) k = nextSig(it, k + 1, n);
        if (k < n) blockError("Encountered a symbol after the end of the block");
        // A block with only NULL; statements still needs a statement, so this SELECT yields no
        // rows.
        if (!emitted) out += "SELECT NULL WHERE 0";
        // Returning n ends the statements() loop.
        return n;
    }

    // A routine call inside a block or CALL: name [ (args) ]; a name always gets "()".
    void emitCall(const Items& it, size_t k, size_t e, std::string& out)
    {
        // Accepts a name alone or a name followed by exactly one group; anything else, such as an
        // assignment or a condition, is refused as an unsupported block statement.
        const Token* t = tok(it, k);
        size_t last = prevSig(it, e, k);
        bool nameOk = t && (t->kind == Kind::Name || t->kind == Kind::QIdent ||
                            (t->kind == Kind::Word && !isKeyword(*t)));
        // With a group, nextSig from the name must land on that same group, so nothing except
        // spaces may sit between the name and its arguments.
        bool shapeOk = last == k || (isGroup(it, last) && nextSig(it, k + 1, e) == last);
        if (!nameOk || !shapeOk) blockError("only routine calls are supported in an anonymous block");
        // Words and quoted identifiers go out as written; a dotted Name becomes the server routine
        // name on PostgreSQL or a single quoted identifier on SQLite, e.g. S.P.F becomes "S.P.F".
        out += t->kind != Kind::Name ? t->text
               : pg()                ? serverRoutineName(nameKey(nameParts(t->text),
                                                                 nameParts(t->text).size()))
                                     : quotedName(*t);
        // A call without arguments gets "()" because a bare name would be read as a column.
        if (last == k) out += "()";
        else emitGroup(it[last], out);
    }

    // SET ROLE r [IDENTIFIED BY p] [, ...] -> SELECT "VELTO.SET_ROLE"('R', 'p')
    void setRole(const Items& it, size_t i, size_t e, std::string& out)
    {
        // Each role in the comma-separated list becomes one SELECT of the set-role routine, joined
        // by ";\n": SET ROLE r1 IDENTIFIED BY pw, r2 yields two statements, the second passing
        // NULL as the password.
        int count = 0;
        auto literal = [](const std::string& s) {
            std::string r = "'";
            for (char c : s) {
                r += c;
                if (c == '\'') r += '\'';
            }
            return r + "'";
        };
        // Strips the surrounding double quotes of a QIdent; other tokens give their text
        // unchanged.
        auto bare = [&](const Token& t) {
            if (t.kind == Kind::QIdent) return t.text.substr(1, t.text.size() - 2);
            return t.text;
        };
        while (true) {
            size_t k = nextSig(it, i, e);
            const Token* role = tok(it, k);
            if (k >= e || !role || (role->kind != Kind::Word && role->kind != Kind::QIdent))
                oraFail("ORA-00933: SQL command not properly ended", 933);
            // An unquoted role is upper-cased as Oracle folds it; a quoted one keeps its case.
            std::string roleName = role->kind == Kind::Word ? role->upper : bare(*role);
            std::string password = "NULL";
            k = nextSig(it, k + 1, e);
            if (isWord(it, k, "IDENTIFIED")) {
                size_t by = nextSig(it, k + 1, e);
                size_t pw = nextSig(it, by + 1, e);
                const Token* p = tok(it, pw);
                // IDENTIFIED must be followed by BY and a word, quoted name or number, else
                // ORA-00988.
                if (!isWord(it, by, "BY") || pw >= e || !p ||
                    (p->kind != Kind::Word && p->kind != Kind::QIdent && p->kind != Kind::Number))
                    oraFail("ORA-00988: missing or invalid password(s)", 988);
                // The password keeps its written case even when unquoted, and is passed as a
                // string literal.
                password = literal(bare(*p));
                k = nextSig(it, pw + 1, e);
            }
            // count starts at 0, so no separator precedes the first statement.
            if (count++) out += ";\n";
            out += std::string(pg() ? "SELECT velto.set_role(" : "SELECT \"VELTO.SET_ROLE\"(") +
                   literal(roleName) + ", " + password + ")";
            if (k >= e) return;
            if (!isOp(it, k, ",")) oraFail("ORA-00933: SQL command not properly ended", 933);
            i = k + 1;
        }
    }

    // ---- expressions ----
    // "SCHEMA.PKG.ROUTINE": unquoted parts upper-cased, quoted ones as written.
    static std::string nameKey(const std::vector<std::string>& parts, size_t count)
    {
        // Joins the first count parts with dots: quoted parts lose their outer quotes and keep
        // their case, others are upper-cased, so s."Pkg".f gives S.Pkg.F.
        std::string key;
        for (size_t k = 0; k < count; ++k) {
            const std::string& p = parts[k];
            if (k) key += '.';
            key += p[0] == '"' ? p.substr(1, p.size() - 2) : upper(p);
        }
        return key;
    }

    static std::string quoted(const std::string& key)
    {
        // Wraps a key in double quotes, doubling any inner double quote, so the whole dotted key
        // becomes one identifier.
        std::string r = "\"";
        for (char c : key) {
            r += c;
            if (c == '"') r += '"';
        }
        return r + '"';
    }

    std::string quotedName(const Token& t) const
    {
        auto parts = nameParts(t.text);
        return quoted(nameKey(parts, parts.size()));
    }

    // "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO" -> velto_fin.pkg_titulo_receber__valor_aberto:
    // on the server a package is a name prefix inside its schema.
    static std::string serverRoutineName(const std::string& key)
    {
        // A key without a dot is returned unchanged and keeps its case; otherwise the first dot
        // stays a schema separator and each later dot becomes "__" before the whole is
        // lower-cased, e.g. S.P.F gives s.p__f.
        size_t dot = key.find('.');
        if (dot == std::string::npos) return key;
        std::string r = key.substr(0, dot + 1);
        for (size_t k = dot + 1; k < key.size(); ++k) {
            if (key[k] == '.') r += "__";
            else r += key[k];
        }
        for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }

    void emitName(const Items& it, size_t i, size_t end, std::string& out)
    {
        // Rewrites a dotted Name that refers to a schema or a declared routine; anything else goes
        // out unchanged.
        const Token& t = *tok(it, i);
        // Names starting with a quote skip the quick test because their first part cannot be
        // compared upper-cased.
        if (t.text[0] != '"') {
            // Most dotted names are ALIAS.COLUMN: leave them without splitting.
            std::string first = upper(t.text.substr(0, t.text.find('.')));
            if (!schemaWords().count(first) && !m_firstParts.count(first)) {
                out += t.text;
                return;
            }
        }
        auto parts = nameParts(t.text);
        // schema is true only when the unquoted first part is one of schemaWords; a declared
        // routine is found by its full key.
        bool schema = parts[0][0] != '"' && schemaWords().count(upper(parts[0])) != 0;
        std::string key = nameKey(parts, parts.size());
        bool known = m_functions.count(key) != 0;
        if (!schema && !known) {
            out += t.text;
            return;
        }
        // A group right after the name, spaces allowed, makes it a call.
        bool call = isGroup(it, nextSig(it, i + 1, end));
        // On PostgreSQL the schemas remain real schemas, so only routines change; a known routine
        // used without arguments still gets "()".
        if (pg()) {
            // The server keeps the schemas as schemas: tables and columns are written as
            // they stand, routines of packages get their server name.
            if (call || known) {
                out += serverRoutineName(key);
                if (!call) out += "()";
            } else {
                out += t.text;
            }
            return;
        }
        // On SQLite a routine is one quoted identifier named by the full key, e.g. S.P.F(x)
        // becomes "S.P.F"(x).
        if (call || known) {
            out += quoted(key);
            if (!call) out += "()";
            return;
        }
        // With three or more parts the leading parts name a table stored as one identifier and the
        // last is its column: S.T.C becomes "S.T".C.
        if (parts.size() >= 3) {
            // SCHEMA.TABLE.COLUMN
            out += quoted(nameKey(parts, parts.size() - 1)) + "." + parts.back();
            return;
        }
        // Two parts name a schema-qualified table, written as one quoted identifier such as "S.T".
        out += quoted(key);
    }

    void emitGroup(const Node& g, std::string& out)
    {
        // The group's contents are emitted as a level of their own, so every rewrite also applies
        // inside parentheses.
        out += '(';
        emit(g.kids, 0, g.kids.size(), out);
        out += ')';
    }

    std::string emitted(const Items& it, size_t a, size_t b)
    {
        // Renders items [a, b) into a fresh string and trims surrounding spaces and newlines,
        // returning an empty string when only whitespace was produced; used when rewritten pieces
        // are spliced into new text.
        std::string s;
        emit(it, a, b, s);
        size_t x = s.find_first_not_of(" \n");
        size_t y = s.find_last_not_of(" \n");
        return x == std::string::npos ? std::string() : s.substr(x, y - x + 1);
    }

    std::vector<std::pair<size_t, size_t>> splitArgs(const Items& kids)
    {
        // Splits at the commas of this level only, since nested commas live in subgroups. Empty
        // arguments are kept, so "(a,)" gives two ranges.
        std::vector<std::pair<size_t, size_t>> args;
        size_t a = 0;
        for (size_t k = 0; k <= kids.size(); ++k) {
            if (k == kids.size() || isOp(kids, k, ",")) {
                args.emplace_back(a, k);
                a = k + 1;
            }
        }
        // "()" or "( )" give one empty range, cleared so callers see zero arguments.
        if (args.size() == 1 && nextSig(kids, 0, kids.size()) == kids.size()) args.clear();
        return args;
    }

    bool isNonNullLiteral(const Items& it, size_t a, size_t b) const
    {
        // True only for a single number or non-empty string, optionally signed; '' and NULL are
        // excluded because CASE x WHEN NULL never matches.
        size_t k = nextSig(it, a, b);
        if (isOp(it, k, "-") || isOp(it, k, "+")) k = nextSig(it, k + 1, b);
        const Token* t = tok(it, k);
        if (!t || nextSig(it, k + 1, b) != b) return false;
        return t->kind == Kind::Number || (t->kind == Kind::String && !t->emptyString);
    }

    bool isCheap(const Items& it, size_t a, size_t b) const
    {
        // Cheap means no groups, no dotted names and no subquery or CASE, so repeating the
        // expression in every WHEN does not multiply work.
        for (size_t k = a; k < b; ++k) {
            if (isGroup(it, k)) return false;
            const Token* t = tok(it, k);
            if (t->kind == Kind::Name) return false;  // may be a routine called with "()"
            if (t->kind == Kind::Word && (t->upper == "SELECT" || t->upper == "CASE")) return false;
        }
        return true;
    }

    // DECODE(x, s1, r1, ..., [default]) as a CASE that evaluates x once where it can.
    void emitDecode(const Node& g, std::string& out)
    {
        // Fewer than three arguments raises ORA-00938. An even count means a default, e.g.
        // DECODE(x, 1, 'a', 'b') gives CASE x WHEN 1 THEN 'a' ELSE 'b' END.
        auto args = splitArgs(g.kids);
        if (args.size() < 3) oraFail("ORA-00938: not enough arguments for function", 938);
        const Items& k = g.kids;
        bool literals = true;
        // Checks the search values at positions 1, 3, 5 and so on; a single non-literal one
        // switches the whole CASE to a form that also matches NULL with NULL.
        for (size_t a = 1; a + 1 < args.size(); a += 2)
            literals = literals && isNonNullLiteral(k, args[a].first, args[a].second);
        std::string x = emitted(k, args[0].first, args[0].second);
        bool cheap = isCheap(k, args[0].first, args[0].second);
        // PostgreSQL always repeats x with IS NOT DISTINCT FROM for non-literal searches; on
        // SQLite only a cheap x is repeated with IS, which treats two NULLs as equal.
        if (pg() && !literals) cheap = true;  // IS NOT DISTINCT FROM on the server
        // Three shapes: CASE x WHEN s for literal searches, CASE WHEN x IS s for a cheap x, and
        // CASE ORA_NK(x) WHEN ORA_NK(s), which evaluates x once.
        if (literals) out += "CASE " + x;
        else if (cheap) out += "CASE";
        else out += "CASE ORA_NK(" + x + ")";
        size_t a = 1;
        // Pairs are taken while two arguments remain; with five arguments a stops at 5 and no ELSE
        // is written, with four it stops at 3 and the last becomes ELSE.
        for (; a + 1 < args.size(); a += 2) {
            std::string s = emitted(k, args[a].first, args[a].second);
            std::string r = emitted(k, args[a + 1].first, args[a + 1].second);
            if (literals) out += " WHEN " + s;
            else if (cheap) out += " WHEN " + x + (pg() ? " IS NOT DISTINCT FROM " : " IS ") + s;
            else out += " WHEN ORA_NK(" + s + ")";
            out += " THEN " + r;
        }
        if (a < args.size()) out += " ELSE " + emitted(k, args[a].first, args[a].second);
        out += " END";
    }

    // An additive expression: items [start, end), each term's range and the operators between
    // them, ops having one entry fewer than terms.
    struct Chain {
        size_t start, end;
        std::vector<std::pair<size_t, size_t>> terms;
        std::vector<std::string> ops;
    };

    // a op b op c ... with op in + - ||, from `start`, as far as it goes.
    Chain additive(const Items& it, size_t start, size_t end) const
    {
        // Takes terms joined by + - || from start and stops before an operator with no term after
        // it.
        Chain c{start, start, {}, {}};
        size_t e = termFwd(it, start, end);
        c.terms.emplace_back(start, e);
        while (true) {
            size_t k = nextSig(it, e, end);
            const Token* t = tok(it, k);
            if (!t || t->kind != Kind::Op || (t->text != "+" && t->text != "-" && t->text != "||"))
                break;
            size_t e2 = termFwd(it, k + 1, end);
            if (e2 == k + 1) break;
            c.ops.push_back(t->text);
            c.terms.emplace_back(k + 1, e2);
            e = e2;
        }
        c.end = e;
        return c;
    }

    void emitChain(const Items& it, const Chain& c, std::string& out)
    {
        // Each run of || becomes one concatenation call, and + or - closes the run: a || b + c
        // gives ORA_CONCAT(a, b) + c, while a + b || c gives ORA_CONCAT(a + b, c), following
        // Oracle's equal, left-to-right precedence.
        std::string cur = emitted(it, c.terms[0].first, c.terms[0].second);
        std::vector<std::string> args;
        // Folds the pending operands, the current left side included, into one call that replaces
        // cur; it does nothing while no || is pending.
        auto close = [&] {
            if (args.empty()) return;
            // The server's CONCAT skips nulls as Oracle's || does; an empty result is NULL.
            std::string s = pg() ? "NULLIF(CONCAT(" : "ORA_CONCAT(";
            for (size_t k = 0; k < args.size(); ++k) s += (k ? ", " : "") + args[k];
            cur = s + (pg() ? "), '')" : ")");
            args.clear();
        };
        for (size_t k = 0; k < c.ops.size(); ++k) {
            std::string t = emitted(it, c.terms[k + 1].first, c.terms[k + 1].second);
            // The first || of a run takes what has been built so far as its first operand.
            if (c.ops[k] == "||") {
                if (args.empty()) args.push_back(cur);
                args.push_back(t);
            } else {
                close();
                cur += " " + c.ops[k] + " " + t;
            }
        }
        close();
        out += cur;
    }

    // The columns of a branch's select list that are a bare NULL (or ''), or an empty
    // vector when the branch is not a plain SELECT.
    std::vector<bool> nullColumns(const Items& it, size_t s, size_t e) const
    {
        // Columns are split at this level's commas up to the first FROM; with no FROM the list
        // runs to the end of the branch.
        std::vector<bool> cols;
        size_t k = nextSig(it, s, e);
        if (!isWord(it, k, "SELECT")) return {};
        k = nextSig(it, k + 1, e);
        if (isWord(it, k, "DISTINCT") || isWord(it, k, "ALL")) k = nextSig(it, k + 1, e);
        size_t from = k;
        while (from < e && !isWord(it, from, "FROM")) ++from;
        size_t item = k;
        // The loop also visits from itself so the last column is recorded.
        for (size_t i = k; i <= from; ++i) {
            if (i < from && !isOp(it, i, ",")) continue;
            size_t f = nextSig(it, item, i);
            const Token* t = tok(it, f);
            bool isNull = t && ((t->kind == Kind::Word && t->upper == "NULL") ||
                                (t->kind == Kind::String && t->emptyString));
            if (isNull) {
                // An alias is allowed after the NULL, with or without AS; any other token, as in
                // NULL + 1, makes the column an expression.
                size_t n = nextSig(it, f + 1, i);
                if (isWord(it, n, "AS")) n = nextSig(it, n + 1, i);
                if (n < i && isNameLike(it, n)) n = nextSig(it, n + 1, i);
                isNull = n >= i;
            }
            cols.push_back(isNull);
            item = i + 1;
        }
        return cols;
    }

    // The server types the columns of a UNION ALL chain pair by pair from the left, so two
    // leading branches with NULL in the same column make it text, which then clashes with
    // a number or a date further on (Oracle types NULL from the other branches). When a
    // later branch has a value in every such column, a copy of it that yields no rows
    // ("LIMIT 0") goes in second place and gives the columns their types; the rows keep
    // their order.
    bool reorderUnion(const Items& it, size_t a, size_t b, std::string& out)
    {
        // Collects UNION ALL branches; any other set operator or a plain UNION leaves the level to
        // the normal path.
        std::vector<std::pair<size_t, size_t>> branches;
        size_t start = a;
        for (size_t k = a; k < b; ++k) {
            if (isWord(it, k, "MINUS") || isWord(it, k, "INTERSECT") || isWord(it, k, "EXCEPT"))
                return false;
            // An ORDER BY or FETCH after the first UNION orders the whole result and makes the
            // level ineligible.
            if (isWord(it, k, "ORDER") || isWord(it, k, "FETCH")) {
                if (!branches.empty()) return false;  // ordered as a whole: left alone
            }
            if (!isWord(it, k, "UNION")) continue;
            size_t all = nextSig(it, k + 1, b);
            if (!isWord(it, all, "ALL")) return false;
            branches.emplace_back(start, k);
            start = all + 1;
            k = all;
        }
        // At least two UNION ALL operators, three branches, are needed before a later branch can
        // be moved up.
        if (branches.size() < 2) return false;  // fewer than three branches: nothing to gain
        branches.emplace_back(start, b);
        std::vector<std::vector<bool>> nulls;
        for (auto [s, e] : branches) {
            nulls.push_back(nullColumns(it, s, e));
            // Every branch must be a plain SELECT whose column count matches the first.
            if (nulls.back().empty() || nulls.back().size() != nulls[0].size()) return false;
        }
        auto clash = [&](size_t second) {
            for (size_t c = 0; c < nulls[0].size(); ++c)
                if (nulls[0][c] && nulls[second][c]) return true;
            return false;
        };
        // Only a first and second branch sharing a NULL column cause the problem; otherwise
        // nothing is rewritten.
        if (!clash(1)) return false;
        size_t pick = 0;
        // The first later branch sharing no NULL column with the first branch is copied: for A, B,
        // C with only C qualifying, the output is A, (C LIMIT 0), B, C.
        for (size_t k = 2; k < branches.size() && !pick; ++k)
            if (!clash(k)) pick = k;
        if (!pick) return false;
        for (size_t k = 0; k < branches.size(); ++k) {
            if (k) out += "\nUNION ALL\n";
            // Branches go through emit with setOps false so this check does not run again on each
            // branch.
            emit(it, branches[k].first, branches[k].second, out, false);
            if (k == 0) {
                out += "\nUNION ALL\n(";
                emit(it, branches[pick].first, branches[pick].second, out, false);
                out += " LIMIT 0)";
            }
        }
        return true;
    }

    // Emits items [a, b) of one level.
    void emit(const Items& it, size_t a, size_t b, std::string& out, bool setOps = true)
    {
        // Emits one level in order, after gathering its concatenation chains; a group recurses
        // through emitGroup, so every rewrite also applies inside parentheses.
        if (setOps && pg() && reorderUnion(it, a, b, out)) return;
        // Concatenation chains of this level, found from their first "||".
        std::vector<Chain> chains;
        size_t floor = a;
        // Each || whose left side ends an operand anchors a chain: its start is found backward and
        // its end forward, and floor keeps the next search from reaching into a chain already
        // found.
        for (size_t k = a; k < b; ++k) {
            if (!isOp(it, k, "||")) continue;
            size_t left = prevSig(it, k, floor);
            if (!endsOperand(it, left)) continue;
            size_t start = exprStartBack(it, left, floor);
            Chain c = additive(it, start, b);
            // A chain that fails to extend past this || has nothing on its right and is dropped.
            if (c.end <= k) continue;
            chains.push_back(std::move(c));
            floor = chains.back().end;
            k = floor - 1;
        }
        size_t next = 0;
        bool selectList = false;
        // ORDER BY items of this level: Oracle sorts nulls last ascending and first
        // descending, SQLite the other way round, so each item says it explicitly.
        bool orderBy = false, itemDesc = false, itemNulls = false, itemAny = false;
        // Adds the null ordering Oracle implies when the item had content and no NULLS clause of
        // its own: ORDER BY a DESC, b gives a DESC NULLS FIRST, b NULLS LAST.
        auto endItem = [&] {
            if (orderBy && itemAny && !itemNulls) out += itemDesc ? " NULLS FIRST" : " NULLS LAST";
            itemDesc = itemNulls = itemAny = false;
        };
        for (size_t i = a; i < b;) {
            // Inside ORDER BY these checks only track the current item; the item is still emitted
            // by the code below.
            if (orderBy) {
                const Token* t = tok(it, i);
                const bool comma = t && t->kind == Kind::Op && t->text == ",";
                const bool stop = t && t->kind == Kind::Word &&
                                  (t->upper == "UNION" || t->upper == "INTERSECT" ||
                                   t->upper == "MINUS" || t->upper == "EXCEPT" ||
                                   t->upper == "LIMIT" || t->upper == "OFFSET" ||
                                   t->upper == "FETCH" || t->upper == "ROWS" ||
                                   t->upper == "RANGE" || t->upper == "FOR");
                // A comma or a word ending the clause closes the item; the NULLS text goes before
                // the whitespace already written so the layout stays.
                if (comma || stop) {
                    // the item's own trailing spaces were already written: keep them after
                    size_t keep = out.size();
                    while (keep > 0 && (out[keep - 1] == ' ' || out[keep - 1] == '\n' ||
                                        out[keep - 1] == '\t' || out[keep - 1] == '\r'))
                        --keep;
                    const std::string tail = out.substr(keep);
                    out.resize(keep);
                    endItem();
                    out += tail;
                    if (stop) orderBy = false;
                } else if (t && t->kind == Kind::Word && t->upper == "DESC") {
                    itemDesc = true;
                } else if (t && t->kind == Kind::Word && t->upper == "ASC") {
                    itemDesc = false;
                } else if (t && t->kind == Kind::Word && t->upper == "NULLS") {
                    itemNulls = true;
                } else if (!isSpace(it, i)) {
                    itemAny = true;
                }
            } else if (isWord(it, i, "BY")) {
                size_t p = prevSig(it, i, a);
                if (p != std::string::npos && isWord(it, p, "ORDER")) {
                    out += tok(it, i)->text;
                    ++i;
                    orderBy = true;
                    itemDesc = itemNulls = itemAny = false;
                    continue;
                }
            }
            while (next < chains.size() && chains[next].start < i) ++next;
            if (next < chains.size() && chains[next].start == i) {
                emitChain(it, chains[next], out);
                i = chains[next].end;
                ++next;
                continue;
            }
            if (isGroup(it, i)) {
                emitGroup(it[i], out);
                ++i;
                continue;
            }
            const Token& t = *tok(it, i);
            switch (t.kind) {
            case Kind::String:
                // Oracle reads '' as NULL, so the empty literal goes out as NULL.
                out += t.emptyString ? "NULL" : t.text;
                ++i;
                break;
            case Kind::Name:
                emitName(it, i, b, out);
                ++i;
                break;
            case Kind::Op:
                // The divisor is only the next factor: a / b * c gives a/ORA_DIVISOR(b)*c, or
                // a/(b)::numeric*c on PostgreSQL, leaving the multiplication outside.
                if (t.text == "/") {
                    size_t f = factorFwd(it, i + 1, b);
                    if (f > i + 1) {
                        // Oracle divides exactly, also two integers.
                        out += pg() ? "/(" + emitted(it, i + 1, f) + ")::numeric"
                                    : "/ORA_DIVISOR(" + emitted(it, i + 1, f) + ")";
                        i = f;
                        break;
                    }
                }
                out += t.text;
                ++i;
                break;
            case Kind::Word:
                // emitWord decides how many items it consumes and updates selectList for the
                // SYSDATE and USER aliases.
                i = emitWord(it, i, b, out, selectList);
                break;
            default:
                out += t.text;
                ++i;
            }
        }
        // An ORDER BY reaching the end of the level still needs its last item closed.
        if (orderBy) {
            size_t keep = out.size();
            while (keep > 0 && (out[keep - 1] == ' ' || out[keep - 1] == '\n' ||
                                out[keep - 1] == '\t' || out[keep - 1] == '\r'))
                --keep;
            const std::string tail = out.substr(keep);
            out.resize(keep);
            endItem();
            out += tail;
        }
    }

    size_t emitWord(const Items& it, size_t i, size_t b, std::string& out, bool& selectList)
    {
        // Rewrites Oracle functions and pseudo-columns; returns the index after everything
        // consumed, which includes the argument group for rewritten calls.
        const Token& t = *tok(it, i);
        const std::string& w = t.upper;
        size_t k = nextSig(it, i + 1, b);
        bool call = isGroup(it, k);
        // selectList is true from SELECT until a clause keyword; it is local to each emit call, so
        // subqueries in groups keep their own.
        if (w == "SELECT" || w == "DISTINCT" || w == "ALL") {
            if (w == "SELECT") selectList = true;
        } else if (w == "FROM" || w == "WHERE" || w == "UNION" || w == "INTERSECT" ||
                   w == "MINUS" || w == "EXCEPT" || w == "ORDER" || w == "GROUP" || w == "INTO") {
            selectList = false;
        }
        if (call && w == "DECODE") {
            emitDecode(it[k], out);
            return k + 1;
        }
        // NVL(a, b) becomes COALESCE(a, b) with its arguments emitted as given.
        if (call && w == "NVL") {
            out += "COALESCE";
            emitGroup(it[k], out);
            return k + 1;
        }
        // Exactly three arguments are required, else ORA-00909; NVL2(a, b, c) gives CASE WHEN a IS
        // NOT NULL THEN b ELSE c END.
        if (call && w == "NVL2") {
            auto args = splitArgs(it[k].kids);
            if (args.size() != 3) oraFail("ORA-00909: invalid number of arguments", 909);
            const Items& g = it[k].kids;
            out += "CASE WHEN " + emitted(g, args[0].first, args[0].second) + " IS NOT NULL THEN " +
                   emitted(g, args[1].first, args[1].second) + " ELSE " +
                   emitted(g, args[2].first, args[2].second) + " END";
            return k + 1;
        }
        // Only COUNT(DISTINCT ...) followed by OVER is rewritten; other COUNT calls go out
        // unchanged.
        if (call && w == "COUNT") {
            const Items& g = it[k].kids;
            size_t d = nextSig(g, 0, g.size());
            if (isWord(g, d, "DISTINCT") && isWord(it, nextSig(it, k + 1, b), "OVER")) {
                const size_t over = nextSig(it, k + 1, b);
                const size_t win = nextSig(it, over + 1, b);
                if (pg() && isGroup(it, win)) {
                    // The server has no COUNT(DISTINCT) window: the distinct values of the
                    // window are the ascending plus the descending dense rank of any row,
                    // less one, less one more when NULL is among them.
                    const std::string x = emitted(g, d + 1, g.size());
                    const std::string w = emitted(it[win].kids, 0, it[win].kids.size());
                    out += "(DENSE_RANK() OVER (" + w + " ORDER BY " + x +
                           " NULLS FIRST) + DENSE_RANK() OVER (" + w + " ORDER BY " + x +
                           " DESC NULLS LAST) - 1 - MAX(CASE WHEN " + x +
                           " IS NULL THEN 1 ELSE 0 END) OVER (" + w + "))";
                    return win + 1;
                }
                // Elsewhere the distinct count goes through ORA_COUNT_DISTINCT and the OVER clause
                // after it is emitted as usual.
                out += "ORA_COUNT_DISTINCT(" + emitted(g, d + 1, g.size()) + ")";
                return k + 1;
            }
        }
        // Only bare SYSDATE and USER are pseudo-columns; with a group after them they are ordinary
        // calls.
        if (!call && (w == "SYSDATE" || w == "USER")) {
            if (pg())
                out += w == "SYSDATE" ? "LOCALTIMESTAMP(0)" : "current_setting('velto.user')";
            else
                out += w == "SYSDATE" ? "ORA_SYSDATE()" : "ORA_USER()";
            // Oracle names the column after the pseudo-column.
            size_t p = prevSig(it, i, 0);
            // The alias is added only when the pseudo-column is a whole select item, as in SELECT
            // SYSDATE FROM DUAL, so the column keeps the name Oracle would give it.
            bool itemStart = p != std::string::npos &&
                             (isWord(it, p, "SELECT") || isWord(it, p, "DISTINCT") ||
                              isWord(it, p, "ALL") || isOp(it, p, ","));
            bool itemEnd = k >= b || isOp(it, k, ",") || isWord(it, k, "FROM");
            if (selectList && itemStart && itemEnd) out += " AS " + w;
            return i + 1;
        }
        // Oracle's MINUS is the target's EXCEPT.
        if (w == "MINUS") {
            out += "EXCEPT";
            return i + 1;
        }
        out += t.text;
        return i + 1;
    }

    // Every target-specific choice in this class goes through this test.
    bool pg() const { return m_target == SqlTarget::PostgreSQL; }

    const std::string& m_in;
    const SqlTarget m_target;
    std::vector<Token> m_toks;
    // Snapshots copied in run(), so names declared during a translation do not affect it.
    std::unordered_set<std::string> m_functions;
    std::unordered_set<std::string> m_firstParts;
};

// ---------------------------------------------------------------------------------------
// Cache

struct CacheEntry {
    // The translation for one exact input text and the name generation it was built with.
    Translation translation;
    uint64_t generation = 0;
};

struct Cache {
    std::mutex mutex;
    // Entries are held through unique_ptr so their addresses survive rehashing; none is removed,
    // so returned references stay valid for the process lifetime.
    std::unordered_map<std::string, std::unique_ptr<CacheEntry>> entries;
    // Counts lookups answered without translating.
    size_t hits = 0;
};

Cache& cache(SqlTarget target = SqlTarget::SQLite)
{
    // One cache per target, so each text is translated separately for SQLite and PostgreSQL; the
    // default argument selects the SQLite one.
    static Cache c[2];
    return c[target == SqlTarget::PostgreSQL ? 1 : 0];
}

}  // namespace

Translation translateOracle(const std::string& oracleSql, SqlTarget target)
{
    // Uncached: each call lexes and emits anew, and errors are thrown as EngineError.
    return Translator(oracleSql, target).run();
}

const Translation& translateCached(const std::string& oracleSql, SqlTarget target)
{
    // Read under the names lock before translating; names declared during the translation leave
    // the entry stamped older, so it is redone on its next use.
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(functionNames().mutex);
        generation = functionNames().generation;
    }
    // The cache lock is held across translation, so each target's translations run one at a time.
    Cache& c = cache(target);
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.entries.find(oracleSql);
    // A hit requires the same exact text and the current generation; whitespace or case
    // differences make new entries.
    if (it != c.entries.end() && it->second->generation == generation) {
        ++c.hits;
        return it->second->translation;
    }
    // A throw here leaves the cache unchanged.
    Translation t = translateOracle(oracleSql, target);
    if (it != c.entries.end()) {
        // Routines were declared since: the same entry gets the new translation, so
        // references handed out before stay valid.
        it->second->translation = std::move(t);
        it->second->generation = generation;
        return it->second->translation;
    }
    auto e = std::make_unique<CacheEntry>();
    e->translation = std::move(t);
    e->generation = generation;
    // emplace on a fresh key always inserts, and the reference returned points into the new heap
    // entry.
    return c.entries.emplace(oracleSql, std::move(e)).first->second->translation;
}

size_t translationCacheHits()
{
    // Reports only the SQLite cache's count, the default of cache().
    std::lock_guard<std::mutex> lock(cache().mutex);
    return cache().hits;
}

void declareFunctionNames(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    // When the function list cannot be queried, nothing is declared and translations go on without
    // these names.
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_function_list", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    std::vector<std::string> found;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(st, 0);
        // Only names with a dot are kept, upper-cased, since dotted names are all emitName checks
        // against declared routines.
        if (name && std::strchr(reinterpret_cast<const char*>(name), '.'))
            found.push_back(upper(reinterpret_cast<const char*>(name)));
    }
    sqlite3_finalize(st);
    declareFunctionKeys(found);
}

void declareFunctionKeys(const std::vector<std::string>& keys)
{
    FunctionNames& f = functionNames();
    std::lock_guard<std::mutex> lock(f.mutex);
    // added stays false when every key was known, so repeated declarations do not invalidate
    // cached translations.
    bool added = false;
    for (const std::string& k : keys) {
        std::string n = upper(k);
        if (f.names.insert(n).second) {
            added = true;
            // The part before the first dot feeds emitName's quick test for names worth splitting.
            f.firstParts.insert(n.substr(0, n.find('.')));
        }
    }
    if (added) ++f.generation;
}

// ---------------------------------------------------------------------------------------
// Errors

namespace {

std::string afterPrefix(const std::string& msg, const char* prefix)
{
    // Returns what follows the first occurrence of prefix, or an empty string when absent; callers
    // treat empty as no match, including a prefix with nothing after it.
    size_t p = msg.find(prefix);
    return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
}

// "T.COL" -> "T"."COL"; a table named after its schema ("VELTO.X.COL") keeps every part.
std::string quotedParts(const std::string& name)
{
    // Splits at every dot, upper-cases each part and quotes it, so "t.col" gives "T"."COL"; a name
    // without a dot yields one quoted part.
    std::string r;
    size_t a = 0;
    while (true) {
        size_t b = name.find('.', a);
        std::string part = upper(name.substr(a, b == std::string::npos ? std::string::npos : b - a));
        r += "\"" + part + "\"";
        if (b == std::string::npos) break;
        r += '.';
        a = b + 1;
    }
    return r;
}

}  // namespace

OracleError oracleErrorFrom(sqlite3* db, int rc)
{
    // With no connection the generic text of the code is used, so the message tests below can
    // still match.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Extended result codes carry the primary code in their low byte, e.g.
    // SQLITE_CONSTRAINT_UNIQUE gives SQLITE_CONSTRAINT.
    int primary = rc & 0xff;
    // A message already in Oracle form passes through unchanged with its number read after "ORA-",
    // e.g. "ORA-01476: ..." gives 1476.
    if (msg.compare(0, 4, "ORA-") == 0) {
        int code = std::atoi(msg.c_str() + 4);
        return {code, msg};
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return {54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"};
    if (primary == SQLITE_NOMEM) return {4030, "ORA-04030: out of process memory"};
    if (primary == SQLITE_INTERRUPT)
        return {1013, "ORA-01013: user requested cancel of current operation"};
    if (primary == SQLITE_READONLY)
        return {16000, "ORA-16000: database open for read-only access"};
    if (primary == SQLITE_TOOBIG) return {1489, "ORA-01489: result of string concatenation is too long"};
    // Both the message prefix and the extended code are tested, so a constraint error reported
    // without the usual wording still maps; the name in parentheses is then empty.
    if (primary == SQLITE_CONSTRAINT) {
        std::string what;
        // Unique and primary key failures both map to ORA-00001, with the upper-cased column list
        // the message named.
        if (!(what = afterPrefix(msg, "UNIQUE constraint failed: ")).empty() ||
            !(what = afterPrefix(msg, "PRIMARY KEY constraint failed: ")).empty() ||
            rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return {1, "ORA-00001: unique constraint (" + upper(what) + ") violated"};
        if (!(what = afterPrefix(msg, "NOT NULL constraint failed: ")).empty() ||
            rc == SQLITE_CONSTRAINT_NOTNULL)
            return {1400, "ORA-01400: cannot insert NULL into (" + quotedParts(what) + ")"};
        if (rc == SQLITE_CONSTRAINT_FOREIGNKEY || msg.find("FOREIGN KEY") != std::string::npos)
            return {2291, "ORA-02291: integrity constraint violated - parent key not found"};
        // Any other constraint failure is reported as a check constraint, with the name following
        // the prefix when present.
        what = afterPrefix(msg, "CHECK constraint failed: ");
        return {2290, "ORA-02290: check constraint (" + upper(what) + ") violated"};
    }
    std::string what;
    if (!(what = afterPrefix(msg, "no such table: ")).empty())
        return {942, "ORA-00942: table or view does not exist"};
    if (!(what = afterPrefix(msg, "no such column: ")).empty())
        return {904, "ORA-00904: " + quotedParts(what) + ": invalid identifier"};
    if (!(what = afterPrefix(msg, "no such function: ")).empty())
        return {904, "ORA-00904: " + quotedParts(what) + ": invalid identifier"};
    if (msg.find("wrong number of arguments") != std::string::npos)
        return {909, "ORA-00909: invalid number of arguments"};
    if (!(what = afterPrefix(msg, "ambiguous column name: ")).empty())
        return {918, "ORA-00918: column ambiguously defined"};
    if (msg.find("misuse of aggregate") != std::string::npos ||
        msg.find("misuse of window function") != std::string::npos)
        return {934, "ORA-00934: group function is not allowed here"};
    if (msg.find("already exists") != std::string::npos)
        return {955, "ORA-00955: name is already used by an existing object"};
    // This test comes before the "columns but" one because this message contains that text too:
    // "has 3 columns but 4 values were supplied" gives cols 3 and vals 4, so too many values.
    if (msg.find("values were supplied") != std::string::npos) {
        // "table T has N columns but M values were supplied"
        size_t has = msg.find(" has ");
        size_t but = msg.find(" but ");
        int cols = has != std::string::npos ? std::atoi(msg.c_str() + has + 5) : 0;
        int vals = but != std::string::npos ? std::atoi(msg.c_str() + but + 5) : 0;
        if (vals > cols) return {913, "ORA-00913: too many values"};
        return {947, "ORA-00947: not enough values"};
    }
    // Remaining column-count mismatches, as between the branches of a compound select, map to
    // ORA-01789.
    if (msg.find("columns but") != std::string::npos || msg.find("do not have the same number") != std::string::npos)
        return {1789, "ORA-01789: query block has incorrect number of result columns"};
    // An exact match: the whole message must be this text.
    if (msg == "incomplete input") return {921, "ORA-00921: unexpected end of SQL command"};
    if (msg.find("syntax error") != std::string::npos || msg.find("unrecognized token") != std::string::npos)
        return {933, "ORA-00933: SQL command not properly ended"};
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return {1578, "ORA-01578: ORACLE data block corrupted (" + msg + ")"};
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)
        return {1114, "ORA-01114: IO error writing block to file (" + msg + ")"};
    // Anything unrecognised keeps the raw result code and message inside an ORA-00600 text so no
    // detail is lost.
    return {600, "ORA-00600: internal error code, arguments: [" + std::to_string(rc) + "], [" + msg + "]"};
}

}  // namespace vdb
