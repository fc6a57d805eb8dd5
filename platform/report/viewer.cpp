/*
 * A scroll area that shows one page of a Document at a time. produce and setDocument reset the
 * page, the cache and the painted set. gotoPage, and the first/prior/next/last methods built on
 * it, clamp the target and report changes through pageShown, which also updates the status. The
 * zoom, dead-space and resize paths recompute scroll ranges from pageSizePx. paintEvent draws a
 * cached image of the current page, rendered again only when the page or its pixel size changes.
 * The key handler maps keys to the scroll and paging methods.
 */
#include "viewer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "document.h"
#include "report.h"

namespace vrep {

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // This 16 px step is what the arrow keys move, and Page Up/Down move ten of these steps.
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setSingleStep(16);
    // Scrolling only repaints. The rendered page image does not depend on scroll position, so the
    // cache stays valid.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report)
{
    m_report = report;
}

void Viewer::produce()
{
    if (!m_report)
        return;
    // This status shows while the report runs; pageShown in setDocument then replaces it.
    setStatus(QStringLiteral("Calculando..."));
    setDocument(m_report->produce());
}

void Viewer::setDocument(std::shared_ptr<const Document> doc)
{
    m_doc = std::move(doc);
    // The scroll ranges are recomputed for the new page setup before the positions are reset, so
    // setValue(0) lands in the new range.
    m_page = 0;
    m_cache = QImage();
    m_cachePage = -1;
    m_painted.clear();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // pageChanged is emitted here even when the index was already 0.
    pageShown();
}

int Viewer::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

void Viewer::firstPage()
{
    gotoPage(1);
}

void Viewer::priorPage()
{
    gotoPage(absolutePageNo() - 1);
}

void Viewer::nextPage()
{
    gotoPage(absolutePageNo() + 1);
}

void Viewer::lastPage()
{
    gotoPage(pageCount());
}

void Viewer::gotoPage(int absolutePage)
{
    if (!m_doc || pageCount() == 0)
        return;
    // The target is clamped and then made 0-based. With 8 pages, gotoPage(999) gives index 7 and
    // gotoPage(-4) gives index 0.
    const int target = std::clamp(absolutePage, 1, pageCount()) - 1;
    if (target == m_page)
        return;
    m_page = target;
    viewport()->update();
    pageShown();
}

void Viewer::pageShown()
{
    if (m_doc && pageCount() > 0)
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(pageCount()));
    else
        setStatus(QString());
    emit pageChanged();
}

void Viewer::setStatus(const QString& s)
{
    // statusChanged fires only when the text actually changes.
    if (s == m_status)
        return;
    m_status = s;
    emit statusChanged(m_status);
}

void Viewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percent)
{
    m_percent = std::clamp(percent, 5, 800);
    m_zoomSetting = ZoomSetting::Percentage;
    updateScrollBars();
    viewport()->update();
}

int Viewer::zoomPercentage() const
{
    const PageSetup ps = m_doc ? m_doc->pageSetup() : PageSetup::a4Landscape();
    const double realW = ps.width / 25.4 * logicalDpiX();
    // Reports the effective zoom, including under PageWidth or WholePage. For example, a 1500 px
    // page against a 1122.5 px real width reads as 134.
    return static_cast<int>(std::lround(pageSizePx().width() / realW * 100.0));
}

QSizeF Viewer::pageSizePx() const
{
    const PageSetup ps = m_doc ? m_doc->pageSetup() : PageSetup::a4Landscape();
    const double realW = ps.width / 25.4 * logicalDpiX();
    const double realH = ps.height / 25.4 * logicalDpiY();
    const QSize vp = viewport()->size();
    // The available area leaves dead space on both sides. It is floored at 50 px, so a tiny
    // viewport never gives a zero or negative scale.
    const double availW = std::max(50, vp.width() - 2 * m_deadSpace);
    const double availH = std::max(50, vp.height() - 2 * m_deadSpace);
    double scale = m_percent / 100.0;
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        scale = availW / realW;
        break;
    case ZoomSetting::WholePage:
        // The smaller of the two scales makes both width and height fit.
        scale = std::min(availW / realW, availH / realH);
        break;
    case ZoomSetting::Percentage:
        break;
    }
    return QSizeF(realW * scale, realH * scale);
}

void Viewer::setDeadSpace(int px)
{
    m_deadSpace = std::max(0, px);
    updateScrollBars();
    viewport()->update();
}

void Viewer::setPageColor(const QColor& c)
{
    m_pageColor = c;
    // The page colour is baked into the cached image, so the cache is invalidated here. The
    // background colour is not baked in, so changing it only needs a repaint.
    m_cachePage = -1;
    viewport()->update();
}

void Viewer::setBackgroundColor(const QColor& c)
{
    m_background = c;
    viewport()->update();
}

