#pragma once
// Lays a report out into pages. Bands are turned into blocks (primitives relative to the
// band's top) as the data is traversed, and the blocks are placed onto pages: page header
// and footer around each page, repeated group headers on following pages, keep-together
// groups held back until their footer and moved to a new page when they fit there. Page
// numbers and the page count are filled in when the last page is known, so no event runs
// twice.
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "document.h"
#include "text_metrics.h"

namespace vrep {

class Band;
class DataPipeline;
class Element;
class Report;

class Producer {
public:
    explicit Producer(Report& root);
    // A page is handed here as soon as it is complete, with its page number filled in and
    // its page-count texts still flagged, and then released from the document (which keeps
    // counting it): a long report written page by page holds one page at a time.
    using PageSink = std::function<void(const Page&, const Document&)>;
    void setPageSink(PageSink sink) { m_sink = std::move(sink); }
    std::shared_ptr<Document> run();

private:
    struct Block {
        ItemList items;
        double height = 0;
        int headerLevel = -1;  // header of this root group level
        int footerLevel = -1;  // footer of this root group level
    };
    using Sink = std::vector<Block>*;

    void runBody(Report& r, double x0, Sink sink);
    void generateBand(Band& band, double x0, Sink sink, int headerLevel, int footerLevel);
    void generateElement(Element& e, ItemList& out, double dx, double dy, double& bottom);
    void out(Block&& b, Sink sink);
    void place(Block&& b);
    void flushBuffer(bool groupComplete);
    void layBlock(Block&& b);
    void flushPendingHeaders(double nextHeight);
    void fitBlock(Block&& b);
    void placeOnPage(const Block& b, bool countsAsBody);
    void startPage(int headerLevel);
    void finishPage();
    double freshBodyCapacity(int belowLevel) const;
    void noteClose(DataPipeline* p);
    void closePipelines();

    Report& m_root;
    PageSink m_sink;
    std::shared_ptr<Document> m_doc;
    TextMeasurer m_measure;
    std::unordered_map<const Element*, std::pair<FontSpec, uint16_t>> m_fontCache;
    QDateTime m_now;

    bool m_pageOpen = false;
    int m_pageIndex = -1;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    bool m_bodyUsed = false;
    std::vector<std::optional<Block>> m_activeHeaders;

    bool m_buffering = false;
    int m_bufferLevel = -1;
    std::vector<Block> m_buffer;
    double m_bufferHeight = 0;

    std::vector<Block> m_pendingHeaders;

    std::vector<std::pair<int, int>> m_pageVars;  // (page, text item)
    std::vector<DataPipeline*> m_toClose;
};

}  // namespace vrep
