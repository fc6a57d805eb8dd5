// The engine's page model: group breaks, repeated headers, keep-together, sums, child
// reports, visibility, event order, page descriptions.
#include <gtest/gtest.h>

#include "report.h"
#include "test_support.h"

using namespace vrep;
using vrep::test::allPageTexts;
using vrep::test::clientRows;
using vrep::test::setUpSimpleReport;

namespace {

// Adds a client group with a header "Cliente: <name>" and a footer with the client's sum,
// and a summary with the grand total.
Group& addClientGroup(Report& r)
{
    // The group breaks whenever the key value changes, so rows must already come sorted by client.
    // The header prints the label and the client's name before the group's first row.
    Group& g = r.addGroup(QStringLiteral("grpCliente"), QStringLiteral("cliente"));
    g.header().setName(QStringLiteral("ppGroupHeaderBand1")).setHeight(6);
    g.header().add<Label>(QStringLiteral("ppLblCliente"), 0, 1, 15, 4).setText(
        QStringLiteral("Cliente:"));
    g.header().add<DBText>(QStringLiteral("ppHdrCliente"), 16, 1, 60, 4).setField(
        QStringLiteral("CLIENTE"));
    g.footer().setName(QStringLiteral("ppGroupFooterBand1")).setHeight(6);
    // The reset group makes this sum restart at each break, so the footer shows one client's
    // total. For example, Ana's 10 + 20.5 prints as 30,50.
    g.footer()
        .add<DBCalc>(QStringLiteral("ppSomaCliente"), 84, 1, 30, 4)
        .setField(QStringLiteral("VALOR"))
        .setResetGroup(&g)
        .setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    // The summary sum has no reset group, so it runs over the whole report. In the first test that
    // is 30.5 + 1000 + (−1) = 1029.5.
    r.summary().setHeight(6);
    r.summary()
        .add<DBCalc>(QStringLiteral("ppTotalGeral"), 84, 1, 30, 4)
        .setField(QStringLiteral("VALOR"))
        .setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    return g;
}

// A group is made of its header, its detail rows (name, row number, value) and a footer with that
// client's sum. The grand total comes once, after the last footer and before the page footer.
TEST(Groups, BreakOnTheFieldWithFootersAndSumsResetPerGroup)
{
    auto data = clientRows({"Ana", "Ana", "Bia", "Caio", "Caio", "Caio"},
                           {10, 20.5, 1000, 1, 2, -4});
    Report r(QStringLiteral("ppRelatorio"));
    setUpSimpleReport(r, *data);
    addClientGroup(r);
    auto doc = r.produce();
    ASSERT_EQ(doc->pageCount(), 1);
    // Caio's sum is 1 + 2 − 4 = −1,00. The format's second section gives it the minus sign, with
    // '.' as the thousands separator and ',' as the decimal separator.
    const QStringList expected{
        "Cabeçalho",
        "Cliente:", "Ana", "Ana", "1", "10,00", "Ana", "2", "20,50", "30,50",
        "Cliente:", "Bia", "Bia", "3", "1.000,00", "1.000,00",
        "Cliente:", "Caio", "Caio", "4", "1,00", "Caio", "5", "2,00", "Caio", "6", "-4,00",
        "-1,00",
        "1.029,50",
        "Página 1 de 1"};
    EXPECT_EQ(doc->pageTexts(0), expected);
}

TEST(Groups, SingleRowGroupStillPrintsItsFooter)
{
    auto data = clientRows({"Ana"}, {7});
    Report r;
    setUpSimpleReport(r, *data);
    addClientGroup(r);
    auto doc = r.produce();
    // With a single row of 7, the detail value, the group sum and the grand total are all 7,00, so
    // the text appears three times.
    EXPECT_EQ(doc->findAll(QStringLiteral("7,00")).size(), 3u);  // detail, footer, summary
}

TEST(Groups, FooterSeesTheLastRowOfItsGroup)
{
    auto data = clientRows({"Ana", "Ana", "Bia"}, {1, 2, 3});
    Report r;
    setUpSimpleReport(r, *data);
    Group& g = addClientGroup(r);
    QStringList seen;
    // The handler reads the master pipeline's current row. The expected "2" and "3" show that the
    // footer fires while the cursor is still on its group's last row, not on the first row of the
    // next group.
    g.footer().beforePrint = [&] {
        seen << data->fieldValue(QStringLiteral("TITULO")).toString();
    };
    r.produce();
    EXPECT_EQ(seen, (QStringList{"2", "3"}));
}

// Enough rows of one client to fill three pages.
std::unique_ptr<MemoryPipeline> manyRows(int n, const QString& client = QStringLiteral("Ana"))
{
    // Every row has the same client and the value 1, so the whole data set is one group that spans
    // pages. Rows are numbered 1..n.
    QStringList clients;
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        clients << client;
        values.push_back(1);
    }
    return clientRows(clients, values);
}

