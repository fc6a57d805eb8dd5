/*
 * Loads the receivables plug-in with dlopen, keeps its exports as function pointers and calls them
 * as the shell does, passing null for the arguments the shell leaves empty. After each call the
 * plug-in's LibUltimoErro is asked for a message, which is kept in m_error until the next call
 * replaces it. DBSync, Ex_F_RTituloReceberAberto and LibExit are required at load; the error
 * getter and the batch export may be absent and are checked when used.
 */
#include "plugin_loader.h"

#include <dlfcn.h>

#include <vector>

PluginLoader::~PluginLoader()
{
    unload();
}

bool PluginLoader::load(const QString& path)
{
    // Loading again first closes any library already open, so one loader holds one library at a
    // time.
    unload();
    // RTLD_NOW resolves all the library's symbols at once, so an unresolved one fails here;
    // RTLD_LOCAL keeps its symbols from later-loaded libraries.
    m_lib = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) {
        const char* why = dlerror();
        m_error = QString("Não foi possível carregar a biblioteca %1: %2")
                      .arg(path, QString::fromLocal8Bit(why ? why : ""));
        return false;
    }
    m_dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(m_lib, "DBSync"));
    m_showReport =
        reinterpret_cast<void (*)(void*, unsigned int)>(dlsym(m_lib, "Ex_F_RTituloReceberAberto"));
    m_libExit = reinterpret_cast<void (*)()>(dlsym(m_lib, "LibExit"));
    m_lastError = reinterpret_cast<const char* (*)()>(dlsym(m_lib, "LibUltimoErro"));
    m_batch = reinterpret_cast<int (*)(int, const char* const*, const char*, const char*,
                                       const char*, const char*)>(
        dlsym(m_lib, "Ex_F_RTituloReceberAbertoLote"));
    if (!m_dbSync || !m_showReport || !m_libExit) {
        m_error = QString("A biblioteca %1 não exporta DBSync, Ex_F_RTituloReceberAberto e "
                          "LibExit.")
                      .arg(path);
        // A library lacking a required export is closed again, leaving the loader empty.
        unload();
        return false;
    }
    return true;
}

void PluginLoader::unload()
{
    // Only closes the library; LibExit is not called here.
    if (m_lib) dlclose(m_lib);
    m_lib = nullptr;
    m_dbSync = nullptr;
    m_showReport = nullptr;
    m_libExit = nullptr;
    m_lastError = nullptr;
    m_batch = nullptr;
}

bool PluginLoader::takeError()
{
    // Without LibUltimoErro, or when it returns null, the message is empty and the call counts as
    // a success.
    const char* e = m_lastError ? m_lastError() : "";
    m_error = QString::fromUtf8(e ? e : "");
    return m_error.isEmpty();
}

bool PluginLoader::dbSync(velto_db_handle* handle)
{
    if (!m_dbSync) return false;
    m_dbSync(nullptr, handle, nullptr);
    return takeError();
}

bool PluginLoader::showReport(bool modal)
{
    if (!m_showReport) return false;
    m_showReport(nullptr, modal ? 1u : 0u);
    return takeError();
}

bool PluginLoader::libExit()
{
    if (!m_libExit) return false;
    m_libExit();
    return takeError();
}

int PluginLoader::runBatch(const QStringList& values, const QString& pdf, const QString& xlsx,
                           const QString& csv, const QString& png)
{
    if (!m_batch) {
        m_error = QString("A biblioteca não exporta Ex_F_RTituloReceberAbertoLote.");
        // 4 is the same code the plug-in uses for an error.
        return 4;
    }
    // The UTF-8 copies live in texts through the call, and the pointer array is filled in a second
    // pass, once texts no longer grows.
    std::vector<QByteArray> texts;
    for (const QString& v : values) texts.push_back(v.toUtf8());
    std::vector<const char*> pointers;
    for (const QByteArray& t : texts) pointers.push_back(t.constData());
    const QByteArray p = pdf.toUtf8(), x = xlsx.toUtf8(), c = csv.toUtf8(), g = png.toUtf8();
    const int code = m_batch(static_cast<int>(pointers.size()), pointers.data(), p.constData(),
                             x.constData(), c.constData(), g.constData());
    // The plug-in's code is returned whatever the message says; the message only fills error().
    takeError();
    return code;
}
