#pragma once
// A database, a panel and the query set (relatorio_teste.h), the designs over them, and
// readers of the produced pages: the column headings of a page, the texts printed under a
// heading, the state of a header check box by its caption.
#include <QDateTime>
#include <QStringList>
#include <memory>

#include "relatorio_teste.h"
#include "relatorios_titulos_receber.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PaginasTeste : public RelatorioTeste {
public:
    std::unique_ptr<RelatoriosTitulosReceber> relatorios;
    int aberturasAbatimento = 0;

    // Runs the query part as the report run does and builds the designs over it.
    void executar()
    {
        preparar();
        auto original = consultas->Q_Abatimento.beforeOpen;
        consultas->Q_Abatimento.beforeOpen = [this, original](vdb::Query& q) {
            ++aberturasAbatimento;
            original(q);
        };
        ExecucaoTitulosReceber(*consultas, painel).executar();
        relatorios = std::make_unique<RelatoriosTitulosReceber>(*consultas, painel);
        relatorios->v_sequencial_titulo = 0;
        for (vrep::Report* r : relatorios->relatorios())
            r->setPrintDateTime(QDateTime(QDate(2024, 7, 1), QTime(9, 30)));
    }

    std::shared_ptr<vrep::Document> produzir(int quebra, bool detalhado)
    {
        executar();
        return relatorios->relatorio(quebra, detalhado).produce();
    }
};

namespace paginas {

inline double topoTitulos() { return 6.35 + 46.2; }

// Column headings of a page, left to right.
inline std::vector<const vrep::TextItem*> itensTitulos(const vrep::Document& doc, int pagina)
{
    std::vector<const vrep::TextItem*> r;
    for (const auto& t : doc.page(pagina).texts)
        if (std::abs(t.rect.top() - topoTitulos()) < 0.05) r.push_back(&t);
    std::sort(r.begin(), r.end(),
              [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    return r;
}

inline QStringList titulos(const vrep::Document& doc, int pagina)
{
    QStringList r;
    for (auto* t : itensTitulos(doc, pagina)) r << t->text;
    return r;
}

// Texts printed in the column of a heading (same left edge and width), top to bottom.
inline QStringList sob(const vrep::Document& doc, int pagina, const QString& titulo)
{
    const vrep::TextItem* h = nullptr;
    for (auto* t : itensTitulos(doc, pagina))
        if (t->text == titulo) h = t;
    if (!h) return {QStringLiteral("<sem coluna %1>").arg(titulo)};
    std::vector<const vrep::TextItem*> v;
    for (const auto& t : doc.page(pagina).texts)
        if (std::abs(t.rect.left() - h->rect.left()) < 0.01 &&
            std::abs(t.rect.width() - h->rect.width()) < 0.01 && t.rect.top() > h->rect.bottom())
            v.push_back(&t);
    std::stable_sort(v.begin(), v.end(),
                     [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    QStringList r;
    for (auto* t : v) r << t->text;
    return r;
}

// The state of the header check box captioned `legenda` (the box stands left of it);
// -1 when there is no such box.
inline int caixa(const vrep::Document& doc, int pagina, const QString& legenda)
{
    for (const auto& t : doc.page(pagina).texts) {
        if (t.text != legenda || t.rect.top() > topoTitulos()) continue;
        for (const auto& c : doc.page(pagina).checks)
            if (std::abs(c.rect.top() - t.rect.top() - 0.3) < 0.05 &&
                std::abs(c.rect.left() + 3 - t.rect.left()) < 0.05)
                return c.checked ? 1 : 0;
    }
    return -1;
}

inline int contar(const vrep::Document& doc, int pagina, const QString& texto)
{
    int n = 0;
    for (const auto& t : doc.page(pagina).texts) n += t.text == texto;
    return n;
}

inline int contarTudo(const vrep::Document& doc, const QString& texto)
{
    return static_cast<int>(doc.findAll(texto).size());
}

}  // namespace paginas
