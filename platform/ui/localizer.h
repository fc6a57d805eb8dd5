#pragma once
// Localizer of Qt's own built-in texts ("&Yes", "Cancel", "Print", ...): a table per
// language read from a small text file, answered through a QTranslator while active.
//
// File format (UTF-8):
//
//     ; a comment (also "#")
//     [Portuguese]
//     &Yes=&Sim
//     Cancel=Cancelar
//     [Spanish]
//     &Yes=&Sí
//
// - "[Name]" opens the section of one language; languages are indexed from 0 in the order
//   of their sections (a repeated section adds to the first one of that name).
// - "source=translation": the source is Qt's English text exactly as Qt writes it; the
//   first "=" not preceded by a backslash separates the two. Spaces around both are
//   trimmed. Escapes in both: \n, \t, \=, \\.
// - "Context|source=translation" restricts the entry to one Qt translation context
//   (for example "QPlatformTheme|&Yes=&Sim"); a plain source answers for every context.
// - Blank lines and comments are ignored. A line that is none of the above, or an entry
//   before the first section, is skipped and reported in warnings().
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

namespace vui {

class Localizer : public QObject {
    Q_OBJECT
public:
    explicit Localizer(QObject* parent = nullptr);
    ~Localizer() override;

    // Replaces the tables. False (with `error` set) when the file cannot be read; the
    // previous tables then stay.
    bool loadFromFile(const QString& path, QString* error = nullptr);
    void loadFromText(const QString& text);
    QStringList warnings() const { return m_warnings; }

    QStringList languages() const;
    int languageCount() const { return static_cast<int>(m_tables.size()); }
    // Clamped to the languages present (0 when there are none).
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }

    // While active, a QTranslator answering from the selected table is installed in the
    // running application (a load or a language change takes effect at once).
    void setActive(bool on);
    bool active() const { return m_active; }

    // The translation of `source` in the selected language; a null QString when none.
    QString translate(const QString& context, const QString& source) const;

private:
    struct Table {
        QString name;
        QHash<QString, QString> any;         // source -> translation
        QHash<QString, QString> inContext;   // context + '|' + source -> translation
    };
    void reinstall();

    std::vector<Table> m_tables;
    QStringList m_warnings;
    int m_index = 0;
    bool m_active = false;
    std::unique_ptr<QTranslator> m_translator;
    bool m_installed = false;
};

}  // namespace vui
