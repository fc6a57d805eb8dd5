#pragma once
// Page viewer: shows one page of a produced report at a time, with paging, zoom (page
// width, whole page or a percentage), a status text and scroll positions that keys drive.
// Pages are painted only when shown.
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <memory>
#include <set>

namespace vrep {

class Document;
class Report;

class Viewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    void setReport(Report* report);
    Report* report() const { return m_report; }
    // Produces the report (its events run once) and shows page 1.
    void produce();
    // Shows already produced pages.
    void setDocument(std::shared_ptr<const Document> doc);
    std::shared_ptr<const Document> document() const { return m_doc; }

    int pageCount() const;
    int absolutePageNo() const { return m_doc ? m_page + 1 : 0; }  // 1-based; 0: no pages
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Pages outside 1..pageCount are clamped to the nearest page.
    void gotoPage(int absolutePage);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in effect, in percent of the page's real size on this screen.
    int zoomPercentage() const;
    // Sets a percentage zoom (and the setting Percentage); clamped to 5..800.
    void setZoomPercentage(int percent);

    QString status() const { return m_status; }

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int px);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor& c);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& c);

    // Scroll positions in pixels. "Bottom" is the vertical position at which the end of the
    // page is in view.
    int verticalPosition() const;
    void setVerticalPosition(int pos);
    int verticalBottom() const;
    int verticalStep() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int pos);
    int horizontalStep() const;
    void scrollUp();
    void scrollDown();
    void scrollLeft();
    void scrollRight();
    // Page Down: at the bottom of the page, the top of the next page; else ten steps down.
    // Page Up: at the top, the bottom of the previous page; else ten steps up.
    void scrollPageDown();
    void scrollPageUp();

    // Sends the report to the printer (the print dialog when the report asks for it); the
    // report is produced again for the printer.
    void print();

    // Pages painted since the pages were set, 0-based (to check that painting is lazy).
    const std::set<int>& paintedPages() const { return m_painted; }
    // The page as the viewer shows it now (renders it if needed).
    QImage currentPageImage();

signals:
    void pageChanged();
    void statusChanged(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF pageSizePx() const;
    void updateScrollBars();
    void pageShown();
    void setStatus(const QString& s);
    const QImage& renderedPage();

    Report* m_report = nullptr;
    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percent = 100;
    int m_deadSpace = 30;
    QColor m_pageColor = Qt::white;
    QColor m_background = Qt::gray;
    QString m_status;
    QImage m_cache;
    int m_cachePage = -1;
    std::set<int> m_painted;
};

}  // namespace vrep
