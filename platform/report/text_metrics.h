#pragma once
// Fonts of report designs and the one reference on which every text is measured, so that
// lines break the same on the screen, the printer and in a PDF file.
//
// Measurements are taken at 1200 dots per inch on an off-screen image with hinting off;
// every device then draws in the same 1/1200-inch units (see Document::paintPage).
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace vrep {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec& o) const
    {
        return family == o.family && size == o.size && bold == o.bold && italic == o.italic;
    }
};

inline size_t qHash(const FontSpec& f, size_t seed = 0)
{
    return qHashMulti(seed, f.family, f.size, f.bold, f.italic);
}

// Reference resolution: design units (mm) to drawing units.
constexpr double kDotsPerInch = 1200.0;
constexpr double kDotsPerMm = kDotsPerInch / 25.4;

// The installed family that stands in for a design family: "Arial" -> "Liberation Sans",
// "Verdana" -> "DejaVu Sans", "Times New Roman" -> "Liberation Serif", "Courier New" ->
// "Liberation Mono"; any other family unchanged. Registers the font files from
// /usr/share/fonts with the application's font database when the family is not yet known.
QString resolveFamily(const QString& designFamily);

// A font for drawing on a device whose logical resolution is `deviceDpi`, sized so that it
// measures `spec.size` points in 1/1200-inch drawing units.
QFont deviceFont(const FontSpec& spec, double deviceDpi);

// Measurement on the reference device; all results in mm.
class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    double width(const FontSpec& font, const QString& text);
    double lineHeight(const FontSpec& font);
    // Breaks text into lines that fit `widthMm`: at spaces where possible, inside a word
    // when the word alone is too wide; '\n' starts a new line; empty lines are kept.
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vrep
