#pragma once
// The plug-in's application object. The library lives inside a host process: when the host
// already runs a QApplication the library uses it; when it has none (a host without Qt, a
// tool, a test) the library creates its own. The object also owns the library-wide
// windows and objects: they hang under one hidden owner widget that goes away when the
// library is unloaded (or earlier, when the QApplication it lives in is destroyed).
#include <QPointer>

class QApplication;
class QWidget;

namespace vui {

class Application {
public:
    static Application& instance();

    // Makes sure a QApplication exists (the host's, or our own created with a static
    // argc/argv) and returns it.
    QApplication* ensureQApplication();
    // True when the QApplication in use was created by the library.
    bool ownsQApplication() const { return m_ownsApp; }

    // The hidden owner widget of the library-wide windows (created on first use; creates
    // the QApplication first if needed). Dialogs parented to it are destroyed with it.
    QWidget* ensureWindow();
    QWidget* window() const { return m_window.data(); }
    // Parent for library-wide objects; the same as ensureWindow().
    QWidget* owner() { return ensureWindow(); }

    // Destroys the owner (with everything it owns) and, when the library created it, the
    // QApplication. Runs at library unload; safe to call more than once.
    void unload();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    Application() = default;
    ~Application();
    static void onQApplicationGone();
    void destroyWindow();

    QPointer<QWidget> m_window;
    QApplication* m_ownApp = nullptr;
    bool m_ownsApp = false;
    bool m_postRoutineAdded = false;
};

// Shorthand for Application::instance().
inline Application& application() { return Application::instance(); }

}  // namespace vui
