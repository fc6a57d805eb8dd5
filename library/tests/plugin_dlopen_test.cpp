// The plug-in driven as a host drives it: dlopen, the session table filled with the host's
// parameters, DBSync, the report export, LibExit; failures reported through the added
// export instead of crossing the C boundary.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QWidget>

#include "db_fixture.h"
#include "lang_dispatcher.h"

namespace {

struct Plugin {
    void* lib = dlopen(VELTO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    void (*dbSync)(void*, void*, void*) = nullptr;
    void (*relatorio)(void*, unsigned int) = nullptr;
    void (*libExit)() = nullptr;
    const char* (*ultimoErro)() = nullptr;

    Plugin()
    {
        if (!lib) return;
        dbSync = reinterpret_cast<decltype(dbSync)>(dlsym(lib, "DBSync"));
        relatorio = reinterpret_cast<decltype(relatorio)>(dlsym(lib, "Ex_F_RTituloReceberAberto"));
        libExit = reinterpret_cast<decltype(libExit)>(dlsym(lib, "LibExit"));
        ultimoErro = reinterpret_cast<decltype(ultimoErro)>(dlsym(lib, "LibUltimoErro"));
    }
    ~Plugin()
    {
        if (lib) dlclose(lib);
    }
    std::string erro() const { return ultimoErro(); }
};

void park(TempDatabase& db, const std::string& key, const std::string& value, int order)
{
    db.exec("INSERT INTO velto.velto_session (name, c_value, n_value) VALUES ('*BDE*" + key +
            "', '" + value + "', " + std::to_string(order) + ")");
}

TEST(PluginLifecycle, HostDrivesTheExportsInOrder)
{
    TempDatabase db;
    Plugin p;
    ASSERT_NE(p.lib, nullptr) << dlerror();
    ASSERT_TRUE(p.dbSync && p.relatorio && p.libExit && p.ultimoErro);

    // the report before DBSync is refused with a message, not a crash
    p.relatorio(nullptr, 1);
    EXPECT_NE(p.erro().find("DBSync"), std::string::npos);

    park(db, "SERVER NAME", "demo", 1);
    park(db, "LANGUAGE", "2", 2);
    park(db, "DEFAULT COMPANY", "3", 3);
    p.dbSync(nullptr, db.handle(), nullptr);
    ASSERT_EQ(p.erro(), "");

    // the library's connection now holds the host's parameters, and the language is Spanish
    vdb::Database* dataBase = vdb::Database::find("Data_Base");
    ASSERT_NE(dataBase, nullptr);
    EXPECT_EQ(dataBase->params(),
              (std::vector<std::string>{"SERVER NAME=demo", "LANGUAGE=2", "DEFAULT COMPANY=3"}));
    EXPECT_TRUE(dataBase->connected());
    EXPECT_EQ(vui::langDispatcher().activeLanguage(), 2);

    // the parked rows were consumed: a second DBSync empties the list and gives Portuguese
    p.dbSync(nullptr, db.handle(), nullptr);
    ASSERT_EQ(p.erro(), "");
    EXPECT_TRUE(dataBase->params().empty());
    EXPECT_EQ(vui::langDispatcher().activeLanguage(), 1);

    // the report window opens modelessly on the host's connection
    p.relatorio(nullptr, 0);
    ASSERT_EQ(p.erro(), "");
    bool janelaAberta = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        janelaAberta |= w->isVisible() &&
                        w->windowTitle() == QString::fromUtf8("Relatório Títulos Receber Geral");
    EXPECT_TRUE(janelaAberta);

    // a handle the engine never opened is refused, not dereferenced
    int bogus = 0;
    p.dbSync(nullptr, &bogus, nullptr);
    EXPECT_NE(p.erro(), "");

    p.libExit();
    EXPECT_EQ(p.erro(), "");
    EXPECT_EQ(vdb::Database::find("Data_Base"), nullptr);
    // the host's connection stays open after LibExit
    EXPECT_EQ(velto_db_exec(db.handle(), "SELECT 1 FROM DUAL"), 0);

    // nothing after LibExit but a clear error
    p.dbSync(nullptr, db.handle(), nullptr);
    EXPECT_NE(p.erro().find("LibExit"), std::string::npos);
    p.relatorio(nullptr, 0);
    EXPECT_NE(p.erro(), "");
}

TEST(PluginLifecycle, LanguageThatIsNotANumberGivesPortuguese)
{
    // a fresh load of the library: dlopen again after the earlier test's dlclose
    TempDatabase db;
    Plugin p;
    ASSERT_NE(p.lib, nullptr) << dlerror();
    park(db, "LANGUAGE", "es", 1);
    p.dbSync(nullptr, db.handle(), nullptr);
    ASSERT_EQ(p.erro(), "");
    EXPECT_EQ(vui::langDispatcher().activeLanguage(), 1);
    p.libExit();
}

}  // namespace
