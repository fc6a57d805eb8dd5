/*
 * Reads a per-language table of translations from INI-like text and answers Qt's translation
 * lookups from the selected table. loadFromText parses sections and entries into Table records and
 * collects a warning for each line it skips. translate searches the selected table, first by a
 * context-qualified key and then by the plain source. TableTranslator forwards QTranslator queries
 * to the Localizer. reinstall keeps that translator installed in the application only while the
 * localizer is active and holds at least one language, so every load, language switch or
 * activation change goes through it.
 */
#include "localizer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTranslator>
#include <algorithm>

namespace vui {

namespace {

// Adapter handed to QCoreApplication. It holds no table of its own and answers each lookup from
// the owning Localizer's selected table. The Localizer owns it through m_translator, so it lives
// no longer than its owner.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(const Localizer* owner) : m_owner(owner) {}
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        // Plural forms and disambiguation are not told apart: every variant of a source text gets
        // the same translation.
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!sourceText)
            return QString();
        return m_owner->translate(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    }
    // Reports empty while no language table is loaded.
    bool isEmpty() const override { return m_owner->languageCount() == 0; }

private:
    const Localizer* m_owner;
};

// Decodes the backslash escapes of the file format; for example a\=b becomes a=b. A lone backslash
// at the very end has no character after it and is kept as is.
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar e = s.at(++i);
            if (e == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (e == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += e;  // \= \\ and anything else: the character itself
        } else {
            out += c;
        }
    }
    return out;
}

// Position of the first '=' not escaped by a backslash; -1 when none.
qsizetype separatorOf(const QString& line)
{
    // A backslash skips the character after it, so in a\=b=c the escaped '=' at index 2 is passed
    // over and 4 is returned.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\\'))
            ++i;
        else if (line.at(i) == QLatin1Char('='))
            return i;
    }
    return -1;
}

}  // namespace

Localizer::Localizer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cxLocalizer"));
}

Localizer::~Localizer()
{
    // Takes the translator out of the application before m_translator is destroyed along with this
    // object.
    setActive(false);
}

bool Localizer::loadFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\": %2")
                         .arg(path, file.errorString());
        return false;
    }
    loadFromText(QString::fromUtf8(file.readAll()));
    return true;
}

void Localizer::loadFromText(const QString& text)
{
    // A load replaces everything, including the warnings of any earlier load.
    m_tables.clear();
    m_warnings.clear();
    Table* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A UTF-8 byte order mark decodes to U+FEFF at the start of the first line and would
        // otherwise become part of the first section name or key.
        if (n == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))
            || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = static_cast<int>(n + 1);
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Section names are trimmed inside the brackets, and a repeated name is matched
            // without regard to case, so [portuguese] adds to an earlier [Portuguese].
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (name.isEmpty()) {
                m_warnings.append(QStringLiteral("linha %1: seção sem nome").arg(lineNo));
                // Entries after a nameless section are reported as outside a section instead of
                // going to the previous language.
                current = nullptr;
                continue;
            }
            current = nullptr;
            for (Table& t : m_tables)
                if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &t;
            if (!current) {
                m_tables.push_back(Table{name, {}, {}});
                current = &m_tables.back();
            }
            continue;
        }
        const qsizetype eq = separatorOf(trimmed);
        // An eq of 0 means the line starts with '=', an empty source, which is reported like a
        // line with no separator.
        if (eq <= 0) {
            m_warnings.append(QStringLiteral("linha %1: esperado texto=tradução: %2")
                                  .arg(lineNo)
                                  .arg(trimmed));
            continue;
        }
        if (!current) {
            m_warnings.append(
                QStringLiteral("linha %1: entrada fora de uma seção de idioma").arg(lineNo));
            continue;
        }
        QString key = trimmed.left(eq).trimmed();
        const QString value = unescape(trimmed.mid(eq + 1).trimmed());
        // "Context|source": the first unescaped '|' splits off the context.
        qsizetype bar = -1;
        for (qsizetype i = 0; i < key.size(); ++i) {
            if (key.at(i) == QLatin1Char('\\'))
                ++i;
            else if (key.at(i) == QLatin1Char('|')) {
                bar = i;
                break;
            }
        }
        // A '|' at position 0 does not split off a context, so such a key goes to the plain table
        // with the bar in its source. The context part is trimmed but not unescaped; for example
        // QPlatformTheme|&Yes is stored under that exact string.
        if (bar > 0)
            current->inContext.insert(key.left(bar).trimmed() + QLatin1Char('|')
                                          + unescape(key.mid(bar + 1).trimmed()),
                                      value);
        else
            current->any.insert(unescape(key), value);
    }
    // Clamps the kept index again against the new number of languages; reinstall then makes Qt
    // reread its texts from the new tables.
    setLanguageIndex(m_index);
    reinstall();
}

QStringList Localizer::languages() const
{
    QStringList names;
    for (const Table& t : m_tables)
        names.append(t.name);
    return names;
}

void Localizer::setLanguageIndex(int index)
{
    const int count = languageCount();
    // For example, index 5 with two languages selects 1; with none loaded the index is 0 and
    // translate answers nothing.
    m_index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    reinstall();
}

void Localizer::setActive(bool on)
{
    m_active = on;
    reinstall();
}

QString Localizer::translate(const QString& context, const QString& source) const
{
    // Covers the case of no tables, where m_index is 0 but no table exists.
    if (m_index < 0 || m_index >= languageCount())
        return QString();
    const Table& t = m_tables.at(static_cast<size_t>(m_index));
    // A context-qualified entry wins over a plain one; with an empty context only the plain table
    // is searched.
    if (!context.isEmpty()) {
        auto it = t.inContext.constFind(context + QLatin1Char('|') + source);
        if (it != t.inContext.constEnd())
            return *it;
    }
    auto it = t.any.constFind(source);
    return it != t.any.constEnd() ? *it : QString();
}

void Localizer::reinstall()
{
    // Without an application there is nothing to install into. The translator is created on a
    // later call once an application exists.
    if (!QCoreApplication::instance()) {
        m_installed = false;
        return;
    }
    if (!m_translator)
        m_translator = std::make_unique<TableTranslator>(this);
    // Removing before installing again makes the install send a fresh language change even when
    // the translator was already installed.
    if (m_installed) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_installed = false;
    }
    if (m_active && languageCount() > 0) {
        // Installing sends LanguageChange to every widget, so open windows follow.
        m_installed = QCoreApplication::installTranslator(m_translator.get());
    }
}

}  // namespace vui
