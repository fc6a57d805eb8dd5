#include "application.h"

#include <QApplication>
#include <QWidget>
#include <QtGlobal>

#include "event_dispatch.h"

namespace vui {

namespace {

// The QApplication the library creates when the host has none. An exception that escapes
// an event handler not wrapped in dispatch() still never crosses the event loop.
class LibraryQApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        dispatch([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

// QApplication keeps references to argc/argv for its whole life.
int s_argc = 1;
char s_arg0[] = "velto";
char* s_argv[] = {s_arg0, nullptr};

}  // namespace

Application& Application::instance()
{
    static Application app;
    return app;
}

Application::~Application()
{
    unload();
}

QApplication* Application::ensureQApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    if (QCoreApplication::instance()) {
        // A host with a non-widget application object cannot show our windows.
        qWarning("vui::Application: the host runs a QCoreApplication without widgets");
        return nullptr;
    }
    m_ownApp = new LibraryQApplication(s_argc, s_argv);
    m_ownsApp = true;
    return m_ownApp;
}

QWidget* Application::ensureWindow()
{
    if (m_window)
        return m_window;
    if (!ensureQApplication())
        return nullptr;
    m_window = new QWidget(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("VeltoLibraryApplication"));
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    if (!m_postRoutineAdded) {
        // The owner must go before the QApplication it lives in.
        qAddPostRoutine(&Application::onQApplicationGone);
        m_postRoutineAdded = true;
    }
    return m_window;
}

void Application::onQApplicationGone()
{
    Application& self = instance();
    self.m_postRoutineAdded = false;  // Qt drops the routine after calling it
    self.destroyWindow();
    if (self.m_ownsApp) {
        // Someone deleted our own QApplication: it is gone, never delete it again.
        self.m_ownApp = nullptr;
        self.m_ownsApp = false;
    }
}

void Application::destroyWindow()
{
    if (m_window) {
        QWidget* w = m_window.data();
        m_window.clear();
        delete w;
    }
}

void Application::unload()
{
    if (m_postRoutineAdded) {
        // The routine must not outlive the library's code.
        qRemovePostRoutine(&Application::onQApplicationGone);
        m_postRoutineAdded = false;
    }
    if (QCoreApplication::instance())
        destroyWindow();
    else
        m_window.clear();
    if (m_ownsApp) {
        QApplication* app = m_ownApp;
        m_ownApp = nullptr;
        m_ownsApp = false;
        delete app;
    }
}

}  // namespace vui
