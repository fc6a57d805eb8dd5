#include "plugin_loader.h"

#include <dlfcn.h>

PluginLoader::~PluginLoader()
{
    unload();
}

bool PluginLoader::load(const QString& path)
{
    unload();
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
    if (!m_dbSync || !m_showReport || !m_libExit) {
        m_error = QString("A biblioteca %1 não exporta DBSync, Ex_F_RTituloReceberAberto e "
                          "LibExit.")
                      .arg(path);
        unload();
        return false;
    }
    return true;
}

void PluginLoader::unload()
{
    if (m_lib) dlclose(m_lib);
    m_lib = nullptr;
    m_dbSync = nullptr;
    m_showReport = nullptr;
    m_libExit = nullptr;
    m_lastError = nullptr;
}

bool PluginLoader::takeError()
{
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