TEST(Groups, HeaderIsRepeatedAtTheTopOfEachFollowingPage)
{
    // At 5 mm per detail row, 90 rows need 450 mm. That is more than two page bodies of 175.97 mm,
    // hence at least three pages.
    auto data = manyRows(90);
    Report r;
    setUpSimpleReport(r, *data);
    addClientGroup(r);
    auto doc = r.produce();
    ASSERT_GE(doc->pageCount(), 3);
    // On every page, including the first, the page header's text comes first and the group
    // header's label second.
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QStringList texts = doc->pageTexts(p);
        SCOPED_TRACE(p);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts[0], "Cabeçalho");
        EXPECT_EQ(texts[1], "Cliente:");
        // The repeated header sits right under the page header band.
        const TextItem* hdr = doc->findText(p, QStringLiteral("Cliente:"));
        // The label's 1 mm offset inside the group header is added to where the page header band
        // ends (6.35 + 10).
        EXPECT_NEAR(hdr->rect.top(), 6.35 + 10 + 1, 1e-6);
    }
}

TEST(Groups, HeaderIsNotRepeatedWhenTheGroupSaysSo)
{
    auto data = manyRows(90);
    Report r;
    setUpSimpleReport(r, *data);
    // With reprinting off, the header appears only where the group really starts, on page 0.
    addClientGroup(r).setReprintOnSubsequentPage(false);
    auto doc = r.produce();
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_NE(doc->findText(0, QStringLiteral("Cliente:")), nullptr);
    for (int p = 1; p < doc->pageCount(); ++p)
        EXPECT_EQ(doc->findText(p, QStringLiteral("Cliente:")), nullptr) << p;
}

TEST(Groups, OnlyTheOuterHeadersAreRepeatedBeforeANewInnerGroup)
{
    // Outer group by client, inner by title: a page break that falls on an inner header
    // repeats the outer header once and then prints the new inner header.
    auto data = manyRows(60);
    Report r;
    setUpSimpleReport(r, *data);
    addClientGroup(r);
    // The inner group's key is the row number, which is different on every row, so each row opens
    // a new inner group. The quoted "T" in the display format prints as a literal prefix, giving
    // "T1", "T2" and so on.
    Group& inner = r.addGroup(QStringLiteral("grpTitulo"), QStringLiteral("TITULO"));
    inner.header().setHeight(5);
    inner.header().add<DBText>(QStringLiteral("ppHdrTitulo"), 0, 0, 30, 4).setField(
        QStringLiteral("TITULO")).setDisplayFormat(QStringLiteral("\"T\"0"));
    auto doc = r.produce();
    ASSERT_GE(doc->pageCount(), 2);
    for (int p = 1; p < doc->pageCount(); ++p) {
        const QStringList texts = doc->pageTexts(p);
        SCOPED_TRACE(p);
        EXPECT_EQ(texts.count("Cliente:"), 1);
        ASSERT_GE(texts.size(), 4);
        // The first three texts are the page header, "Cliente:" and the client's name. The fourth
        // must therefore be an inner header and not a detail row.
        EXPECT_TRUE(texts[3].startsWith('T')) << texts[3].toStdString();
        // Each inner header printed exactly once across the report.
    }
    // Inner headers are not reprinted across page breaks, so each "T<n>" appears exactly once,
    // while the outer header appears once per page.
    for (int t = 1; t <= 60; ++t)
        EXPECT_EQ(doc->findAll(QStringLiteral("T%1").arg(t)).size(), 1u) << t;
}

