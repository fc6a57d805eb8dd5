/*
 * Switches named sections of an SQL text between live SQL and one comment with every colon
 * doubled. AtivaSecoesTexto first checks each name with pairsCleanly against the original text,
 * and returns that text untouched if any name fails. pairsCleanly takes its markers from
 * markersFor and scans each span with holdsForeignMarker. Only after every name passes does it
 * rewrite the spans name by name, swapping markers and colons with SubstituiTodos; AtivaSecoesSQL
 * runs this on a query's text.
 */
#include "sql_sections.h"

#include "db/query.h"

namespace {

struct Markers {
    std::string oldOpen, oldClose, newOpen, newClose;
};

Markers markersFor(const std::string& n, bool ativar)
{
    const std::string on1 = "/*" + n + "(I)*/", on2 = "/*" + n + "(F)*/";
    const std::string off1 = "/*" + n + "(R)", off2 = n + "(R)*/";
    if (ativar) return {off1, off2, on1, on2};
    return {on1, on2, off1, off2};
}

bool isNameChar(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

// True when [from, to) holds a section marker that is not one of name's own: an opening
// "/*X(" of another name, or a closing-off "(R)*/" that does not end a marker of name.
bool holdsForeignMarker(const std::string& s, size_t from, size_t to, const std::string& name)
{
    for (size_t p = s.find("/*", from); p != std::string::npos && p < to; p = s.find("/*", p + 2)) {
        size_t q = p + 2;
        while (q < s.size() && isNameChar(s[q])) ++q;
        if (q == p + 2 || q + 2 >= s.size() || s[q] != '(') continue;
        const char kind = s[q + 1];
        if ((kind != 'I' && kind != 'F' && kind != 'R') || s[q + 2] != ')') continue;
        if (s.compare(p + 2, q - p - 2, name) != 0 || q - p - 2 != name.size()) return true;
    }
    const std::string closeOff = "(R)*/";
    for (size_t p = s.find(closeOff, from); p != std::string::npos && p < to;
         p = s.find(closeOff, p + closeOff.size())) {
        if (p < name.size() || s.compare(p - name.size(), name.size(), name) != 0) return true;
    }
    return false;
}

// Checks that every section of `name` pairs as the switch expects: no closing marker
// before an opening one, and no marker of another name inside a span.
bool pairsCleanly(const std::string& s, const Markers& m, const std::string& name)
{
    size_t pos = 0;
    for (;;) {
        const size_t p1 = s.find(m.oldOpen, pos);
        const size_t p2 = s.find(m.oldClose, pos);
        if (p2 == std::string::npos) return true;  // unpaired openings stay as they are
        if (p1 == std::string::npos || p2 < p1) return false;
        const size_t end = p2 + m.oldClose.size();
        // The range starts after the opening and ends before the closing, so the name's own span
        // markers never count as foreign.
        if (holdsForeignMarker(s, p1 + m.oldOpen.size(), p2, name)) return false;
        pos = end;
    }
}

}  // namespace

std::string SubstituiTodos(const std::string& Texto, const std::string& Velho,
                           const std::string& Novo)
{
    // With an empty Velho, find would match at the same place forever, since pos would never move.
    if (Velho.empty()) return Texto;
    std::string result;
    result.reserve(Texto.size());
    size_t pos = 0;
    for (size_t hit = Texto.find(Velho); hit != std::string::npos;
         hit = Texto.find(Velho, pos)) {
        result.append(Texto, pos, hit - pos);
        result += Novo;
        // The search resumes past the match, so ":::" with Velho "::" and Novo ":" gives "::", and
        // inserted text is never rescanned.
        pos = hit + Velho.size();
    }
    result.append(Texto, pos, std::string::npos);
    return result;
}

std::string AtivaSecoesTexto(const std::string& sql, const std::vector<std::string>& Secoes,
                             bool Ativar)
{
    for (const std::string& n : Secoes) {
        if (n.empty()) continue;
        if (!pairsCleanly(sql, markersFor(n, Ativar), n)) return sql;
    }
    std::string s = sql;
    for (const std::string& n : Secoes) {
        if (n.empty()) continue;
        const Markers m = markersFor(n, Ativar);
        for (;;) {
            const size_t p1 = s.find(m.oldOpen);
            const size_t p2 = s.find(m.oldClose);
            // Each pass rewrites the first span. Its new markers no longer match the old ones, so
            // the next find reaches the following span, and the loop ends when none is left.
            if (p1 == std::string::npos || p2 == std::string::npos || p2 < p1) break;
            const size_t end = p2 + m.oldClose.size();
            std::string span = s.substr(p1, end - p1);
            span = SubstituiTodos(span, m.oldOpen, m.newOpen);
            span = SubstituiTodos(span, m.oldClose, m.newClose);
            // Doubling every colon on the way off and halving pairs on the way on takes ":p" to
            // "::p" and back.
            span = Ativar ? SubstituiTodos(span, "::", ":") : SubstituiTodos(span, ":", "::");
            s = s.substr(0, p1) + span + s.substr(end);
        }
    }
    return s;
}

void AtivaSecoesSQL(vdb::Query& Query, const std::vector<std::string>& Secoes, bool Ativar)
{
    Query.setSqlText(AtivaSecoesTexto(Query.sqlText(), Secoes, Ativar));
}
