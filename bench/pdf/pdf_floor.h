#pragma once
// The raw PDF floor of a produced document: the least a PDF of its pages takes. Every text at
// its position (glyphs straight from the font file's character map, no kerning, one Td and
// one Tj per text), every line and filled rectangle, as content streams deflated at the PDF
// device's level, with the fonts subset and embedded as the device does (HarfBuzz subset,
// widths, ToUnicode). Benchmarks compare the "PDFFile" device and whole productions with it.
//
// Link the target velto_bench_pdf_floor.
#include <QString>
#include <memory>

#include "document.h"

namespace vbench {

// Writes the document's pages to `fileName` (no temporary file, no error recovery: a floor).
// Returns false when the file cannot be opened.
bool writeRawPdfFloor(const vrep::Document& doc, const QString& fileName);

// The same, page by page, for pages handed over as a report lays them out.
class RawPdfFloor {
public:
    RawPdfFloor(const QString& fileName, const vrep::PageSetup& setup);
    ~RawPdfFloor();
    RawPdfFloor(const RawPdfFloor&) = delete;
    RawPdfFloor& operator=(const RawPdfFloor&) = delete;
    bool ok() const;  // the file could be opened
    // `doc` is the document the page belongs to (its fonts).
    void addPage(const vrep::Page& page, const vrep::Document& doc);
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace vbench
