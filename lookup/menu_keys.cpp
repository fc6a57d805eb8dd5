#include "menu_keys.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace lookup {

MenuKeys::MenuKeys(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(this);
}

void MenuKeys::setPopupMenu(QWidget* widget, QMenu* menu)
{
    m_menus.insert(widget, menu);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            vui::guarded([widget, menu](const QPoint& p) { menu->exec(widget->mapToGlobal(p)); }));
}

QAction* MenuKeys::addItem(QMenu* menu, const QString& objectName, const QString& text,
                           const QList<int>& keys)
{
    auto* action = new QAction(text, menu);
    action->setObjectName(objectName);
    QList<QKeySequence> sequences;
    for (int k : keys)
        sequences.append(QKeySequence(k));
    action->setShortcuts(sequences);
    // Only while the menu itself has the focus would Qt fire it; the filter does the rest.
    action->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(action);
    return action;
}

QAction* MenuKeys::actionFor(QWidget* widget, const QKeyEvent* key) const
{
    const QKeySequence pressed(key->keyCombination());
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = m_menus.constFind(w);
        if (it != m_menus.constEnd() && it.value()) {
            for (QAction* a : it.value()->actions()) {
                if (a->isSeparator() || !a->isEnabled())
                    continue;
                if (a->shortcuts().contains(pressed))
                    return a;
            }
        }
        if (w == m_window)
            break;
    }
    return nullptr;
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Pop-up lists of combo boxes and the like keep their own keys.
    if (!widget || widget->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QAction* action = actionFor(widget, key);
    if (!action)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claims the key, so that no other shortcut takes it before the key press.
        event->accept();
        return false;
    }
    action->trigger();
    return true;
}

namespace {

class KeyHook : public QObject {
public:
    KeyHook(QWidget* widget, std::function<bool(QKeyEvent*)> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // A handler that fails has used the key: its failure goes to the exception handler.
        bool used = true;
        vui::dispatch([&] { used = m_handler(static_cast<QKeyEvent*>(event)); });
        return used;
    }

private:
    std::function<bool(QKeyEvent*)> m_handler;
};

}  // namespace

void onKeyDown(QWidget* widget, std::function<bool(QKeyEvent*)> handler)
{
    widget->installEventFilter(new KeyHook(widget, std::move(handler)));
}

}  // namespace lookup
