/*
 * Implements a report's band order, its name lookup through child reports, production, progress
 * and cancel, and output to the three devices. produceWith runs a Producer, keeps the resulting
 * document and makes a forced final progress call. print then picks the device. "PDFFile" streams
 * each page into a PdfFileWriter through the page sink as it is laid out. "Printer" lays the whole
 * document out first, then prints it or writes it as a PDF. The print dialog, screen previewer and
 * printer factory are function-local statics shared by every report; while one is empty, its
 * default here is used.
 */
#include "report.h"

#include <QDialog>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "pdf_writer.h"
#include "producer.h"
#include "viewer.h"

namespace vrep {

namespace {

Report::PrintDialogHandler& dialogHandler()
{
    // One handler for the whole process, empty until setPrintDialogHandler fills it.
    static Report::PrintDialogHandler handler;
    return handler;
}

Report::ScreenPreviewer& screenPreviewer()
{
    static Report::ScreenPreviewer previewer;
    return previewer;
}

Report::PrinterFactory& printerFactory()
{
    static Report::PrinterFactory factory;
    return factory;
}

bool defaultPrintDialog(QPrinter& printer, Report& report)
{
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(report.name());
    // A page range can always be chosen; printing to a file is removed when the report forbids it.
    QPrintDialog::PrintDialogOptions opts = dialog.options() | QPrintDialog::PrintPageRange;
    if (!report.allowPrintToFile())
        opts &= ~QPrintDialog::PrintToFile;
    dialog.setOptions(opts);
    return dialog.exec() == QDialog::Accepted;
}

void defaultPreview(Report& report)
{
    // The viewer is parented to the modal dialog, and the report is produced into it before the
    // dialog is shown.
    QDialog dialog;
    dialog.setWindowTitle(report.name());
    auto* layout = new QVBoxLayout(&dialog);
    auto* viewer = new Viewer(&dialog);
    layout->addWidget(viewer);
    dialog.resize(1000, 700);
    viewer->setReport(&report);
    viewer->produce();
    dialog.exec();
}

}  // namespace

Report::Report(QString name) : m_name(std::move(name))
{
    // Falls back to the home folder when Qt reports no documents folder.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_textFileName = QDir(docs.isEmpty() ? QDir::homePath() : docs)
                         .filePath(QStringLiteral("Report.pdf"));
}

Report::~Report() = default;

Group& Report::addGroup(const QString& name, const QString& breakField)
{
    m_groups.push_back(std::make_unique<Group>(this, name, breakField));
    return *m_groups.back();
}

std::vector<Band*> Report::bands()
{
    // Printing order, e.g. with groups A then B: header, title, A header, B header, detail, B
    // footer, A footer, summary, footer.
    std::vector<Band*> out{&m_header, &m_title};
    for (auto& g : m_groups)
        out.push_back(&g->header());
    out.push_back(&m_detail);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        out.push_back(&(*it)->footer());
    out.push_back(&m_summary);
    out.push_back(&m_footer);
    return out;
}

Element* Report::element(const QString& name)
{
    // Two passes: every band of this report is searched before any child report, so a name here
    // wins over the same name in a child; the child search recurses.
    for (Band* b : bands()) {
        if (Element* e = b->find(name))
            return e;
    }
    for (Band* b : bands()) {
        for (const auto& e : b->elements()) {
            if (e->kind() == ElementKind::SubReport) {
                if (Element* found = static_cast<SubReport&>(*e).report().element(name))
                    return found;
            }
        }
    }
    return nullptr;
}

Band* Report::band(const QString& name)
{
    // Bands with no name never match; names are compared without case.
    for (Band* b : bands())
        if (!b->name().isEmpty() && b->name().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    for (Band* b : bands())
        for (const auto& e : b->elements())
            if (e->kind() == ElementKind::SubReport)
                if (Band* found = static_cast<SubReport&>(*e).report().band(name))
                    return found;
    return nullptr;
}

Group* Report::group(const QString& name)
{
    for (auto& g : m_groups)
        if (g->name().compare(name, Qt::CaseInsensitive) == 0)
            return g.get();
    for (Band* b : bands())
        for (const auto& e : b->elements())
            if (e->kind() == ElementKind::SubReport)
                if (Group* found = static_cast<SubReport&>(*e).report().group(name))
                    return found;
    return nullptr;
}

std::shared_ptr<Document> Report::produce()
{
    return produceWith({});
}

std::shared_ptr<Document> Report::produceWith(const PageTap& sink)
{
    startProgress();
    Producer producer(*this);
    if (sink)
        producer.setPageSink(sink);
    m_document = producer.run();
    // While a device still has pages to output, this forced call does not claim the run finished;
    // the forced call also throws ReportCancelled if a cancel arrived.
    m_progressNow.finished = !m_outputFollows;
    progressPoint(true);
    return m_document;
}

std::shared_ptr<Document> Report::produceForOutput(const PageTap& sink)
{
    // The flag is cleared both on return and on a throw, so a later plain produce() reports its
    // own finish.
    m_outputFollows = true;
    try {
        produceWith(sink);
    } catch (...) {
        m_outputFollows = false;
        throw;
    }
    m_outputFollows = false;
    return m_document;
}

void Report::startProgress()
{
    // Cleared at each start, so a cancel left over from an earlier run does not stop this one.
    m_cancel.store(false, std::memory_order_relaxed);
    m_progressNow = Progress{};
    m_progressClock.start();
    m_progressLast = 0;
}

void Report::progressPoint(bool force)
{
    // Checked even with no handler, and again after the handler because the handler may call
    // cancel().
    if (m_cancel.load(std::memory_order_relaxed))
        throw ReportCancelled();
    if (!m_progress)
        return;
    const qint64 now = m_progressClock.elapsed();
    // Example with a 100 ms interval and the last call at 250 ms: a point at 320 ms is skipped,
    // one at 350 ms is reported.
    if (!force && now - m_progressLast < m_progressInterval)
        return;
    m_progressLast = now;
    m_progress(m_progressNow);
    if (m_cancel.load(std::memory_order_relaxed))
        throw ReportCancelled();
}

void Report::setDeviceType(const QString& device)
{
    static const QStringList known{QStringLiteral("Screen"), QStringLiteral("Printer"),
                                   QStringLiteral("PDFFile")};
    // The known spelling is stored, e.g. "pdffile" becomes "PDFFile", so print()'s exact
    // comparisons match.
    for (const QString& k : known) {
        if (k.compare(device, Qt::CaseInsensitive) == 0) {
            m_device = k;
            return;
        }
    }
    throw ReportError(QStringLiteral("Dispositivo de saída desconhecido: \"%1\".").arg(device));
}

void Report::print()
{
    if (m_device == QLatin1String("Screen")) {
        if (screenPreviewer())
            screenPreviewer()(*this);
        else
            defaultPreview(*this);
        return;
    }
    if (m_device == QLatin1String("PDFFile")) {
        // A blank or whitespace-only name is rejected before anything is laid out.
        if (m_textFileName.trimmed().isEmpty())
            throw ReportError(QStringLiteral("Nenhum nome de arquivo foi informado para o PDF."));
        // Pages go to the file as they are laid out; the file is renamed over the target
        // only when complete (a failure or a cancel removes it).
        PdfFileWriter writer(m_textFileName, m_page, m_name);
        // The page tap sees each page before the writer takes it, and pagesOutput follows the
        // writer's count page by page.
        produceForOutput([this, &writer](const Page& page, const Document& doc) {
            if (m_pageTap)
                m_pageTap(page, doc);
            writer.addPage(page, doc.fonts(), doc.images());
            m_progressNow.pagesOutput = writer.pageCount();
        });
        // Reached only when production returned without throwing.
        writer.commit();
        m_progressNow.pagesOutput = writer.pageCount();
        outputDone();
        return;
    }
    std::unique_ptr<QPrinter> printer =
        printerFactory() ? printerFactory()() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_name);
    if (m_showPrintDialog) {
        const bool accepted = dialogHandler() ? dialogHandler()(*printer, *this)
                                              : defaultPrintDialog(*printer, *this);
        // A refused dialog returns before any layout, so nothing is produced.
        if (!accepted)
            return;
    }
    std::shared_ptr<Document> doc = produceForOutput();
    // A PDF-format printer with a file name is written through writePdf rather than printed.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // Print to file: written like the PDF device, so a failure leaves no partial file.
        doc->writePdf(printer->outputFileName(), m_name,
                      [this](int written) { pageOutput(written); });
        outputDone();
        return;
    }
    doc->print(*printer, [this](int written) { pageOutput(written); });
    outputDone();
}

void Report::pageOutput(int written)
{
    m_progressNow.pagesOutput = written;
    // Finished exactly when every laid-out page is out, and that call is forced past the interval.
    m_progressNow.finished = written == m_progressNow.pagesLaidOut;
    progressPoint(m_progressNow.finished);
}

void Report::outputDone()
{
    // A page range prints fewer pages than were laid out.
    if (m_progressNow.finished)
        return;
    // This last call goes straight to the handler, without progressPoint's interval or cancel
    // check.
    m_progressNow.finished = true;
    if (m_progress)
        m_progress(m_progressNow);
}

void Report::setPrintDialogHandler(PrintDialogHandler handler)
{
    // Replaces the handler for every report; an empty function brings back the default dialog.
    dialogHandler() = std::move(handler);
}

void Report::setScreenPreviewer(ScreenPreviewer previewer)
{
    screenPreviewer() = std::move(previewer);
}

void Report::setPrinterFactory(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

}  // namespace vrep
