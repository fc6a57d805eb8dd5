#pragma once
// The ERP shell's main window: one menu entry opens the receivables report of the plug-in.
#include <QMainWindow>

class PluginLoader;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(PluginLoader& plugin, const QString& description, bool modal);

    void openReport();

private:
    PluginLoader& m_plugin;
    bool m_modal;
};
