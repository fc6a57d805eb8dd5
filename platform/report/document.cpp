/*
 * Holds a report's finished pages and puts them out. Pages are ItemLists in mm, and texts and
 * images refer by index to document-wide font and image tables that fontIndex and imageIndex fill
 * without duplicates. paintPage is the single drawing routine: it maps mm to device coordinates
 * and draws rectangles, images, lines, check boxes and then texts. print runs paintPage once per
 * page on a QPrinter, and writePdf hands the same pages and tables to the PDF writer.
 */
#include "document.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "pdf_writer.h"
#include "report_error.h"

namespace vrep {

// Copies every item of other shifted by (dx, dy) mm and leaves other unchanged.
void ItemList::append(const ItemList& other, double dx, double dy)
{
    const QPointF d(dx, dy);
    texts.reserve(texts.size() + other.texts.size());
    for (TextItem t : other.texts) {
        t.rect.translate(d);
        texts.push_back(std::move(t));
    }
    for (LineItem l : other.lines) {
        l.from += d;
        l.to += d;
        lines.push_back(l);
    }
    for (RectItem r : other.rects) {
        r.rect.translate(d);
        rects.push_back(r);
    }
    for (ImageItem i : other.images) {
        i.rect.translate(d);
        images.push_back(i);
    }
    for (CheckItem c : other.checks) {
        c.rect.translate(d);
        checks.push_back(c);
    }
}

// Equal FontSpecs share one index, which is the font's position in m_fonts. Indices stay valid
// because fonts are never removed.
uint16_t Document::fontIndex(const FontSpec& font)
{
    auto it = m_fontIndex.constFind(font);
    if (it != m_fontIndex.constEnd())
        return *it;
    const auto idx = static_cast<uint16_t>(m_fonts.size());
    m_fonts.push_back(font);
    m_fontIndex.insert(font, idx);
    return idx;
}

int Document::imageIndex(const QImage& image)
{
    // Keyed by cacheKey, so copies of the same QImage share one entry, while equal-looking images
    // built separately get separate entries.
    auto it = m_imageIndex.constFind(image.cacheKey());
    if (it != m_imageIndex.constEnd())
        return *it;
    const int idx = static_cast<int>(m_images.size());
    m_images.push_back(image);
    m_imageIndex.insert(image.cacheKey(), idx);
    return idx;
}

QStringList Document::pageTexts(int page) const
{
    std::vector<const TextItem*> items;
    for (const TextItem& t : m_pages.at(page).texts)
        items.push_back(&t);
    // Tops within 0.01 mm count as one line and left decides the order; stable_sort keeps
    // insertion order for exact ties.
    std::stable_sort(items.begin(), items.end(), [](const TextItem* a, const TextItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const TextItem* t : items)
        out << t->text;
    return out;
}

// The pointer points into the page's text vector and holds only while that vector is not changed.
const TextItem* Document::findText(int page, const QString& text) const
{
    for (const TextItem& t : m_pages.at(page).texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

std::vector<std::pair<int, const TextItem*>> Document::findAll(const QString& text) const
{
    std::vector<std::pair<int, const TextItem*>> out;
    // Results come page by page, in insertion order within a page.
    for (int p = 0; p < pageCount(); ++p)
        for (const TextItem& t : m_pages[p].texts)
            if (t.text == text)
                out.emplace_back(p, &t);
    return out;
}

void Document::paintPage(int i, QPainter& painter) const
{
    QPaintDevice* dev = painter.device();
    paintPage(i, painter, QRectF(0, 0, dev->width(), dev->height()));
}

void Document::paintPage(int i, QPainter& painter, const QRectF& target) const
{
    const Page& page = m_pages.at(i);
    const double k = kDotsPerMm;
    // k dots per mm; r converts a rectangle in mm to dots.
    auto r = [k](const QRectF& mm) {
        return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
    };
    const double dpi = painter.device()->logicalDpiY();

    painter.save();
    painter.translate(target.topLeft());
    // Maps the paper, drawn at k dots per mm, onto target: a target exactly m_setup.width * k wide
    // gives a scale of 1.
    painter.scale(target.width() / (m_setup.width * k), target.height() / (m_setup.height * k));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);

    // Rectangles go first so their fills lie under images, lines, boxes and texts.
    for (const RectItem& it : page.rects) {
        if (it.filled)
            painter.fillRect(r(it.rect), QColor::fromRgba(it.fill));
        if (it.border) {
            // 0.75 pt converted to dots as points / 72 * dots per inch.
            painter.setPen(QPen(QColor::fromRgba(it.pen), 0.75 / 72.0 * kDotsPerInch));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r(it.rect));
        }
    }
    for (const ImageItem& it : page.images) {
        const QImage& img = m_images.at(it.image);
        QRectF dst = r(it.rect);
        // A frame keeping proportions scales by the smaller ratio and stays anchored top-left: a
        // 400×200-dot frame and a 100×100 image give s = 2 and a 200×200 picture. An empty image
        // skips this to avoid dividing by zero.
        if (!it.stretch && img.width() > 0 && img.height() > 0) {
            const double s = std::min(dst.width() / img.width(), dst.height() / img.height());
            dst.setSize(QSizeF(img.width() * s, img.height() * s));
        }
        painter.drawImage(dst, img);
    }
    for (const LineItem& it : page.lines) {
        QPen pen(QColor::fromRgba(it.color), it.weight / 72.0 * kDotsPerInch);
        // A flat cap ends the line exactly at its endpoints.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(it.from.x() * k, it.from.y() * k),
                         QPointF(it.to.x() * k, it.to.y() * k));
    }
    for (const CheckItem& it : page.checks) {
        const QRectF box = r(it.rect);
        QPen pen(Qt::black, 0.75 / 72.0 * kDotsPerInch);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        if (it.checked) {
            pen.setWidthF(1.2 / 72.0 * kDotsPerInch);
            painter.setPen(pen);
            const double w = box.width(), h = box.height();
            painter.drawLine(QPointF(box.left() + 0.2 * w, box.top() + 0.55 * h),
                             QPointF(box.left() + 0.42 * w, box.top() + 0.78 * h));
            painter.drawLine(QPointF(box.left() + 0.42 * w, box.top() + 0.78 * h),
                             QPointF(box.left() + 0.82 * w, box.top() + 0.22 * h));
        }
    }

    // Texts: one font and metrics object per font of the document, made on first use.
    std::vector<QFont> fonts(m_fonts.size());
    // Fonts and metrics are built only for font indices that occur on this page, and again on
    // every call.
    std::vector<std::unique_ptr<QFontMetricsF>> metrics(m_fonts.size());
    int currentFont = -1;
    QRgb currentColor = 0;
    bool havePen = false;
    for (const TextItem& it : page.texts) {
        if (it.text.isEmpty())
            continue;
        if (it.font != currentFont) {
            if (!metrics[it.font]) {
                fonts[it.font] = deviceFont(m_fonts[it.font], dpi);
                metrics[it.font] =
                    std::make_unique<QFontMetricsF>(fonts[it.font], painter.device());
            }
            painter.setFont(fonts[it.font]);
            currentFont = it.font;
        }
        // havePen makes the first text set its pen, since the shapes above left another pen on the
        // painter.
        if (!havePen || it.color != currentColor) {
            painter.setPen(QColor::fromRgba(it.color));
            currentColor = it.color;
            havePen = true;
        }
        const QFontMetricsF& fm = *metrics[it.font];
        const QRectF box = r(it.rect);
        double x = box.left();
        if (it.align != Align::Left) {
            // Measured width places the text: a 100-dot box and a 40-dot text centre at left + 30.
            const double w = fm.horizontalAdvance(it.text);
            x = it.align == Align::Right ? box.right() - w : box.left() + (box.width() - w) / 2;
        }
        // The baseline sits at top + ascent so the top of the text meets the top of its rectangle.
        painter.drawText(QPointF(x, box.top() + fm.ascent()), it.text);
    }
    // Undoes the translation and scaling for the caller.
    painter.restore();
}

namespace {

QPageLayout paperLayout(const PageSetup& setup)
{
    const bool land = setup.landscape();
    // The size is given in portrait and the orientation is set separately. The fuzzy match lets
    // QPageSize pick a standard size in either orientation, and the margins are zero.
    const QSizeF portrait(std::min(setup.width, setup.height),
                          std::max(setup.width, setup.height));
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, land ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void Document::writePdf(const QString& fileName, const QString& title,
                        const PageCallback& pageWritten) const
{
    // commit runs only after every page, so an exception from addPage or pageWritten skips it.
    PdfFileWriter writer(fileName, m_setup, title);
    int written = 0;
    for (const Page& page : m_pages) {
        writer.addPage(page, m_fonts, m_images);
        if (pageWritten)
            pageWritten(++written);
    }
    writer.commit();
}

void Document::print(QPrinter& printer, const PageCallback& pagePrinted) const
{
    // Full page with zero margins puts the painter's origin at the paper corner, matching the mm
    // coordinates.
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(m_setup));
    int from = 1, to = pageCount();
    // fromPage 0 means no range, and toPage 0 means the last page. Both are clamped to
    // 1..pageCount, so a range 3–99 on 5 pages prints 3–5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pageCount(), printer.toPage() > 0 ? printer.toPage() : pageCount());
    }
    // An empty document gives 1 > 0 and returns before a print job starts.
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int p = from; p <= to; ++p) {
        if (p > from)
            printer.newPage();
        paintPage(p - 1, painter);
        if (pagePrinted) {
            try {
                // The callback gets the count printed in this job, not the page number: a range
                // 3–5 reports 1, 2 and 3.
                pagePrinted(p - from + 1);
            } catch (...) {
                // The job is aborted and the painter ended before the exception goes on, so no
                // partial job is finished.
                printer.abort();
                painter.end();
                throw;
            }
        }
    }
    painter.end();
}

}  // namespace vrep
