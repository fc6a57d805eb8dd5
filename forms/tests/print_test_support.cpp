/*
 * Helpers for the print tests. They build a pipeline of numbered client rows held in memory and a
 * report laid over it, and they answer message boxes through a shared responder. They also drive
 * modal windows from a polling timer, and they read back exported files by running unzip and
 * pdftotext as child processes. readSheet reads the parts of an xlsx in a fixed order: the
 * workbook for the sheet name, then the shared strings and styles as lookup tables, then the
 * worksheet, whose cells are resolved against those tables. MessageAnswers installs its responder
 * when it is built and removes it when it is destroyed, so its lifetime bounds the scripted
 * answers.
 */
#include "print_test_support.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

#include "element.h"

namespace printtest {

// Row i holds the text built from i and the number i, so clientRows(3) yields rows 1, 2 and 3. A
// count of zero or less gives a pipeline with the two columns and no rows.
std::unique_ptr<vrep::MemoryPipeline> clientRows(int rows)
{
    auto p = std::make_unique<vrep::MemoryPipeline>(
        QStringLiteral("ppBDERelatorio"),
        QStringList{QStringLiteral("CLIENTE"), QStringLiteral("VALOR")});
    for (int i = 1; i <= rows; ++i)
        p->addRow({vrep::Value::text(QStringLiteral("Cliente %1").arg(i)), vrep::Value::number(i)});
    return p;
}

// Sets the pipeline, the page setup, the print date and time, and the header, footer and detail
// bands with their elements. The detail elements read the two pipeline columns by field name.
void setUpReport(vrep::Report& r, vrep::DataPipeline& data)
{
    r.setPageSetup(vrep::PageSetup::a4Portrait());
    // The report receives the pipeline's address, so the caller must keep `data` alive for as long
    // as the report runs.
    r.setPipeline(&data);
    // A fixed print time keeps any output that shows it identical from run to run.
    r.setPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0)));
    r.header().setName(QStringLiteral("ppHeaderBand1")).setHeight(10);
    r.header().add<vrep::Label>(QStringLiteral("ppTitulo"), 0, 1, 120, 6).setText(
        QStringLiteral("Relatório de Teste"));
    r.footer().setName(QStringLiteral("ppFooterBand1")).setHeight(6);
    r.footer()
        .add<vrep::SystemVar>(QStringLiteral("ppPagina"), 150, 1, 40, 4)
        .setVariable(vrep::SystemVar::Variable::PageDescription)
        .setAlignment(vrep::Align::Right);
    r.detail().setName(QStringLiteral("ppDetailBand1")).setHeight(5);
    r.detail().add<vrep::DBText>(QStringLiteral("ppCliente"), 0, 0, 60, 4).setField(
        QStringLiteral("CLIENTE"));
    r.detail()
        .add<vrep::DBText>(QStringLiteral("ppValor"), 62, 0, 30, 4)
        .setField(QStringLiteral("VALOR"))
        .setDisplayFormat(QStringLiteral(",0.00"))
        .setAlignment(vrep::Align::Right);
}

// The answer lives in a shared_ptr so that the lambda handed to the global responder holds its own
// reference. setAnswer writes through the same pointer, so later boxes get the new answer without
// reinstalling the responder.
MessageAnswers::MessageAnswers(vui::DlgResult answer)
    : m_answer(std::make_shared<vui::DlgResult>(answer))
{
    auto a = m_answer;
    vui::setMessageResponder([a](const vui::ShownMessage&) { return *a; });
    // Clears messages recorded before this object, so texts() reports only the boxes shown during
    // its lifetime.
    vui::clearShownMessages();
}

MessageAnswers::~MessageAnswers()
{
    // Clears the record before removing the responder, so the next test starts with no stale
    // messages and no scripted answer.
    vui::clearShownMessages();
    vui::setMessageResponder(nullptr);
}

// Collects just the text of each recorded message, in the order shown() returns them.
QStringList MessageAnswers::texts() const
{
    QStringList out;
    for (const auto& m : shown())
        out << m.text;
    return out;
}

// Polls from the event loop every 10 ms, so it still fires while another call blocks inside a
// modal exec. It must be armed before that call, because the timer only runs while events are
// processed.
void whenModalWidget(const std::function<bool(QWidget*)>& match,
                     const std::function<void(QWidget&)>& body)
{
    // The timer has no parent and deletes itself through deleteLater once it matches or gives up.
    // The lambda captures copies of match and body, so the caller's arguments may go out of scope.
    auto timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, match, body] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !match(w)) {
            // After 10000 ms with no matching active modal widget, records a nonfatal gtest
            // failure and schedules the timer's deletion, which ends the polling.
            if (elapsed->elapsed() > 10000) {
                ADD_FAILURE_AT(__FILE__, __LINE__);
                timer->deleteLater();
            }
            return;
        }
        // Stopped before body runs, so the timer cannot fire again while body spins an event loop
        // of its own.
        timer->stop();
        timer->deleteLater();
        // The QPointer becomes null if body destroyed the window, so close is called only on a
        // live, still visible window. That also covers a body that returned early after a failed
        // ASSERT.
        QPointer<QWidget> guard(w);
        body(*w);
        if (guard && guard->isVisible())
            guard->close();
    });
    timer->start();
}

bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

namespace {

// `unzip -p` writes the archive member to stdout. ok is true only when the process finished within
// 20 s with a normal exit and code 0. The output is returned whatever ok is.
QByteArray unzipPart(const QString& zip, const QString& part, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    const bool done = p.waitForFinished(20000);
    *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

}  // namespace

// Returns with error set and ok false when the workbook part or the worksheet part cannot be read.
// The shared strings and styles are optional and are skipped when absent.
Sheet readSheet(const QString& xlsxPath)
{
    Sheet sheet;
    bool ok = false;
    const QByteArray workbook = unzipPart(xlsxPath, QStringLiteral("xl/workbook.xml"), &ok);
    if (!ok) {
        sheet.error = QStringLiteral("no workbook part in %1").arg(xlsxPath);
        return sheet;
    }
    // Takes the name of the first <sheet> element only.
    for (QXmlStreamReader x(workbook); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
            sheet.name = x.attributes().value(QStringLiteral("name")).toString();
            break;
        }
    }

    QStringList shared;
    bool sharedOk = false;
    const QByteArray sst = unzipPart(xlsxPath, QStringLiteral("xl/sharedStrings.xml"), &sharedOk);
    if (sharedOk) {
        QString current;
        bool inSi = false;
        // Each <si> becomes one entry that joins all of its <t> runs, so text split into runs
        // reads as one string. The entry's position is the index that a cell of type s refers to.
        for (QXmlStreamReader x(sst); !x.atEnd();) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (t == QXmlStreamReader::StartElement && x.name() == u"t" && inSi) {
                current += x.readElementText();
            } else if (t == QXmlStreamReader::EndElement && x.name() == u"si") {
                inSi = false;
                shared << current;
            }
        }
    }

    // Seeds format ids 0 (general, empty) and 14 (a date code). The <numFmt> entries read below
    // add ids or replace these.
    QMap<int, QString> numFmts{{0, QString()}, {14, QStringLiteral("mm-dd-yy")}};
    QList<int> xfFormats;
    bool stylesOk = false;
    const QByteArray styles = unzipPart(xlsxPath, QStringLiteral("xl/styles.xml"), &stylesOk);
    if (stylesOk) {
        // Only xf elements inside cellXfs are collected, because their position is the style index
        // that a cell's s attribute names.
        bool inCellXfs = false;
        for (QXmlStreamReader x(styles); !x.atEnd();) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == u"numFmt") {
                numFmts[x.attributes().value(QStringLiteral("numFmtId")).toInt()] =
                    x.attributes().value(QStringLiteral("formatCode")).toString();
            } else if (t == QXmlStreamReader::StartElement && x.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs") {
                inCellXfs = false;
            } else if (t == QXmlStreamReader::StartElement && x.name() == u"xf" && inCellXfs) {
                xfFormats << x.attributes().value(QStringLiteral("numFmtId")).toInt();
            }
        }
    }

    // Always reads the part named sheet1.xml.
    const QByteArray xml = unzipPart(xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml"), &ok);
    if (!ok) {
        sheet.error = QStringLiteral("no sheet part in %1").arg(xlsxPath);
        return sheet;
    }
    QXmlStreamReader x(xml);
    QString ref;
    SheetCell cell;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == u"col") {
            const auto a = x.attributes();
            const int min = a.value(QStringLiteral("min")).toInt();
            const int max = a.value(QStringLiteral("max")).toInt();
            // A <col> with min 2 and max 4 gives columns 2, 3 and 4 the same width.
            for (int c = min; c <= max; ++c)
                sheet.widths[c] = a.value(QStringLiteral("width")).toDouble();
        } else if (t == QXmlStreamReader::StartElement && x.name() == u"c") {
            const auto a = x.attributes();
            ref = a.value(QStringLiteral("r")).toString();
            cell = SheetCell{};
            // A cell without t is treated as a number.
            cell.type = a.hasAttribute(QStringLiteral("t")) ? a.value(QStringLiteral("t")).toString()
                                                            : QStringLiteral("n");
            // A missing s reads as 0. An s beyond the collected xf list falls back to id 0, and an
            // id missing from numFmts gives an empty format. For example, s=1 with xfFormats {0,
            // 14} gives "mm-dd-yy".
            const int s = a.value(QStringLiteral("s")).toInt();
            cell.format = numFmts.value(xfFormats.value(s, 0));
        } else if (t == QXmlStreamReader::StartElement && (x.name() == u"v" || x.name() == u"t")) {
            cell.value = x.readElementText();
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        } else if (t == QXmlStreamReader::EndElement && x.name() == u"c") {
            // Stored at </c>, so a cell with no value element is still kept, with an empty value.
            sheet.cells[ref] = cell;
        }
    }
    if (x.hasError()) {
        sheet.error = x.errorString();
        return sheet;
    }
    sheet.ok = true;
    return sheet;
}

// -layout keeps columns in place, and "-" sends the text to stdout. Waits up to 30 s. ok may be
// null.
QString pdfText(const QString& pdfPath, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    const bool done = p.waitForFinished(30000);
    const bool good = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = good;
    return good ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Returns an empty array when the file cannot be opened, which looks the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Does nothing when the file cannot be opened for writing.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

}  // namespace printtest