TEST(Groups, KeepTogetherMovesAGroupThatFitsOnAFreshPage)
{
    // Page body: 210 - 6.35 - 11.684 - 10 - 6 = 175.97 mm. "Ana" takes 6 + 25*5 + 6 = 137
    // mm; "Bia" needs 6 + 10*5 + 6 = 62 mm and does not fit in the 38.97 mm left.
    QStringList clients;
    for (int i = 0; i < 25; ++i)
        clients << "Ana";
    for (int i = 0; i < 10; ++i)
        clients << "Bia";
    // The same data runs once without keep-together and once with it, so the only difference
    // between the two results is the flag.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        auto data = clientRows(clients, std::vector<double>(35, 1.0));
        Report r;
        setUpSimpleReport(r, *data);
        addClientGroup(r).setKeepTogether(keep);
        auto doc = r.produce();
        ASSERT_EQ(doc->pageCount(), 2);
        // findAll returns pairs of a 0-based page index and an item, in print order. "Bia" matches
        // the header's name field and each detail row.
        const auto bia = doc->findAll(QStringLiteral("Bia"));
        // Header and ten rows; flowing over the page break adds a repeated header.
        ASSERT_EQ(bia.size(), keep ? 11u : 12u);
        if (keep) {
            // Page index 1 is the second page. The whole group moved there instead of starting in
            // the 38.97 mm left on page 0.
            EXPECT_EQ(bia.front().first, 1);  // the header starts page 2
            EXPECT_NEAR(bia.front().second->rect.top(), 6.35 + 10 + 1, 1e-6);
            for (const auto& [page, item] : bia)
                EXPECT_EQ(page, 1);
        } else {
            EXPECT_EQ(bia.front().first, 0);
        }
    }
}

TEST(Groups, KeepTogetherLetsAGroupTallerThanAPageFlow)
{
    // 70 rows of 5 mm plus a 6 mm header and a 6 mm footer come to 362 mm, more than one page
    // body. Keep-together therefore cannot place the group on any single page.
    auto data = manyRows(70);
    Report r;
    setUpSimpleReport(r, *data);
    r.title().setHeight(20);  // the group does not start at the top of page 1
    r.title().add<Label>(QStringLiteral("ppTitle"), 0, 0, 50, 5).setText("Título");
    addClientGroup(r).setKeepTogether(true);
    auto doc = r.produce();
    ASSERT_GE(doc->pageCount(), 2);
    // Too tall for any page: it starts right after the title on page 1 anyway.
    EXPECT_NE(doc->findText(0, QStringLiteral("Cliente:")), nullptr);
    // The count is 70 detail rows plus one header per page: the original header on page 0 and a
    // repeated header on each following page.
    EXPECT_EQ(doc->findAll(QStringLiteral("Ana")).size(), 70u + doc->pageCount());
}

TEST(Events, RunInBandOrderOncePerPrint)
{
    auto data = clientRows({"Ana", "Ana", "Bia"}, {1, 2, 3});
    Report r;
    setUpSimpleReport(r, *data);
    Group& g = addClientGroup(r);
    r.title().setHeight(5);
    QStringList log;
    // Each band logs "+" before it prints and "-" after. The pairs show every band firing exactly
    // once per printing, never nested.
    auto trace = [&log](Band& b, const QString& name) {
        b.beforePrint = [&log, name] { log << name + "+"; };
        b.afterPrint = [&log, name] { log << name + "-"; };
    };
    r.beforePrint = [&] { log << "report+"; };
    r.afterPrint = [&] { log << "report-"; };
    trace(r.header(), "header");
    trace(r.title(), "title");
    trace(g.header(), "gh");
    trace(r.detail(), "detail");
    trace(g.footer(), "gf");
    trace(r.summary(), "summary");
    trace(r.footer(), "footer");
    r.produce();
    // The title follows the page header on page 1. Each group runs header, details, footer in
    // turn. The summary prints before the last page footer, and "report-" closes the sequence.
    const QStringList expected{"report+", "header+", "header-", "title+",   "title-",
                               "gh+",     "gh-",     "detail+", "detail-", "detail+",
                               "detail-", "gf+",     "gf-",     "gh+",      "gh-",
                               "detail+", "detail-", "gf+",     "gf-",      "summary+",
                               "summary-", "footer+", "footer-", "report-"};
    EXPECT_EQ(log, expected);
}

