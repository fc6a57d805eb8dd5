/*
 * Lays out a report into a Document of pages. run drives the pass: runBody walks the rows of the
 * root report and of each child report, emitting title, group headers, detail, group footers and
 * summary through generateBand, which turns a band into Blocks of positioned items. A Block goes
 * either into a caller's sink vector or into the page flow: place (keep-together buffering),
 * layBlock (holding group headers), flushPendingHeaders, fitBlock (page breaks and splitting) and
 * placeOnPage. All of these share the page cursor m_y, the body limits, m_bodyUsed, the active
 * group headers reprinted on new pages, and the list of page-number texts that are filled in once
 * the total is known.
 */
#include "producer.h"

#include <algorithm>

#include "band.h"
#include "data_pipeline.h"
#include "display_format.h"
#include "report.h"

namespace vrep {

namespace {
// Tolerance for comparing layout positions, so that a block that fits exactly but for rounding is
// not pushed onto a new page.
constexpr double kEps = 1e-6;
}

Producer::Producer(Report& root) : m_root(root) {}

std::shared_ptr<Document> Producer::run()
{
    m_doc = std::make_shared<Document>(m_root.pageSetup());
    // Read once per run, so every PrintDateTime on every page shows the same moment.
    m_now = m_root.m_fixedNow.isValid() ? m_root.m_fixedNow : QDateTime::currentDateTime();
    // One slot per root group, each holding the last printed header of that level; all start
    // empty.
    m_activeHeaders.assign(m_root.groupCount(), std::nullopt);
    try {
        if (m_root.beforePrint)
            m_root.beforePrint();
        // The first page starts before anything else prints; its header may read the
        // first row.
        if (DataPipeline* p = m_root.pipeline()) {
            // The pipeline is opened and moved to the first row before the first page starts, so
            // the page header can read that row.
            if (!p->active())
                p->open();
            noteClose(p);
            if (p->rowCount() > 0)
                p->moveTo(0);
        }
        // -1 means no group header is being placed, so every active header may be reprinted (none
        // exist yet).
        startPage(-1);
        runBody(m_root, 0, nullptr);
        // A keep-together group still buffered at the end is laid out as it flows, without the
        // group-complete page-break test.
        if (m_buffering)
            flushBuffer(false);
        // Group headers with nothing after them are still placed, with a following height of 0.
        flushPendingHeaders(0);
        if (!m_pageOpen)
            startPage(-1);
        finishPage();
        // The page count is known only now, so page-number texts recorded by placeOnPage are
        // filled in here.
        const int total = m_doc->pageCount();
        for (const auto& [page, idx] : m_pageVars) {
            TextItem& t = m_doc->page(page).texts[idx];
            switch (t.flag) {
            case TextItem::PageNo:
                t.text = QString::number(page + 1);
                break;
            case TextItem::PageCount:
                t.text = QString::number(total);
                break;
            case TextItem::PageDescription:
                // The description is formatted by two QString::arg calls, page number first and
                // total second; on the third of 10 pages, a text with %1 and %2 markers gets 3 and
                // 10.
                t.text = t.text.arg(page + 1).arg(total);
                break;
            default:
                break;
            }
            t.flag = TextItem::Plain;
        }
        if (m_root.afterPrint)
            m_root.afterPrint();
    } catch (...) {
        // Pipelines are closed on failure too, and the exception then goes on to the caller.
        closePipelines();
        throw;
    }
    closePipelines();
    return m_doc;
}

void Producer::noteClose(DataPipeline* p)
{
    // Only pipelines that ask to be closed are kept, and each only once, even when several child
    // reports use it.
    if (p->closeOnReportEnd() && std::find(m_toClose.begin(), m_toClose.end(), p) ==
                                     m_toClose.end())
        m_toClose.push_back(p);
}

void Producer::closePipelines()
{
    for (DataPipeline* p : m_toClose) {
        // Errors from close are swallowed, so one failing pipeline neither stops the others nor
        // replaces an exception being rethrown.
        try {
            p->close();
        } catch (...) {
        }
    }
    m_toClose.clear();
}

void Producer::runBody(Report& r, double x0, Sink sink)
{
    DataPipeline* p = r.pipeline();
    if (p) {
        if (!p->active())
            p->open();
        noteClose(p);
    }
    // Without a pipeline the body runs once, as a single row.
    const int n = p ? p->rowCount() : 1;
    // An empty child report that is not asked to print when empty emits nothing at all, not even
    // its title or summary.
    if (r.isChild() && n == 0 && !static_cast<ChildReport&>(r).printWhenEmpty())
        return;
    const bool root = &r == &m_root;
    if (root) {
        m_root.m_progressNow.rowCount = n;
        m_root.progressPoint(true);
    }

    // Calculated fields of all bands are reset at the start of every body run, so a child report
    // run again for each parent row starts from zero.
    std::vector<DBCalc*> calcs;
    for (Band* b : r.bands())
        for (const auto& e : b->elements())
            if (e->kind() == ElementKind::DBCalc)
                calcs.push_back(static_cast<DBCalc*>(e.get()));
    for (DBCalc* c : calcs)
        c->reset();

    generateBand(r.title(), x0, sink, -1, -1);

    const int groups = r.groupCount();
    std::vector<Value> keys(groups);
    std::vector<int> keyCols(groups, -1);
    auto keyAt = [&](int g) {
        return p ? p->fieldValue(r.group(g).breakField(), keyCols[g]) : Value();
    };
    auto footer = [&](int g) {
        // Group levels are passed only for the root report, so child report groups never touch the
        // header reprinting or the keep-together buffer.
        generateBand(r.group(g).footer(), x0, sink, -1, root ? g : -1);
    };
    for (int row = 0; row < n; ++row) {
        if (p)
            p->moveTo(row);
        // The first row opens every group (level 0); a later row opens nothing unless a key
        // changed. With 3 groups and a changed key at group 1, footers 2 and 1 print, then headers
        // 1 and 2.
        int breakLevel = row == 0 ? 0 : groups;
        if (row > 0) {
            for (int g = 0; g < groups; ++g) {
                // Outer groups are compared first, so a change at an outer level re-opens every
                // inner group even when their keys are equal.
                if (!(keyAt(g) == keys[g])) {
                    breakLevel = g;
                    break;
                }
            }
            if (breakLevel < groups) {
                // Footers see the last row of their group.
                p->moveTo(row - 1);
                for (int g = groups - 1; g >= breakLevel; --g)
                    footer(g);
                p->moveTo(row);
            }
        }
        for (int g = breakLevel; g < groups; ++g) {
            keys[g] = keyAt(g);
            for (DBCalc* c : calcs)
                if (c->resetGroup() == &r.group(g))
                    c->reset();
            // Buffering starts at the outermost keep-together group that opens while nothing is
            // buffered; inner groups opened inside it do not start their own buffer.
            if (root && r.group(g).keepTogether() && !m_buffering) {
                m_buffering = true;
                m_bufferLevel = g;
            }
            generateBand(r.group(g).header(), x0, sink, root ? g : -1, -1);
        }
        // Calculated fields take the row after the headers print, so a header does not include its
        // first row, while a footer (printed at the group's last row) includes all of them.
        for (DBCalc* c : calcs)
            c->accumulate();
        generateBand(r.detail(), x0, sink, -1, -1);
        if (root) {
            m_root.m_progressNow.rowsRead = row + 1;
            m_root.progressPoint();
        }
    }
    // Closing footers print at the last row, and only when there were rows.
    if (n > 0 && groups > 0) {
        if (p)
            p->moveTo(n - 1);
        for (int g = groups - 1; g >= 0; --g)
            footer(g);
    }
    generateBand(r.summary(), x0, sink, -1, -1);
}

void Producer::generateBand(Band& band, double x0, Sink sink, int headerLevel, int footerLevel)
{
    // beforePrint runs before the visibility check, so it can decide whether the band shows.
    if (band.beforePrint)
        band.beforePrint();
    if (!band.visible()) {
        if (band.afterPrint)
            band.afterPrint();
        // A hidden group header or footer still emits an empty marker block, so group tracking and
        // the keep-together buffer see the group open and close.
        if (headerLevel >= 0 || footerLevel >= 0) {
            Block marker;
            marker.headerLevel = headerLevel;
            marker.footerLevel = footerLevel;
            out(std::move(marker), sink);
        }
        return;
    }
    const double dx = m_root.pageSetup().marginLeft + x0;

    std::vector<Element*> elements;
    for (const auto& e : band.elements())
        elements.push_back(e.get());
    // Stable sort keeps elements with equal tops in their original order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](Element* a, Element* b) { return a->top() < b->top(); });
    // Child reports cut the band into segments; a hidden child report gives up its room
    // only in a stretching band.
    std::vector<SubReport*> cuts;
    for (Element* e : elements) {
        // A hidden child report that is not a cut leaves its area as blank space; as a cut, its
        // area is dropped and what follows moves up.
        if (e->kind() == ElementKind::SubReport && (e->visible() || band.stretch()))
            cuts.push_back(static_cast<SubReport*>(e));
    }

    double segStart = 0;
    bool first = true;
    // Each segment takes the elements whose top lies from segStart up to segEnd (the last takes
    // all below segStart), shifted up by segStart. Band height 100 with a child report at top 40,
    // height 20: segment 0–40, the child's rows, then a segment from 60 of height 40.
    auto segment = [&](double segEnd, bool last) {
        Block b;
        double bottom = 0;
        for (Element* e : elements) {
            if (e->kind() == ElementKind::SubReport || !e->visible())
                continue;
            if (e->top() < segStart - kEps || (!last && e->top() >= segEnd - kEps))
                continue;
            generateElement(*e, b.items, dx, -segStart, bottom);
        }
        // The segment grows to its lowest item, which stretching text can push past the band area.
        b.height = std::max(segEnd - segStart, bottom);
        if (b.height < 0)
            b.height = 0;
        // Only the first segment carries the header level and only the last the footer level, so
        // child report output lies inside the group.
        if (first)
            b.headerLevel = headerLevel;
        if (last)
            b.footerLevel = footerLevel;
        first = false;
        out(std::move(b), sink);
    };
    for (SubReport* s : cuts) {
        if (s->top() < segStart - kEps)
            continue;  // overlapping child reports: the later one starts after the former
        segment(s->top(), false);
        if (s->visible())
            runBody(s->report(), x0 + s->left(), sink);
        segStart = s->top() + s->height();
    }
    // The end is at least segStart, so a child report reaching past the band height cannot give a
    // negative height.
    segment(std::max(band.height(), segStart), true);
    if (band.afterPrint)
        band.afterPrint();
}

void Producer::generateElement(Element& e, ItemList& out, double dx, double dy, double& bottom)
{
    const double x = dx + e.left();
    const double y = dy + e.top();
    const double w = e.width();
    const double h = e.height();
    // bottom tracks the lowest extent of the segment's items, in segment coordinates.
    bottom = std::max(bottom, y + h);
    switch (e.kind()) {
    case ElementKind::Label:
    case ElementKind::DBText:
    case ElementKind::DBCalc:
    case ElementKind::SystemVar: {
        TextItem t;
        // The font index is cached per element and looked up again only when the element's font
        // changes.
        auto cached = m_fontCache.find(&e);
        if (cached == m_fontCache.end() || !(cached->second.first == e.font())) {
            const uint16_t idx = m_doc->fontIndex(e.font());
            cached = m_fontCache.insert_or_assign(&e, std::make_pair(e.font(), idx)).first;
        }
        t.font = cached->second.second;
        t.align = e.alignment();
        t.color = e.color().rgba();
        if (e.kind() == ElementKind::SystemVar) {
            auto& sv = static_cast<SystemVar&>(e);
            switch (sv.variable()) {
            case SystemVar::Variable::PrintDateTime:
                t.text = formatDateTime(sv.displayFormat(), toDays(m_now));
                break;
            // Page number and count stay as flags with no text; run or finishPage fills them in.
            case SystemVar::Variable::PageNumber:
                t.flag = TextItem::PageNo;
                break;
            case SystemVar::Variable::PageCount:
                t.flag = TextItem::PageCount;
                break;
            case SystemVar::Variable::PageDescription:
                t.flag = TextItem::PageDescription;
                t.text = sv.pageDescription();
                break;
            }
        } else {
            t.text = e.currentText();
        }
        double left = x, width = w;
        // Auto-size without wrap replaces the width by the measured text width and moves the box
        // by alignment: width 100, text 40, right aligned gives left x + 60.
        if (e.autoSize() && !e.wordWrap()) {
            width = m_measure.width(e.font(), t.text);
            if (e.alignment() == Align::Right)
                left = x + w - width;
            else if (e.alignment() == Align::Center)
                left = x + (w - width) / 2;
        }
        // Only plain text is wrapped; page-number texts are not.
        if (e.wordWrap() && t.flag == TextItem::Plain) {
            const QStringList lines = m_measure.wrap(e.font(), t.text, w);
            const double lh = m_measure.lineHeight(e.font());
            int count = static_cast<int>(lines.size());
            // A non-stretching element keeps as many lines as fit its height, at least one: height
            // 30 with line height 12 keeps 2; kEps lets height 24 keep 2 despite rounding.
            if (!e.stretch())
                count = std::max(1, std::min(count, static_cast<int>((h + kEps) / lh)));
            for (int i = 0; i < count; ++i) {
                TextItem line = t;
                line.text = lines[i];
                line.rect = QRectF(left, y + i * lh, width, lh);
                out.texts.push_back(std::move(line));
            }
            bottom = std::max(bottom, y + count * lh);
        } else {
            t.rect = QRectF(left, y, width, h);
            out.texts.push_back(std::move(t));
        }
        break;
    }
    case ElementKind::Line: {
        auto& l = static_cast<Line&>(e);
        LineItem it;
        it.weight = l.weight();
        it.color = e.color().rgba();
        switch (l.position()) {
        case Line::Position::Top:
            it.from = QPointF(x, y);
            it.to = QPointF(x + w, y);
            break;
        case Line::Position::Bottom:
            it.from = QPointF(x, y + h);
            it.to = QPointF(x + w, y + h);
            break;
        case Line::Position::Left:
            it.from = QPointF(x, y);
            it.to = QPointF(x, y + h);
            break;
        case Line::Position::Right:
            it.from = QPointF(x + w, y);
            it.to = QPointF(x + w, y + h);
            break;
        }
        out.lines.push_back(it);
        break;
    }
    case ElementKind::Shape: {
        auto& s = static_cast<Shape&>(e);
        RectItem it;
        it.rect = QRectF(x, y, w, h);
        it.fill = s.brushColor().rgba();
        // The fill is drawn only when the brush colour is not fully transparent.
        it.filled = s.brushColor().alpha() > 0;
        it.border = s.border();
        it.pen = e.color().rgba();
        out.rects.push_back(it);
        break;
    }
    case ElementKind::Image: {
        auto& img = static_cast<Image&>(e);
        // A null picture adds no item, though its box still counted toward bottom.
        if (img.picture().isNull())
            break;
        ImageItem it;
        it.rect = QRectF(x, y, w, h);
        it.image = m_doc->imageIndex(img.picture());
        it.stretch = img.stretchPicture();
        out.images.push_back(it);
        break;
    }
    case ElementKind::CheckBox: {
        CheckItem it;
        // The check box is a square of the smaller side, at the element's top-left corner.
        const double side = std::min(w, h);
        it.rect = QRectF(x, y, side, side);
        it.checked = static_cast<TmyCheckBox&>(e).checked();
        out.checks.push_back(it);
        break;
    }
    case ElementKind::SubReport:
        break;
    }
}

void Producer::out(Block&& b, Sink sink)
{
    // A sink collects blocks for the caller (page header, page footer); otherwise they enter the
    // page flow.
    if (sink)
        sink->push_back(std::move(b));
    else
        place(std::move(b));
}

// Returns the body height a new page would offer below the given group level: the current page's
// body if one exists, else computed from the page setup, minus the reprinted headers of outer
// groups. Callers use it to tell whether a page break would help.
double Producer::freshBodyCapacity(int belowLevel) const
{
    const PageSetup& ps = m_root.pageSetup();
    double cap;
    if (m_pageIndex >= 0) {
        cap = m_bodyBottom - m_bodyTop;
    } else {
        Report& r = m_root;
        cap = ps.height - ps.marginTop - ps.marginBottom -
              (r.header().visible() ? r.header().height() : 0) -
              (r.footer().visible() ? r.footer().height() : 0);
    }
    for (int g = 0; g < belowLevel && g < static_cast<int>(m_activeHeaders.size()); ++g)
        if (m_activeHeaders[g] && m_root.group(g).reprintOnSubsequentPage())
            cap -= m_activeHeaders[g]->height;
    return cap;
}

void Producer::place(Block&& b)
{
    if (!m_buffering) {
        layBlock(std::move(b));
        return;
    }
    // The footer marker of the buffered level closes the group.
    const bool ends = b.footerLevel == m_bufferLevel;
    m_bufferHeight += b.height;
    m_buffer.push_back(std::move(b));
    if (ends)
        flushBuffer(true);
    else if (m_bufferHeight > freshBodyCapacity(m_bufferLevel) + kEps)
        flushBuffer(false);  // cannot fit on any page: let it flow
}

void Producer::flushBuffer(bool groupComplete)
{
    // The buffer is emptied and switched off before laying out the blocks.
    std::vector<Block> blocks = std::move(m_buffer);
    const double total = m_bufferHeight;
    const int level = m_bufferLevel;
    m_buffer.clear();
    m_bufferHeight = 0;
    m_buffering = false;
    m_bufferLevel = -1;
    if (groupComplete && !blocks.empty()) {
        if (!m_pageOpen)
            startPage(level);
        // A new page starts only when this page already has body content, the group does not fit
        // in the rest, and it would fit on a fresh page.
        if (m_bodyUsed && m_y + total > m_bodyBottom + kEps &&
            total <= freshBodyCapacity(level) + kEps)
            startPage(level);
    }
    for (Block& b : blocks)
        layBlock(std::move(b));
}

void Producer::layBlock(Block&& b)
{
    // A group header is held until the block after it arrives, so that a header never
    // ends a page without anything of its group under it.
    if (b.headerLevel >= 0) {
        m_pendingHeaders.push_back(std::move(b));
        return;
    }
    // Held headers are placed together with this block, so they move to a new page with it.
    flushPendingHeaders(b.height);
    fitBlock(std::move(b));
}

void Producer::flushPendingHeaders(double nextHeight)
{
    if (m_pendingHeaders.empty())
        return;
    std::vector<Block> headers = std::move(m_pendingHeaders);
    m_pendingHeaders.clear();
    double total = nextHeight;
    for (const Block& h : headers)
        total += h.height;
    // The outermost held header's level decides which headers a new page reprints, so only groups
    // outside it are repeated.
    if (m_pageOpen && m_bodyUsed && m_y + total > m_bodyBottom + kEps &&
        total <= freshBodyCapacity(headers.front().headerLevel) + kEps)
        startPage(headers.front().headerLevel);
    for (Block& h : headers)
        fitBlock(std::move(h));
}

void Producer::fitBlock(Block&& b)
{
    // Pages open lazily, for instance after a page was finished.
    if (!m_pageOpen)
        startPage(b.headerLevel);
    for (;;) {
        if (m_y + b.height <= m_bodyBottom + kEps)
            break;
        // A page with body content is left for a new one, where m_bodyUsed is false, so the loop
        // then either fits or splits the block.
        if (m_bodyUsed) {
            startPage(b.headerLevel);
            continue;
        }
        // Taller than a whole page: cut it where the page ends (before the first item
        // that would cross the end) and go on on the next page.
        const double room = m_bodyBottom - m_y;
        // With no room at all, the block overprints instead of starting pages forever.
        if (room <= kEps)
            break;  // no room at all (page header fills the page): overprint rather than loop
        double cut = room;
        // The cut is the room left, or earlier at the top of the first item crossing the page end;
        // an item at top 0 cannot move. Room 50 with items at 10–30 and 40–70 cuts at 40, and the
        // second item goes on at top 0.
        auto lower = [&](double top, double bottom) {
            if (bottom > room + kEps && top > kEps)
                cut = std::min(cut, top);
        };
        for (const TextItem& t : b.items.texts)
            lower(t.rect.top(), t.rect.bottom());
        for (const LineItem& l : b.items.lines)
            lower(std::min(l.from.y(), l.to.y()), std::max(l.from.y(), l.to.y()));
        for (const RectItem& r : b.items.rects)
            lower(r.rect.top(), r.rect.bottom());
        for (const ImageItem& i : b.items.images)
            lower(i.rect.top(), i.rect.bottom());
        for (const CheckItem& c : b.items.checks)
            lower(c.rect.top(), c.rect.bottom());
        Block head, rest;
        head.headerLevel = b.headerLevel;
        rest.footerLevel = b.footerLevel;
        // Items starting before the cut stay in the head unchanged; the rest are moved up by the
        // cut.
        auto split = [&](auto& from, auto& toHead, auto& toRest, auto topOf, auto shift) {
            for (auto& it : from) {
                if (topOf(it) < cut - kEps) {
                    toHead.push_back(it);
                } else {
                    shift(it);
                    toRest.push_back(it);
                }
            }
        };
        split(b.items.texts, head.items.texts, rest.items.texts,
              [](const TextItem& t) { return t.rect.top(); },
              [cut](TextItem& t) { t.rect.translate(0, -cut); });
        split(b.items.lines, head.items.lines, rest.items.lines,
              [](const LineItem& l) { return std::min(l.from.y(), l.to.y()); },
              [cut](LineItem& l) {
                  l.from.ry() -= cut;
                  l.to.ry() -= cut;
              });
        split(b.items.rects, head.items.rects, rest.items.rects,
              [](const RectItem& r) { return r.rect.top(); },
              [cut](RectItem& r) { r.rect.translate(0, -cut); });
        split(b.items.images, head.items.images, rest.items.images,
              [](const ImageItem& i) { return i.rect.top(); },
              [cut](ImageItem& i) { i.rect.translate(0, -cut); });
        split(b.items.checks, head.items.checks, rest.items.checks,
              [](const CheckItem& c) { return c.rect.top(); },
              [cut](CheckItem& c) { c.rect.translate(0, -cut); });
        head.height = cut;
        rest.height = b.height - cut;
        placeOnPage(head, true);
        // The continuation page reprints every active group header.
        startPage(-1);
        b = std::move(rest);
    }
    placeOnPage(b, true);
}

void Producer::placeOnPage(const Block& b, bool countsAsBody)
{
    Page& page = m_doc->page(m_pageIndex);
    const size_t before = page.texts.size();
    // Items are offset down by the cursor; horizontal positions already include the margin.
    page.append(b.items, 0, m_y);
    // Newly added page-number texts are recorded by page and index for later filling.
    for (size_t i = before; i < page.texts.size(); ++i)
        if (page.texts[i].flag != TextItem::Plain)
            m_pageVars.emplace_back(m_pageIndex, static_cast<int>(i));
    m_y += b.height;
    // An empty block of zero height, such as a hidden group marker, does not count as body, so it
    // cannot cause a page break.
    if (countsAsBody && (b.height > kEps || !b.items.empty()))
        m_bodyUsed = true;
    // Page header, page footer and reprinted headers leave group tracking unchanged.
    if (!countsAsBody)
        return;
    const int levels = static_cast<int>(m_activeHeaders.size());
    // A placed group header becomes the one reprinted for its level and clears every deeper level.
    if (b.headerLevel >= 0 && b.headerLevel < levels) {
        Block copy;
        copy.items = b.items;
        copy.height = b.height;
        m_activeHeaders[b.headerLevel] = std::move(copy);
        for (int g = b.headerLevel + 1; g < levels; ++g)
            m_activeHeaders[g].reset();
    }
    // A group footer ends its level and every deeper one.
    if (b.footerLevel >= 0 && b.footerLevel < levels) {
        for (int g = b.footerLevel; g < levels; ++g)
            m_activeHeaders[g].reset();
    }
}

void Producer::startPage(int headerLevel)
{
    if (m_pageOpen)
        finishPage();
    const PageSetup& ps = m_root.pageSetup();
    m_doc->addPage();
    ++m_pageIndex;
    m_pageOpen = true;
    m_bodyUsed = false;
    m_y = ps.marginTop;

    std::vector<Block> header;
    // The page header is generated into a local vector and placed directly, bypassing pagination;
    // its band events run once per page.
    generateBand(m_root.header(), 0, &header, -1, -1);
    for (const Block& b : header)
        placeOnPage(b, false);
    m_bodyTop = m_y;
    Band& footer = m_root.footer();
    m_bodyBottom = ps.height - ps.marginBottom - (footer.visible() ? footer.height() : 0);

    // When a header of level g is being placed, only groups outside g are reprinted, since that
    // block becomes level g's new header.
    const int limit = headerLevel >= 0 ? headerLevel : static_cast<int>(m_activeHeaders.size());
    for (int g = 0; g < limit && g < static_cast<int>(m_activeHeaders.size()); ++g) {
        if (m_activeHeaders[g] && m_root.group(g).reprintOnSubsequentPage())
            placeOnPage(*m_activeHeaders[g], false);
    }
}

void Producer::finishPage()
{
    const PageSetup& ps = m_root.pageSetup();
    Band& footer = m_root.footer();
    std::vector<Block> blocks;
    generateBand(footer, 0, &blocks, -1, -1);
    // The footer sits at a fixed position above the bottom margin, whatever the cursor.
    m_y = ps.height - ps.marginBottom - footer.height();
    for (const Block& b : blocks)
        placeOnPage(b, false);
    m_pageOpen = false;
    m_root.m_progressNow.pagesLaidOut = m_pageIndex + 1;
    // With a page consumer the page is handed off now and its contents released.
    if (m_sink) {
        Page& page = m_doc->page(m_pageIndex);
        // Entries are recorded in page order, so this page's are at the back; only page numbers
        // can be resolved here, and all of this page's entries are removed so run does not touch
        // the released page.
        while (!m_pageVars.empty() && m_pageVars.back().first == m_pageIndex) {
            TextItem& t = page.texts[m_pageVars.back().second];
            if (t.flag == TextItem::PageNo) {
                t.text = QString::number(m_pageIndex + 1);
                t.flag = TextItem::Plain;
            }
            m_pageVars.pop_back();
        }
        m_sink(page, *m_doc);
        page = Page{};
    }
    m_root.progressPoint();
}

}  // namespace vrep
