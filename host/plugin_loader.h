#pragma once
// Loads the receivables plug-in with dlopen and calls its exports as the ERP's shell does.
#include <QString>
#include <QStringList>

struct velto_db_handle;

class PluginLoader {
public:
    ~PluginLoader();
    // Loads the library; false with error() on failure (missing file, missing export).
    bool load(const QString& path);
    bool loaded() const { return m_lib != nullptr; }
    void unload();  // calls nothing; the caller runs LibExit first

    // Each returns false with error() holding the plug-in's message when it reports one.
    bool dbSync(velto_db_handle* handle);
    bool showReport(bool modal);
    bool libExit();
    // Runs the report without a person (the plug-in's batch export); returns its exit code
    // (0 printed, 2 usage, 3 refused, 4 error), or 4 with error() when it cannot be called.
    int runBatch(const QStringList& values, const QString& pdf, const QString& xlsx,
                 const QString& csv, const QString& png);

    QString error() const { return m_error; }

private:
    bool takeError();

    void* m_lib = nullptr;
    void (*m_dbSync)(void*, void*, void*) = nullptr;
    void (*m_showReport)(void*, unsigned int) = nullptr;
    void (*m_libExit)() = nullptr;
    int (*m_batch)(int, const char* const*, const char*, const char*, const char*,
                   const char*) = nullptr;
    const char* (*m_lastError)() = nullptr;
    QString m_error;
};