TEST(Events, HandlersSetTextsAndVisibilityPerRow)
{
    // The continuation rule of multi-line titles: the key prints only when it changes.
    auto data = clientRows({"Ana", "Ana", "Bia"}, {1, 2, 3});
    // The columns are client, row number and value. The row numbers 7, 7, 8 form a title that
    // spans two rows, followed by a one-row title.
    data->setRows({{Value::text("Ana"), Value::number(7), Value::number(1)},
                   {Value::text("Ana"), Value::number(7), Value::number(2)},
                   {Value::text("Bia"), Value::number(8), Value::number(3)}});
    Report r;
    setUpSimpleReport(r, *data);
    double last = 0;
    Element& key = *r.element(QStringLiteral("ppTituloNum"));
    // The key prints only when the row number differs from the last one printed. The rows 7, 7, 8
    // therefore show the key, hide it, then show it. Because last starts at 0, a first row
    // numbered 0 would start hidden.
    r.detail().beforePrint = [&] {
        key.setVisible(data->fieldValue(QStringLiteral("TITULO")).toDouble() != last);
    };
    // Recording the value after printing means the next row's beforePrint compares against the
    // previous row, not its own.
    r.detail().afterPrint = [&] { last = data->fieldValue(QStringLiteral("TITULO")).toDouble(); };
    auto doc = r.produce();
    EXPECT_EQ(doc->findAll(QStringLiteral("7")).size(), 1u);
    EXPECT_EQ(doc->findAll(QStringLiteral("8")).size(), 1u);
    // Hiding one element leaves the rest of the row intact, so row 2's value still prints.
    EXPECT_EQ(doc->findAll(QStringLiteral("2,00")).size(), 1u);  // other columns print
}

TEST(Visibility, HiddenBandTakesNoRoomAndHiddenElementsDoNotPrint)
{
    auto data = clientRows({"Ana", "Bia"}, {1, 2});
    Report r;
    setUpSimpleReport(r, *data);
    Group& g = addClientGroup(r);
    // Visibility is set again before each footer prints, so hiding Ana's footer does not carry
    // over: Bia's footer is switched back on.
    g.footer().beforePrint = [&] {
        g.footer().setVisible(data->fieldValue(QStringLiteral("CLIENTE")).toString() == "Bia");
    };
    r.elementAs<DBCalc>(QStringLiteral("ppTotalGeral")).setVisible(false);
    auto doc = r.produce();
    const QStringList texts = doc->pageTexts(0);
    EXPECT_EQ(texts.count("1,00"), 1);                                  // Ana's sum hidden
    EXPECT_EQ(texts.count("2,00"), 2);                                  // detail + Bia's sum
    EXPECT_FALSE(texts.contains("3,00"));                               // grand total hidden
    // Ana's hidden footer gave up its room: Bia's header follows Ana's detail directly.
    const TextItem* anaRow = doc->findText(0, QStringLiteral("1,00"));
    const auto headers = doc->findAll(QStringLiteral("Cliente:"));
    ASSERT_EQ(headers.size(), 2u);
    // The header label sits 1 mm inside its band. Ana's value sits at the top of a 5 mm detail
    // row. The equality therefore means the hidden footer took no height at all.
    EXPECT_NEAR(headers[1].second->rect.top() - 1, anaRow->rect.top() + 5, 1e-6);
}

TEST(Visibility, ElementsAreFoundByNameThroughChildReports)
{
    Report r(QStringLiteral("ppRelatorio"));
    auto& sub = r.summary().add<SubReport>(QStringLiteral("ppResumo"), 0, 0, 200, 5);
    sub.report().detail().add<Label>(QStringLiteral("ppLabelFilho"));
    sub.report().detail().setName(QStringLiteral("ppDetailBand18"));
    // Name lookups from the outer report reach elements and bands that live inside a child report.
    EXPECT_EQ(r.element(QStringLiteral("ppLabelFilho"))->kind(), ElementKind::Label);
    EXPECT_EQ(r.band(QStringLiteral("ppDetailBand18")), &sub.report().detail());
    EXPECT_EQ(r.element(QStringLiteral("nada")), nullptr);
    // element returns nullptr for an unknown name. elementAs throws ReportError both for an
    // unknown name and for a name whose element has another kind.
    EXPECT_THROW(r.elementAs<DBText>(QStringLiteral("ppLabelFilho")), ReportError);
    EXPECT_THROW(r.elementAs<Label>(QStringLiteral("nada")), ReportError);
}

