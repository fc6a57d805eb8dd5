/*
 * Builds the shared pieces the report tests use: an in-memory pipeline of client rows, a fixed
 * print time, and a report with a header, a footer and three detail fields over a given pipeline.
 * setUpSimpleReport keeps a pointer to the pipeline, so the caller must keep it alive for the
 * report's use. allPageTexts gathers every page's texts for comparison.
 */
#include "test_support.h"

namespace vrep::test {

std::unique_ptr<MemoryPipeline> clientRows(const QStringList& clients,
                                           const std::vector<double>& values)
{
    auto p = std::make_unique<MemoryPipeline>(
        QStringLiteral("ppBDERelatorio"),
        QStringList{QStringLiteral("CLIENTE"), QStringLiteral("TITULO"),
                    QStringLiteral("VALOR")});
    for (int i = 0; i < clients.size(); ++i) {
        // TITULO is the 1-based row number, and rows without a matching value get 0.
        p->addRow({Value::text(clients[i]), Value::number(i + 1),
                   Value::number(i < static_cast<int>(values.size()) ? values[i] : 0)});
    }
    return p;
}

QDateTime fixedClock()
{
    // A fixed date and time, so any printed date is the same on every run.
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0));
}

void setUpSimpleReport(Report& r, DataPipeline& data)
{
    PageSetup ps = PageSetup::a4Landscape();
    ps.marginTop = 6.35;
    ps.marginBottom = 11.684;
    ps.marginLeft = 3.81;
    ps.marginRight = 1.27;
    r.setPageSetup(ps);
    r.setPipeline(&data);
    r.setPrintDateTime(fixedClock());
    r.header().setName(QStringLiteral("ppHeaderBand1")).setHeight(10);
    r.header().add<Label>(QStringLiteral("ppTitulo"), 0, 1, 100, 6).setText(
        QStringLiteral("Cabeçalho"));
    r.footer().setName(QStringLiteral("ppFooterBand1")).setHeight(6);
    r.footer()
        .add<SystemVar>(QStringLiteral("ppPagina"), 250, 1, 40, 4)
        .setVariable(SystemVar::Variable::PageDescription)
        .setAlignment(Align::Right);
    r.detail().setName(QStringLiteral("ppDetailBand1")).setHeight(5);
    r.detail().add<DBText>(QStringLiteral("ppCliente"), 0, 0, 60, 4).setField(
        QStringLiteral("CLIENTE"));
    // The field is named here in lower case, against the pipeline's "TITULO".
    r.detail().add<DBText>(QStringLiteral("ppTituloNum"), 62, 0, 20, 4).setField(
        QStringLiteral("titulo"));
    r.detail()
        .add<DBText>(QStringLiteral("ppValor"), 84, 0, 30, 4)
        .setField(QStringLiteral("VALOR"))
        .setDisplayFormat(QStringLiteral(",0.00"))
        .setAlignment(Align::Right);
}

// One list of texts per page, in page order.
std::vector<QStringList> allPageTexts(const Document& doc)
{
    std::vector<QStringList> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        out.push_back(doc.pageTexts(p));
    return out;
}

}  // namespace vrep::test
