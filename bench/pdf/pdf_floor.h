#pragma once
// The raw PDF floor of a produced document: the least a PDF of its pages takes. Every text at
// its position (glyphs straight from the font file's character map, no kerning, one Td and
// one Tj per text), every line and filled rectangle, as content streams deflated at the PDF
// device's level, with the fonts subset and embedded as the device does (HarfBuzz subset,
// widths, ToUnicode). Benchmarks compare the "PDFFile" device and whole productions with it.
//
// Link the target velto_bench_pdf_floor.
#include <QString>

#include "document.h"

namespace vbench {

// Writes the document's pages to `fileName` (no temporary file, no error recovery: a floor).
// Returns false when the file cannot be opened.
bool writeRawPdfFloor(const vrep::Document& doc, const QString& fileName);

}  // namespace vbench