TEST(PageNumbers, DescriptionCarriesPageAndCountWithoutRunningEventsTwice)
{
    auto data = manyRows(100);
    Report r;
    setUpSimpleReport(r, *data);
    int details = 0, footers = 0;
    r.detail().beforePrint = [&] { ++details; };
    r.footer().beforePrint = [&] { ++footers; };
    auto doc = r.produce();
    const int pages = doc->pageCount();
    ASSERT_GE(pages, 3);
    // Exactly 100 detail events and one footer event per page show that the total page count was
    // found without laying rows out twice.
    EXPECT_EQ(details, 100);
    EXPECT_EQ(footers, pages);
    for (int p = 0; p < pages; ++p)
        EXPECT_NE(doc->findText(p, QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages)),
                  nullptr)
            << p;
    // Every row printed exactly once, in order.
    QStringList keys;
    // After each "Ana" in a detail row comes its row number. Collected across all pages, the
    // numbers must run 1..100 with no gaps or repeats.
    for (const QStringList& page : allPageTexts(*doc))
        for (int i = 0; i + 1 < page.size(); ++i)
            if (page[i] == "Ana")
                keys << page[i + 1];
    ASSERT_EQ(keys.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(keys[i], QString::number(i + 1));
}

TEST(PageNumbers, PrintDateTimeUsesItsFormat)
{
    auto data = clientRows({"Ana"}, {1});
    Report r;
    setUpSimpleReport(r, *data);
    r.footer().add<SystemVar>(QStringLiteral("ppEmissao"), 100, 1, 30, 4);
    auto doc = r.produce();
    // The text is matched exactly, so this depends on the time the report prints being that same
    // fixed day/month/year hour:minute value.
    EXPECT_NE(doc->findText(0, QStringLiteral("05/03/2024 14:07")), nullptr);
}

// A child report over a per-client list of instructions, re-filtered by the band's
// before-print handler just before it prints.
struct ChildFixture {
    // child is declared before report. Members are destroyed in reverse order, so the report that
    // keeps a pointer to child is destroyed first.
    std::unique_ptr<MemoryPipeline> master = clientRows({"Ana", "Bia", "Caio"}, {1, 2, 3});
    MemoryPipeline child{QStringLiteral("ppAbatimento"),
                         {QStringLiteral("OBSERVACAO"), QStringLiteral("ABATIMENTO")}};
    Report report;
    SubReport* sub = nullptr;
    Label* after = nullptr;

    ChildFixture()
    {
        setUpSimpleReport(report, *master);
        Group& g = addClientGroup(report);
        // The stretching footer grows with the child report's height and also shrinks when the
        // child is hidden.
        g.footer().setStretch(true);
        // The sub-report is designed 4 mm tall at 6 mm, so its designed bottom is at 10 mm. The
        // label below it sits at 12 mm, 2 mm lower.
        sub = &g.footer().add<SubReport>(QStringLiteral("ppSubAbat"), 10, 6, 200, 4);
        ChildReport& c = sub->report();
        c.setPipeline(&child);
        c.title().setHeight(5);
        c.title().add<Label>(QStringLiteral("ppTitAbat"), 0, 0, 50, 4).setText("Abatimentos");
        c.detail().setName(QStringLiteral("ppDetailBand18")).setHeight(4);
        c.detail().add<DBText>(QStringLiteral("ppObs"), 0, 0, 80, 4).setField("OBSERVACAO");
        c.detail()
            .add<DBText>(QStringLiteral("ppAbat"), 90, 0, 30, 4)
            .setField("ABATIMENTO")
            .setDisplayFormat(",0.00");
        c.summary().setHeight(4);
        c.summary()
            .add<DBCalc>(QStringLiteral("ppSomaAbat"), 90, 0, 30, 4)
            .setField("ABATIMENTO")
            .setDisplayFormat(",0.00");
        after = &g.footer().add<Label>(QStringLiteral("ppDepois"), 0, 12, 40, 4);
        after->setText("fim do cliente");
        g.footer().setHeight(16);
        // The pipeline is closed before its rows are replaced, so the child report opens it again
        // and reads the new rows. Ana gets two rows, Caio one, and Bia's child is hidden.
        g.footer().beforePrint = [this] {
            const QString who = master->fieldValue("CLIENTE").toString();
            child.close();
            child.clearRows();
            if (who == "Ana") {
                child.addRow({Value::text("primeira"), Value::number(1.5)});
                child.addRow({Value::text("segunda"), Value::number(2.25)});
            } else if (who == "Caio") {
                child.addRow({Value::text("única"), Value::number(4)});
            }
            sub->setVisible(who != "Bia");
        };
    }
};

