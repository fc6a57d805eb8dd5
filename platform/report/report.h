#pragma once
// A report design: page setup, a data pipeline, bands and groups, report-level events and
// the output devices "Screen", "Printer" and "PDFFile".
//
//   vrep::Report r("ppRelatorio");
//   r.setPipeline(&pipeline);
//   r.detail().setHeight(4);
//   r.detail().add<vrep::DBText>("ppDBText1", 0, 0, 30, 4).setField("NOME");
//   std::shared_ptr<vrep::Document> doc = r.produce();   // the pages
//   r.setDeviceType("PDFFile"); r.setTextFileName("/tmp/x.pdf"); r.print();
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "band.h"
#include "document.h"
#include "page_setup.h"
#include "report_error.h"

class QPrinter;

namespace vrep {

class DataPipeline;

class Report {
public:
    explicit Report(QString name = QString());
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    virtual bool isChild() const { return false; }

    const PageSetup& pageSetup() const { return m_page; }
    void setPageSetup(const PageSetup& p) { m_page = p; }

    DataPipeline* pipeline() const { return m_pipeline; }
    void setPipeline(DataPipeline* p) { m_pipeline = p; }

    Band& header() { return m_header; }
    Band& title() { return m_title; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }
    Band& footer() { return m_footer; }
    // Groups, outermost first.
    Group& addGroup(const QString& name, const QString& breakField);
    int groupCount() const { return static_cast<int>(m_groups.size()); }
    Group& group(int level) { return *m_groups.at(level); }

    // Every band of this report, in printing order (groups' headers and footers included;
    // child reports' bands not).
    std::vector<Band*> bands();

    // Lookup by name through this report and its child reports; nullptr when not found.
    Element* element(const QString& name);
    Band* band(const QString& name);
    Group* group(const QString& name);
    // Typed lookup; throws ReportError when the name is missing or of another kind.
    template <class T>
    T& elementAs(const QString& name)
    {
        Element* e = element(name);
        T* t = dynamic_cast<T*>(e);
        if (!t) {
            throw ReportError(QStringLiteral("O relatório \"%1\" não tem o elemento \"%2\".")
                                  .arg(m_name, name));
        }
        return *t;
    }

    std::function<void()> beforePrint;  // once per production, before anything else
    std::function<void()> afterPrint;   // once per production, after the last page

    // Print date-time shown by system variables; the clock at production when not fixed.
    void setPrintDateTime(const QDateTime& dt) { m_fixedNow = dt; }

    // --- Progress and cancel
    // Where a production stands: rows of the report's own pipeline gone through (of
    // `rowCount`), pages laid out, and, while a device writes them, pages output.
    struct Progress {
        int rowsRead = 0;
        int rowCount = 0;
        int pagesLaidOut = 0;
        int pagesOutput = 0;  // 0 until the device starts
        bool finished = false;  // the last call of the run: the layout (and output) is done
    };
    using ProgressHandler = std::function<void(const Progress&)>;
    // Called while produce() and the devices run, at most once per progress interval
    // (and once when the layout ends); the handler may call cancel().
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    const ProgressHandler& progressHandler() const { return m_progress; }
    void setProgressInterval(int milliseconds) { m_progressInterval = milliseconds; }
    int progressInterval() const { return m_progressInterval; }
    // Asks the running production or device to stop: at its next row or page it throws
    // ReportCancelled, closes its pipelines and leaves no output (a PDF file being written
    // is removed, an existing file of that name stays as it was). Each production starts
    // uncancelled.
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }

    // Lays the report out: runs every event once and returns the pages. Opens the pipelines
    // that are closed and closes those set to close when the report ends (also when an
    // event fails; the failure is rethrown).
    std::shared_ptr<Document> produce();
    // The pages of the last production (nullptr before the first).
    std::shared_ptr<Document> document() const { return m_document; }

    // --- Output
    // "Screen", "Printer" or "PDFFile"; anything else throws ReportError.
    const QString& deviceType() const { return m_device; }
    void setDeviceType(const QString& device);
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool on) { m_allowPrintToFile = on; }
    // File of the "PDFFile" device; default "Report.pdf" in the user's documents folder.
    const QString& textFileName() const { return m_textFileName; }
    void setTextFileName(const QString& f) { m_textFileName = f; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }

    // Runs the report to its device: "Screen" hands it to the screen previewer, "Printer"
    // asks the print dialog (when on) and prints, "PDFFile" writes the file. The "PDFFile"
    // device writes each page as soon as it is laid out and releases it: afterwards
    // document() counts the pages but holds none of their items.
    void print();
    // Shown each page the "PDFFile" device writes, before it is released (benchmarks).
    using PageTap = std::function<void(const Page&, const Document&)>;
    void setPageTap(PageTap tap) { m_pageTap = std::move(tap); }

    // The print dialog; returns false when the user cancels. The default shows QPrintDialog.
    using PrintDialogHandler = std::function<bool(QPrinter&, Report&)>;
    static void setPrintDialogHandler(PrintDialogHandler handler);
    // The screen device; the default shows a plain modal window with a page viewer.
    using ScreenPreviewer = std::function<void(Report&)>;
    static void setScreenPreviewer(ScreenPreviewer previewer);
    // The printer of the "Printer" device; tests may hand in a printer that writes a PDF.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    static void setPrinterFactory(PrinterFactory factory);

private:
    friend class Producer;
    QString m_name;
    PageSetup m_page;
    DataPipeline* m_pipeline = nullptr;
    Band m_header{BandKind::Header, this};
    Band m_title{BandKind::Title, this};
    Band m_detail{BandKind::Detail, this};
    Band m_summary{BandKind::Summary, this};
    Band m_footer{BandKind::Footer, this};
    std::vector<std::unique_ptr<Group>> m_groups;
    QDateTime m_fixedNow;
    std::shared_ptr<Document> m_document;
    QString m_device = QStringLiteral("Screen");
    bool m_allowPrintToFile = true;
    QString m_textFileName;
    bool m_showPrintDialog = true;
    ProgressHandler m_progress;
    int m_progressInterval = 100;
    std::atomic<bool> m_cancel{false};
    Progress m_progressNow;
    QElapsedTimer m_progressClock;
    qint64 m_progressLast = 0;
    // A production starts: counters to zero, not cancelled.
    void startProgress();
    // A row or page went by: throws ReportCancelled when asked to stop, else tells the
    // handler when the interval has passed (always when `force`).
    void progressPoint(bool force = false);
    // A device has output `written` pages.
    void pageOutput(int written);
    // Set while print() lays out pages that a device then outputs.
    bool m_outputFollows = false;
    PageTap m_pageTap;
    // Lays the pages out, handing each finished page to `sink` (when given) and releasing it.
    std::shared_ptr<Document> produceWith(const PageTap& sink);
    std::shared_ptr<Document> produceForOutput(const PageTap& sink = {});
    void outputDone();
};

// The report inside a SubReport element: title, detail (and groups) and summary; page
// header and footer bands are not used.
class ChildReport : public Report {
public:
    explicit ChildReport(SubReport* owner) : m_owner(owner) {}
    bool isChild() const override { return true; }
    SubReport* owner() const { return m_owner; }
    // With no rows the child prints nothing unless this is on (then title and summary).
    bool printWhenEmpty() const { return m_printWhenEmpty; }
    void setPrintWhenEmpty(bool on) { m_printWhenEmpty = on; }

private:
    SubReport* m_owner;
    bool m_printWhenEmpty = false;
};

}  // namespace vrep
