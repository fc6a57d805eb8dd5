#pragma once
// Shortcut keys of pop-up menus, resolved the way the dialogs' users expect: a key pressed in
// a control first tries the menu of that control, then the menus of its parents up to the
// window. So Enter in the search field runs its own "Localizar" item, and Enter anywhere
// else runs the window's "OK". A disabled item lets the key pass on.
//
// The menus' actions keep their shortcuts for display only (they never fire through Qt's
// shortcut map); this filter, installed on the window and all its controls, triggers them.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

#include "ui/event_dispatch.h"

class QAction;
class QMenu;
class QWidget;
class QKeyEvent;

namespace lookup {

class MenuKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on `window` and every widget inside it now.
    explicit MenuKeys(QWidget* window);

    // The pop-up menu of a control (or of the window); also shown on a right click.
    void setPopupMenu(QWidget* widget, QMenu* menu);

    // Adds an item with its shortcut keys to a menu (shortcuts shown, fired by this filter).
    static QAction* addItem(QMenu* menu, const QString& objectName, const QString& text,
                                  const QList<int>& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionFor(QWidget* widget, const QKeyEvent* key) const;

    QWidget* m_window;
    QHash<QWidget*, QPointer<QMenu>> m_menus;
};

// A handler for a signal whose arguments it does not need, run through the platform's
// dispatch (failures to the exception handler, silent aborts swallowed).
template <class F>
auto handler(F f)
{
    return [f](auto&&...) { vui::dispatch(f); };
}

// Calls `handler` for the key presses of `widget`; it returns true when it used the key.
// Filters run last-installed first: hooked before the window's MenuKeys, the handler sees
// only the keys that no menu item took.
void onKeyDown(QWidget* widget, std::function<bool(QKeyEvent*)> handler);

}  // namespace lookup