void Viewer::updateScrollBars()
{
    const QSizeF page = pageSizePx();
    const QSize vp = viewport()->size();
    // The content size is the page rounded up plus dead space on each side, and each range is the
    // excess over the viewport. For example, a height of 1251 against a 680 px viewport gives a
    // range of 0..571; content that fits gives 0.
    const int totalW = static_cast<int>(std::ceil(page.width())) + 2 * m_deadSpace;
    const int totalH = static_cast<int>(std::ceil(page.height())) + 2 * m_deadSpace;
    horizontalScrollBar()->setRange(0, std::max(0, totalW - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, std::max(0, totalH - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
}

int Viewer::verticalPosition() const
{
    return verticalScrollBar()->value();
}

void Viewer::setVerticalPosition(int pos)
{
    verticalScrollBar()->setValue(pos);
}

int Viewer::verticalBottom() const
{
    return verticalScrollBar()->maximum();
}

int Viewer::verticalStep() const
{
    return verticalScrollBar()->singleStep();
}

int Viewer::horizontalPosition() const
{
    return horizontalScrollBar()->value();
}

void Viewer::setHorizontalPosition(int pos)
{
    horizontalScrollBar()->setValue(pos);
}

int Viewer::horizontalStep() const
{
    return horizontalScrollBar()->singleStep();
}

void Viewer::scrollUp()
{
    setVerticalPosition(verticalPosition() - verticalStep());
}

void Viewer::scrollDown()
{
    setVerticalPosition(verticalPosition() + verticalStep());
}

void Viewer::scrollLeft()
{
    setHorizontalPosition(horizontalPosition() - horizontalStep());
}

void Viewer::scrollRight()
{
    setHorizontalPosition(horizontalPosition() + horizontalStep());
}

void Viewer::scrollPageDown()
{
    // At the bottom of the last page nothing happens. Otherwise the position moves ten steps, and
    // QScrollBar clamps it to the maximum.
    if (verticalPosition() >= verticalBottom()) {
        if (absolutePageNo() < pageCount()) {
            nextPage();
            setVerticalPosition(0);
        }
    } else {
        setVerticalPosition(verticalPosition() + 10 * verticalStep());
    }
}

void Viewer::scrollPageUp()
{
    if (verticalPosition() <= 0) {
        if (absolutePageNo() > 1) {
            priorPage();
            // The range comes from the document's single page setup, so the previous page has the
            // same bottom.
            setVerticalPosition(verticalBottom());
        }
    } else {
        setVerticalPosition(verticalPosition() - 10 * verticalStep());
    }
}

void Viewer::print()
{
    if (!m_report)
        return;
    // The device type is switched to "Printer" for the print run and restored afterwards, on the
    // exception path too before rethrowing.
    const QString device = m_report->deviceType();
    m_report->setDeviceType(QStringLiteral("Printer"));
    try {
        m_report->print();
    } catch (...) {
        m_report->setDeviceType(device);
        throw;
    }
    m_report->setDeviceType(device);
}

const QImage& Viewer::renderedPage()
{
    const QSizeF sz = pageSizePx();
    const QSize px(std::max(1, static_cast<int>(std::lround(sz.width()))),
                   std::max(1, static_cast<int>(std::lround(sz.height()))));
    // A new page, a zoom change or a resize alters the key and forces a fresh render.
    if (m_cachePage == m_page && m_cache.size() == px)
        return m_cache;
    m_cache = QImage(px, QImage::Format_ARGB32_Premultiplied);
    // The image's resolution follows the zoom, so fonts are sized as on paper.
    const double dpm = px.width() / (m_doc->pageSetup().width / 1000.0);
    m_cache.setDotsPerMeterX(static_cast<int>(std::lround(dpm)));
    m_cache.setDotsPerMeterY(static_cast<int>(std::lround(dpm)));
    m_cache.fill(m_pageColor);
    QPainter p(&m_cache);
    m_doc->paintPage(m_page, p);
    p.end();
    m_cachePage = m_page;
    // Every rendered page index is recorded until the next setDocument.
    m_painted.insert(m_page);
    return m_cache;
}

QImage Viewer::currentPageImage()
{
    if (!m_doc || pageCount() == 0)
        return QImage();
    return renderedPage();
}

void Viewer::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_background);
    if (!m_doc || pageCount() == 0)
        return;
    const QImage& img = renderedPage();
    // The scroll position shifts the page left and up from its dead-space margin.
    const QPoint origin(m_deadSpace - horizontalPosition(), m_deadSpace - verticalPosition());
    // A translucent shadow, offset 3 px, is drawn first so that the page covers it.
    p.fillRect(QRect(origin + QPoint(3, 3), img.size()), QColor(0, 0, 0, 80));
    p.drawImage(origin, img);
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // PageWidth and WholePage depend on the viewport size. A stale cached image is caught by the
    // size check in renderedPage.
    updateScrollBars();
}

void Viewer::keyPressEvent(QKeyEvent* event)
{
    // Requiring the modifiers to be exactly Ctrl means Ctrl+Shift+Home is treated like Home and
    // only scrolls.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
        scrollPageDown();
        break;
    case Qt::Key_PageUp:
        scrollPageUp();
        break;
    case Qt::Key_Home:
        if (ctrl)
            firstPage();
        else
            setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (ctrl)
            lastPage();
        else
            setVerticalPosition(verticalBottom());
        break;
    case Qt::Key_Down:
        scrollDown();
        break;
    case Qt::Key_Up:
        scrollUp();
        break;
    case Qt::Key_Right:
        scrollRight();
        break;
    case Qt::Key_Left:
        scrollLeft();
        break;
    default:
        // Unhandled keys return without being accepted, so the base class decides what happens to
        // them.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace vrep
