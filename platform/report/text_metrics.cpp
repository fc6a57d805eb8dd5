/*
 * Maps the font families named in report designs to installed families, adds their font files to
 * the application's font database when needed, builds device fonts scaled to 1/1200-inch drawing
 * units, and measures text on one fixed off-screen reference image. TextMeasurer keeps one
 * QFontMetricsF per FontSpec, made lazily from deviceFont at the reference resolution. width and
 * lineHeight turn reference dots into mm. wrap fills lines word by word against the same metrics
 * and splits a word only when it cannot fit on a line by itself.
 */
#include "text_metrics.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMutex>

namespace vrep {

namespace {

struct Twin {
    const char* design;
    const char* installed;
    const char* folder;
    const char* filePrefix;
};

const Twin kTwins[] = {
    {"arial", "Liberation Sans", "/usr/share/fonts/truetype/liberation", "LiberationSans-"},
    {"verdana", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu", "DejaVuSans"},
    {"times new roman", "Liberation Serif", "/usr/share/fonts/truetype/liberation",
     "LiberationSerif-"},
    {"courier new", "Liberation Mono", "/usr/share/fonts/truetype/liberation",
     "LiberationMono-"},
};

void ensureRegistered(const Twin& twin)
{
    // The mutex guards the shared map across calls. A family is marked done before the
    // font-database check, so each family is looked up and its files scanned at most once per
    // process, even when nothing could be added.
    static QMutex mutex;
    static QHash<QString, bool> done;
    QMutexLocker lock(&mutex);
    const QString family = QString::fromLatin1(twin.installed);
    if (done.value(family))
        return;
    done.insert(family, true);
    if (QFontDatabase::families().contains(family))
        return;
    QDir dir(QString::fromLatin1(twin.folder));
    const QString prefix = QString::fromLatin1(twin.filePrefix);
    for (const QString& file : dir.entryList({prefix + QStringLiteral("*.ttf")}, QDir::Files)) {
        // "DejaVuSans" must not pull in "DejaVuSansMono" or the condensed cut.
        const QString rest = file.mid(prefix.size());
        // rest is the file name after the prefix: "DejaVuSans-Bold.ttf" leaves "-Bold.ttf" and is
        // added, while "DejaVuSansMono.ttf" leaves "Mono.ttf" and is skipped.
        if (rest.startsWith(QLatin1String("Mono")) ||
            rest.startsWith(QLatin1String("Condensed")) ||
            rest.startsWith(QLatin1String("ExtraLight")))
            continue;
        QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

}  // namespace

QString resolveFamily(const QString& designFamily)
{
    // Matching ignores case and surrounding spaces, and accepts the installed name as well as the
    // design name. "  Liberation Sans" resolves and registers in the same way as "Arial".
    const QString key = designFamily.trimmed().toLower();
    for (const Twin& twin : kTwins) {
        if (key == QLatin1String(twin.design) ||
            key == QString::fromLatin1(twin.installed).toLower()) {
            ensureRegistered(twin);
            return QString::fromLatin1(twin.installed);
        }
    }
    // An unknown family comes back exactly as given, untrimmed, and no files are registered for
    // it.
    return designFamily;
}

QFont deviceFont(const FontSpec& spec, double deviceDpi)
{
    QFont f(resolveFamily(spec.family));
    // The size is scaled by 1200 / deviceDpi. For example, 8 pt on a 96 dpi device becomes 100 pt,
    // which is 8 pt when drawn in 1/1200-inch units.
    f.setPointSizeF(spec.size * kDotsPerInch / deviceDpi);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    // With hinting off and outlines preferred, glyph advances scale linearly, so widths do not
    // snap to a device's pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

struct TextMeasurer::Impl {
    QImage reference{8, 8, QImage::Format_ARGB32_Premultiplied};
    QHash<FontSpec, std::shared_ptr<QFontMetricsF>> metrics;

    Impl()
    {
        // 1200 / 0.0254 is about 47244 dots per metre. This gives the reference image 1200 dpi, so
        // the metrics below come out in 1/1200-inch dots.
        const int dpm = qRound(kDotsPerInch / 0.0254);
        reference.setDotsPerMeterX(dpm);
        reference.setDotsPerMeterY(dpm);
    }

    QFontMetricsF& of(const FontSpec& spec)
    {
        auto it = metrics.find(spec);
        if (it == metrics.end()) {
            const QFont f = deviceFont(spec, kDotsPerInch);
            // The metrics sit behind a shared_ptr, so the reference returned below still points to
            // the same object after later inserts rehash the table.
            it = metrics.insert(spec, std::make_shared<QFontMetricsF>(f, &reference));
        }
        return **it;
    }
};

TextMeasurer::TextMeasurer() : m_impl(std::make_unique<Impl>()) {}
TextMeasurer::~TextMeasurer() = default;

double TextMeasurer::width(const FontSpec& font, const QString& text)
{
    // Dividing by kDotsPerMm (about 47.24 dots per mm) turns the advance into mm.
    return m_impl->of(font).horizontalAdvance(text) / kDotsPerMm;
}

double TextMeasurer::lineHeight(const FontSpec& font)
{
    return m_impl->of(font).height() / kDotsPerMm;
}

QStringList TextMeasurer::wrap(const FontSpec& font, const QString& text, double widthMm)
{
    QFontMetricsF& fm = m_impl->of(font);
    // The limit is in reference dots, with half a dot of tolerance.
    const double limit = widthMm * kDotsPerMm + 0.5;
    QStringList out;
    QString norm = text;
    // CRLF is replaced first, then lone CR, so "a\r\nb" gives one break and not two.
    norm.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    norm.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& para : norm.split(QLatin1Char('\n'))) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        QString line;
        // Splitting on single spaces keeps runs of spaces: "a  b" gives an empty middle word,
        // which adds one more space when joined.
        const QStringList words = para.split(QLatin1Char(' '));
        for (int w = 0; w < words.size(); ++w) {
            QString word = words[w];
            const QString candidate = line.isEmpty() && w == 0 ? word
                                      : line.isEmpty()         ? word
                                                               : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            // The word alone: break it where it overflows.
            while (!word.isEmpty() && fm.horizontalAdvance(word) > limit) {
                int n = word.size() - 1;
                // Searches down for the longest prefix that fits, and stops at a one-character
                // prefix.
                while (n > 1 && fm.horizontalAdvance(word.left(n)) > limit)
                    --n;
                out << word.left(n);
                word = word.mid(n);
            }
            // The tail that now fits starts the next line, so the words that follow can join it.
            line = word;
        }
        // Every paragraph ends by appending its current line.
        out << line;
    }
    return out;
}

}  // namespace vrep
