#pragma once
// Language dispatcher and translation components. The dispatcher knows the languages,
// numbered from 1 (1 "Portuguese", 2 "Spanish", 3 "English"), and the active one. Every
// translation component bound to it gets each new language number, unchecked, and
// retranslates its form from a table of {component name, property, text per language}.
// A number without a text in the table (outside 1..3, or a missing translation) leaves
// the text of the first language.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace vui {

class LangTranslator;

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    QStringList languages() const { return m_languages; }
    int languageCount() const { return static_cast<int>(m_languages.size()); }
    // The name of language n (from 1); empty when there is none.
    QString languageName(int n) const;

    int activeLanguage() const { return m_active; }
    // Passes n on to every bound translator (no range check) and emits languageChanged.
    void setActiveLanguage(int n);

    // Translators bind themselves on construction and unbind on destruction.
    void bind(LangTranslator* translator);
    void unbind(LangTranslator* translator);
    int boundCount() const;

signals:
    void languageChanged(int language);

private:
    QStringList m_languages;
    int m_active = 1;
    QList<QPointer<LangTranslator>> m_translators;
};

// The library's one dispatcher.
LangDispatcher& langDispatcher();

// One translated text: the component with this objectName (empty: the form itself), the
// Qt property to set ("text", "windowTitle", "toolTip", "title", "placeholderText",
// "statusTip", ...), and its text in each language, first language first.
struct LangEntry {
    QString objectName;
    QByteArray property;
    QStringList texts;
};

// Translation component of one form. A child of the form, so it goes with it.
class LangTranslator : public QObject {
    Q_OBJECT
public:
    // Binds to `dispatcher` (the library's one when null) and takes its active language.
    explicit LangTranslator(QWidget* form, LangDispatcher* dispatcher = nullptr);
    ~LangTranslator() override;

    QWidget* form() const { return m_form; }
    LangDispatcher* dispatcher() const { return m_dispatcher; }

    void setTable(const QList<LangEntry>& table);  // applies the current language
    void addEntry(const QString& objectName, const QByteArray& property,
                  const QStringList& texts);
    const QList<LangEntry>& table() const { return m_table; }

    int language() const { return m_language; }
    // Called by the dispatcher; translates the form.
    void setLanguage(int n);
    // Applies the table for the current language again.
    void translate();

    // The text of an entry for language n: the first language's when n has none.
    static QString textFor(const LangEntry& entry, int n);

    // Components or properties of the table that were not found at the last translate().
    QStringList missing() const { return m_missing; }

private:
    QObject* findComponent(const QString& objectName) const;

    QPointer<QWidget> m_form;
    QPointer<LangDispatcher> m_dispatcher;
    QList<LangEntry> m_table;
    int m_language = 1;
    QStringList m_missing;
};

}  // namespace vui
