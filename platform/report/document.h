#pragma once
// The produced pages of a report: compact lists of primitives in mm from the paper's top
// left corner. Every device draws a page through paintPage(), so the screen, the printer and
// a PDF file show the same thing.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "page_setup.h"
#include "text_metrics.h"

class QPainter;
class QPrinter;

namespace vrep {

enum class Align : uint8_t { Left, Center, Right };

struct TextItem {
    enum Flag : uint8_t { Plain = 0, PageNo = 1, PageCount = 2, PageDescription = 3 };
    QRectF rect;
    QString text;
    uint16_t font = 0;  // index into Document::fonts()
    Align align = Align::Left;
    uint8_t flag = Plain;
    QRgb color = 0xff000000;
};

struct LineItem {
    QPointF from, to;
    double weight = 0.75;  // points
    QRgb color = 0xff000000;
};

struct RectItem {
    QRectF rect;
    QRgb fill = 0xffffffff;
    bool filled = true;
    bool border = false;
    QRgb pen = 0xff000000;
};

struct ImageItem {
    QRectF rect;
    int image = 0;  // index into Document's images
    bool stretch = true;
};

struct CheckItem {
    QRectF rect;
    bool checked = false;
};

// A page or a piece of one.
struct ItemList {
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    std::vector<RectItem> rects;
    std::vector<ImageItem> images;
    std::vector<CheckItem> checks;

    void append(const ItemList& other, double dx, double dy);
    bool empty() const
    {
        return texts.empty() && lines.empty() && rects.empty() && images.empty() &&
               checks.empty();
    }
};

using Page = ItemList;

class Document {
public:
    explicit Document(PageSetup setup = PageSetup{}) : m_setup(setup) {}

    const PageSetup& pageSetup() const { return m_setup; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const Page& page(int i) const { return m_pages.at(i); }
    Page& page(int i) { return m_pages.at(i); }
    Page& addPage()
    {
        m_pages.emplace_back();
        return m_pages.back();
    }

    uint16_t fontIndex(const FontSpec& font);
    const FontSpec& font(int i) const { return m_fonts.at(i); }
    const std::vector<FontSpec>& fonts() const { return m_fonts; }
    int imageIndex(const QImage& image);
    const QImage& image(int i) const { return m_images.at(i); }
    const std::vector<QImage>& images() const { return m_images; }

    // Texts of a page in reading order (top to bottom, left to right).
    QStringList pageTexts(int page) const;
    // First text item of the page whose text equals `text`; nullptr when none.
    const TextItem* findText(int page, const QString& text) const;
    // All pages' texts that equal `text`, as (page, item) pairs.
    std::vector<std::pair<int, const TextItem*>> findAll(const QString& text) const;

    // Paints page i (0-based) onto the painter's whole device (paper-sized devices: QPrinter
    // and QPdfWriter with full-page coordinates), or into `target` in device coordinates.
    void paintPage(int i, QPainter& painter) const;
    void paintPage(int i, QPainter& painter, const QRectF& target) const;

    // Writes all pages to a PDF file with the streaming writer (pdf_writer.h): into a
    // temporary file beside it, renamed over the target only when complete. Throws
    // ReportError with a readable message on failure. `pageWritten` (when given) is told
    // the number of pages written after each page; whatever it throws stops the writing,
    // removes the temporary file and reaches the caller.
    using PageCallback = std::function<void(int)>;
    void writePdf(const QString& fileName, const QString& title = QString(),
                  const PageCallback& pageWritten = {}) const;
    // Prints the pages in the printer's page range (all when none) onto a set-up printer.
    // An exception of `pagePrinted` aborts the print job and reaches the caller.
    void print(QPrinter& printer, const PageCallback& pagePrinted = {}) const;

private:
    PageSetup m_setup;
    std::vector<Page> m_pages;
    std::vector<FontSpec> m_fonts;
    QHash<FontSpec, uint16_t> m_fontIndex;
    std::vector<QImage> m_images;
    QHash<qint64, int> m_imageIndex;
};

}  // namespace vrep