TEST(ChildReports, PrintTheirRowsInsideTheBandAndPushWhatFollows)
{
    ChildFixture f;
    auto doc = f.report.produce();
    const QStringList texts = doc->pageTexts(0);
    // Ana: title, two rows, sum; Bia: child hidden; Caio: one row.
    EXPECT_EQ(texts.count("Abatimentos"), 2);
    for (const char* s : {"primeira", "segunda", "1,50", "2,25", "3,75", "única", "4,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
    // Child detail texts are placed at the sub-report's left plus their own left.
    const TextItem* first = doc->findText(0, QStringLiteral("primeira"));
    // ppObs has left 0 and the sub-report has left 10. The 3.81 is where band x 0 falls on the
    // page.
    EXPECT_NEAR(first->rect.left(), 3.81 + 10, 1e-6);
    // The label below the sub-report moved down by the child's height (title 5 + 2 rows
    // of 4 + summary 4 = 17 mm instead of the designed 4 mm).
    const auto ends = doc->findAll(QStringLiteral("fim do cliente"));
    ASSERT_EQ(ends.size(), 3u);
    const TextItem* sumAna = doc->findText(0, QStringLiteral("3,75"));
    // The label keeps its designed 2 mm gap below the sub-report's bottom. That bottom is now the
    // end of Ana's 4 mm child summary.
    EXPECT_NEAR(ends[0].second->rect.top(), sumAna->rect.top() + 4 + (12 - 10), 1e-6);
    // Bia's hidden child gives up its room in the stretching footer: the label follows the
    // footer's sum (at 1 mm) at 12 - 4 = 8 mm.
    const auto biaSum = doc->findAll(QStringLiteral("2,00"));  // detail, then footer sum
    ASSERT_EQ(biaSum.size(), 2u);
    // The footer sum sits at 1 mm. The label's designed 12 mm loses the hidden child's 4 mm and
    // lands at 8 mm, which is 7 mm below the sum.
    EXPECT_NEAR(ends[1].second->rect.top(), biaSum[1].second->rect.top() + 7, 1e-6);
}

TEST(ChildReports, ReadTheirPipelineWhenTheBandPrintsAndAreClosedAtTheEnd)
{
    ChildFixture f;
    int opens = 0;
    f.child.beforeOpen = [&](MemoryPipeline&) { ++opens; };
    f.report.produce();
    // beforeOpen runs once per opening, so a hidden child never opens its pipeline.
    EXPECT_EQ(opens, 2);  // Ana and Caio; Bia's child is hidden and never read
    // Both pipelines must be closed once production ends, including the child that was reopened
    // per client.
    EXPECT_FALSE(f.child.active());
    EXPECT_FALSE(f.master->active());
}

TEST(ChildReports, WithoutRowsPrintNothing)
{
    ChildFixture f;
    // This handler replaces the fixture's handler, so the child stays empty for every client and
    // its title never prints.
    f.report.group(0).footer().beforePrint = [&f] {
        f.child.close();
        f.child.clearRows();
    };
    auto doc = f.report.produce();
    EXPECT_TRUE(doc->findAll(QStringLiteral("Abatimentos")).empty());
}

TEST(Pipelines, ClosedPipelineIsOpenedAndClosedAroundTheReport)
{
    auto data = clientRows({"Ana"}, {1});
    bool ranBeforeOpen = false;
    // The pipeline starts closed. Production opens it, which runs beforeOpen, and closes it again
    // afterwards.
    data->beforeOpen = [&](MemoryPipeline&) { ranBeforeOpen = true; };
    Report r;
    setUpSimpleReport(r, *data);
    auto doc = r.produce();
    EXPECT_TRUE(ranBeforeOpen);
    EXPECT_FALSE(data->active());
    EXPECT_NE(doc->findText(0, QStringLiteral("Ana")), nullptr);
}

TEST(Pipelines, UnknownFieldIsAClearErrorAndStillClosesThePipeline)
{
    auto data = clientRows({"Ana"}, {1});
    Report r;
    setUpSimpleReport(r, *data);
    // The field name is checked when the report is produced, not when it is set.
    r.elementAs<DBText>(QStringLiteral("ppValor")).setField(QStringLiteral("VALOR_X"));
    try {
        r.produce();
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // The message names both the missing field and the pipeline, and the pipeline is still
        // closed after the throw.
        EXPECT_TRUE(e.message().contains("VALOR_X")) << e.what();
        EXPECT_TRUE(e.message().contains("ppBDERelatorio")) << e.what();
    }
    EXPECT_FALSE(data->active());
}

TEST(Pipelines, HandlerFailureEndsTheProductionAndClosesThePipeline)
{
    auto data = clientRows({"Ana", "Bia"}, {1, 2});
    Report r;
    setUpSimpleReport(r, *data);
    // The handler's own exception type reaches the caller unchanged, and the pipeline is closed on
    // the way out.
    r.detail().beforePrint = [] { throw std::runtime_error("ORA-01722: invalid number"); };
    EXPECT_THROW(r.produce(), std::runtime_error);
    EXPECT_FALSE(data->active());
}

TEST(Pipelines, EmptyPipelinePrintsOnePageWithTitleAndSummary)
{
    // With no rows, no group header, footer or detail prints. Only the page header, the summary's
    // 0,00 total and the page footer remain.
    auto data = clientRows({}, {});
    Report r;
    setUpSimpleReport(r, *data);
    addClientGroup(r);
    auto doc = r.produce();
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(doc->pageTexts(0),
              (QStringList{"Cabeçalho", "0,00", "Página 1 de 1"}));
}

TEST(Text, WordWrapStretchesTheBandAndKeepsEmptyLines)
{
    MemoryPipeline data(QStringLiteral("p"), {QStringLiteral("DESCRICAO")});
    // The 25 mm wide box wraps the words onto several lines. The blank line between "\n\n" stays
    // as an empty text item.
    data.addRow({Value::text("um dois três quatro cinco seis sete oito nove dez\n\nfim")});
    data.addRow({Value::text("curto")});
    Report r;
    r.setPipeline(&data);
    r.detail().setHeight(4).setStretch(true);
    auto& t = r.detail().add<DBText>(QStringLiteral("ppDesc"), 0, 0, 25, 4);
    t.setField("DESCRICAO");
    t.setWordWrap(true);
    t.setStretch(true);
    auto doc = r.produce();
    const QStringList texts = doc->pageTexts(0);
    ASSERT_GE(texts.size(), 5);
    EXPECT_TRUE(texts.contains(QString()));  // the empty line is kept
    EXPECT_EQ(texts.last(), "curto");
    // simplified() merges the spaces left by the empty item, so the words must come out complete
    // and in order.
    EXPECT_EQ(texts.join(' ').simplified(),
              "um dois três quatro cinco seis sete oito nove dez fim curto");
    // The next row starts under the last line of the first.
    const TextItem* fim = doc->findText(0, QStringLiteral("fim"));
    const TextItem* curto = doc->findText(0, QStringLiteral("curto"));
    EXPECT_GE(curto->rect.top() + 1e-6, fim->rect.bottom());
}

TEST(Text, AutoSizeFollowsTheTextAndKeepsTheRightEdgeWhenRightAligned)
{
    Report r;
    r.title().setHeight(10);
    // Auto-size replaces the 100 mm design width with the text's width, which the test bounds to
    // between 1 and 10 mm.
    auto& a = r.title().add<Label>(QStringLiteral("a"), 10, 0, 100, 4);
    a.setText("abc");
    a.setAutoSize(true);
    auto& b = r.title().add<Label>(QStringLiteral("b"), 10, 5, 100, 4);
    b.setText("abc");
    b.setAutoSize(true);
    b.setAlignment(Align::Right);
    auto doc = r.produce();
    const auto items = doc->findAll(QStringLiteral("abc"));
    ASSERT_EQ(items.size(), 2u);
    const double w = items[0].second->rect.width();
    EXPECT_GT(w, 1.0);
    EXPECT_LT(w, 10.0);
    // Right alignment keeps the designed right edge: left 10 plus width 100 equals 110 mm past the
    // left margin.
    EXPECT_NEAR(items[1].second->rect.right(), r.pageSetup().marginLeft + 110, 1e-6);
}

TEST(Text, ABandTallerThanAPageContinuesOnTheNext)
{
    MemoryPipeline data(QStringLiteral("p"), {QStringLiteral("DESCRICAO")});
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("linha%1").arg(i);
    // Four hundred lines make one detail row far taller than a page, so the row itself must break
    // across pages.
    data.addRow({Value::text(words.join('\n'))});
    Report r;
    r.setPipeline(&data);
    r.detail().setHeight(4).setStretch(true);
    auto& t = r.detail().add<DBText>(QStringLiteral("ppDesc"), 0, 0, 100, 4);
    t.setField("DESCRICAO");
    t.setWordWrap(true);
    t.setStretch(true);
    auto doc = r.produce();
    ASSERT_GE(doc->pageCount(), 2);
    // Each line prints exactly once, so no line is lost or repeated at a break, and no text
    // crosses the bottom margin.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(doc->findAll(QStringLiteral("linha%1").arg(i)).size(), 1u) << i;
    const double bottom = r.pageSetup().height - r.pageSetup().marginBottom;
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const TextItem& it : doc->page(p).texts)
            EXPECT_LE(it.rect.bottom(), bottom + 1e-6);
}

TEST(Elements, ShapesLinesImagesAndCheckBoxesBecomePrimitives)
{
    Report r;
    r.setPageSetup(PageSetup::a4Landscape());
    r.title().setHeight(20);
    r.title().add<Shape>(QStringLiteral("ppShape1"), 0, 0, 290, 6);
    static_cast<Shape&>(*r.element("ppShape1")).setBrushColor(QColor(233, 233, 233));
    static_cast<Shape&>(*r.element("ppShape1")).setBorder(false);
    r.title().add<Line>(QStringLiteral("ppLine1"), 0, 7, 290, 1);
    QImage logo(40, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The image keeps its designed 42.9 mm width, not the 40-pixel width of the picture.
    r.title().add<Image>(QStringLiteral("ppImage2"), 0, 8, 42.9, 14.8).setVisible(true);
    r.elementAs<Image>("ppImage2").setPicture(logo);
    r.title().add<TmyCheckBox>(QStringLiteral("myCheckBox1"), 100, 8, 3, 3);
    r.title().add<TmyCheckBox>(QStringLiteral("myCheckBox2"), 110, 8, 3, 3);
    r.elementAs<TmyCheckBox>("myCheckBox1").setChecked(true);
    auto doc = r.produce();
    const Page& p = doc->page(0);
    ASSERT_EQ(p.rects.size(), 1u);
    EXPECT_EQ(QColor::fromRgba(p.rects[0].fill), QColor(233, 233, 233));
    EXPECT_FALSE(p.rects[0].border);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_NEAR(p.lines[0].to.x() - p.lines[0].from.x(), 290, 1e-9);
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_NEAR(p.images[0].rect.width(), 42.9, 1e-9);
    // Check boxes come out in the order they were added, each with its own checked state.
    ASSERT_EQ(p.checks.size(), 2u);
    EXPECT_TRUE(p.checks[0].checked);
    EXPECT_FALSE(p.checks[1].checked);
}

}  // namespace
