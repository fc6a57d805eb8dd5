#pragma once
// A streaming PDF writer for produced pages. Each page's content stream is built, deflated
// and written to the file as soon as the page is added, so a long report never holds more
// than one page of output in memory; the fonts are subset to the glyphs the pages used and
// embedded when the file is finished, with a ToUnicode map so that the texts (accents
// included) can be searched and extracted.
//
// The file is written into a temporary file beside the target and renamed over it only by
// commit(); a writer destroyed without commit() removes its temporary file and leaves any
// existing file of that name as it was.
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "document.h"

namespace vrep {

class PdfFileWriter {
public:
    // Opens the temporary file. Throws ReportError with a readable message when the target
    // cannot be written (no name, a folder, a missing or unwritable folder).
    PdfFileWriter(const QString& fileName, const PageSetup& setup,
                  const QString& title = QString());
    ~PdfFileWriter();
    PdfFileWriter(const PdfFileWriter&) = delete;
    PdfFileWriter& operator=(const PdfFileWriter&) = delete;

    // Writes one page. `fonts` and `images` are what the page's items index (the
    // document's lists). Throws ReportError when the file cannot be written.
    void addPage(const Page& page, const std::vector<FontSpec>& fonts,
                 const std::vector<QImage>& images);
    // Writes the fonts and the file's tables and renames the file over the target.
    void commit();

    int pageCount() const;
    // Bytes written so far.
    qint64 bytesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Content streams are deflated with this zlib level (fast; report pages compress well).
constexpr int kPdfDeflateLevel = 1;

}  // namespace vrep
