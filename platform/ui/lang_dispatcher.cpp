/*
 * Keeps the active language number and pushes each change to the bound LangTranslator objects,
 * which bind themselves on construction and unbind on destruction. For every table entry, each
 * translator sets one declared property of a named object in its form to the text for its
 * language. It records what it could not set in missing().
 */
#include "lang_dispatcher.h"

#include <QMetaProperty>
#include <QWidget>

namespace vui {

LangDispatcher::LangDispatcher(QObject* parent)
    : QObject(parent),
      m_languages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                  QStringLiteral("English")}
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

LangDispatcher::~LangDispatcher() = default;

QString LangDispatcher::languageName(int n) const
{
    // Numbers count from 1: with the three languages, 2 gives "Spanish", and 0 or 4 give an empty
    // string.
    if (n < 1 || n > languageCount())
        return QString();
    return m_languages.at(n - 1);
}

void LangDispatcher::setActiveLanguage(int n)
{
    m_active = n;
    // A translator may be destroyed by a handler while we walk the list: work on a copy
    // of guarded pointers.
    const auto translators = m_translators;
    for (const auto& t : translators) {
        if (t)
            t->setLanguage(n);
    }
    // Pointers whose translator was destroyed are null by now and are removed.
    m_translators.removeAll(QPointer<LangTranslator>());
    emit languageChanged(n);
}

void LangDispatcher::bind(LangTranslator* translator)
{
    // A translator that is already bound is not added twice, so it is told of each change only
    // once.
    if (translator && !m_translators.contains(translator))
        m_translators.append(translator);
}

void LangDispatcher::unbind(LangTranslator* translator)
{
    m_translators.removeAll(translator);
    m_translators.removeAll(QPointer<LangTranslator>());
}

int LangDispatcher::boundCount() const
{
    int n = 0;
    for (const auto& t : m_translators)
        n += t ? 1 : 0;
    return n;
}

LangDispatcher& langDispatcher()
{
    static LangDispatcher dispatcher;
    return dispatcher;
}

LangTranslator::LangTranslator(QWidget* form, LangDispatcher* dispatcher)
    : QObject(form), m_form(form), m_dispatcher(dispatcher ? dispatcher : &langDispatcher())
{
    if (form)
        setObjectName(QStringLiteral("siLang_") + form->objectName());
    m_language = m_dispatcher->activeLanguage();
    m_dispatcher->bind(this);
}

LangTranslator::~LangTranslator()
{
    // The dispatcher pointer is guarded, so a translator that outlives its dispatcher skips the
    // unbind.
    if (m_dispatcher)
        m_dispatcher->unbind(this);
}

void LangTranslator::setTable(const QList<LangEntry>& table)
{
    m_table = table;
    translate();
}

void LangTranslator::addEntry(const QString& objectName, const QByteArray& property,
                              const QStringList& texts)
{
    m_table.append(LangEntry{objectName, property, texts});
    translate();
}

void LangTranslator::setLanguage(int n)
{
    m_language = n;
    translate();
}

QString LangTranslator::textFor(const LangEntry& entry, int n)
{
    // A null text falls back to the first language's text; an empty but non-null text is used as
    // it stands. With texts {A, B}, n 3 gives A.
    if (n >= 1 && n <= entry.texts.size() && !entry.texts.at(n - 1).isNull())
        return entry.texts.at(n - 1);
    return entry.texts.isEmpty() ? QString() : entry.texts.first();
}

QObject* LangTranslator::findComponent(const QString& objectName) const
{
    if (!m_form)
        return nullptr;
    if (objectName.isEmpty() || objectName == m_form->objectName())
        return m_form;
    // Widgets, actions, layouts: any object of the form's tree.
    return m_form->findChild<QObject*>(objectName, Qt::FindChildrenRecursively);
}

void LangTranslator::translate()
{
    // missing() is rebuilt on each pass, so it lists only the failures of the last one.
    m_missing.clear();
    if (!m_form)
        return;
    for (const LangEntry& e : m_table) {
        QObject* target = findComponent(e.objectName);
        const QString where = e.objectName + QLatin1Char('.') + QString::fromLatin1(e.property);
        if (!target) {
            m_missing.append(where);
            continue;
        }
        // Only declared properties: a typo must not grow a dynamic property silently.
        const int index = target->metaObject()->indexOfProperty(e.property.constData());
        // A name that is not found, an undeclared property or a read-only one is recorded as
        // missing, for example "okButton.text", and the entry is skipped.
        if (index < 0 || !target->metaObject()->property(index).isWritable()) {
            m_missing.append(where);
            continue;
        }
        target->setProperty(e.property.constData(), textFor(e, m_language));
    }
}

}  // namespace vui
