/*
 * Builds the library's data module around one Database named "Data_Base", the name the queries in
 * this file open. The constructor wires afterConnect to Database1AfterConnect, then loads the
 * localizer's file when one sits beside the executable. After a connect, the handler enables the
 * role when a password is known, applies the national-language settings and sets the session's
 * company from DEFAULT COMPANY, falling back to 1. The destructor closes the datasets, and the
 * database only while it is connected.
 */
#include "datamodule_library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>
#include <cstdlib>

#include "db/query.h"
#include "db/variant.h"
#include "lang_dispatcher.h"
#include "localizer.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// A function-local static is built on first use, so the override is ready whatever the order of
// static initialisation.
QString& pastaExecutavelDefinida()
{
    static QString pasta;
    return pasta;
}

// Oracle reads a quoted password literally; an inner double quote is doubled.
std::string senhaEntreAspas(const std::string& senha)
{
    // Example: ab"c becomes "ab""c".
    std::string r = "\"";
    for (char c : senha) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

}  // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), siLangDispatcher_Main(vui::langDispatcher()),
      cxLocalizer(new vui::Localizer(this))
{
    setObjectName("DataModule_Library");
    cxLocalizer->setObjectName("cxLocalizer");
    Database1.afterConnect = [this](vdb::Database& db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // The host's connection stays open: a borrowed handle is only detached.
    Database1.closeDataSets();
    if (Database1.connected()) Database1.close();
}

QString TDataModule_Library::pastaExecutavel()
{
    // A folder set for tests wins; otherwise /proc/self/exe is resolved to the running executable
    // and its folder is used.
    if (!pastaExecutavelDefinida().isEmpty()) return pastaExecutavelDefinida();
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

void TDataModule_Library::definePastaExecutavel(const QString& pasta)
{
    pastaExecutavelDefinida() = pasta;
}

void TDataModule_Library::DataModuleCreate()
{
    const QString arquivo = pastaExecutavel() + "/traducaodevexpress.ini";
    // A missing or unloadable file leaves the localizer inactive.
    if (!QFileInfo::exists(arquivo)) return;
    if (!cxLocalizer->loadFromFile(arquivo)) return;
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    vdb::Query q("Data_Base");
    q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(codigo_empresa);
    q.execSql();
}

void TDataModule_Library::Database1AfterConnect(vdb::Database& db)
{
    vdb::Query q("Data_Base");
    // The role's password is a deployment setting: a parameter of the connection or the
    // environment, never part of the library. Without one the role stays disabled.
    std::string senha = db.paramValue("ROLE PASSWORD");
    // The connection parameter wins; the environment is read only when that parameter is empty.
    if (senha.empty()) {
        if (const char* env = std::getenv("VELTO_ROLE_PASSWORD")) senha = env;
    }
    if (!senha.empty()) {
        q.setSqlText("SET ROLE VELTO_USER IDENTIFIED BY " + senhaEntreAspas(senha));
        q.execSql();
    }
    q.setSqlText("BEGIN VELTO.SET_NLS_PARAMETERS; END;");
    q.execSql();
    q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
    double empresa = 1;
    // An empty or non-numeric DEFAULT COMPANY gives company 1.
    if (!vdb::tryStrToFloat(db.paramValue("DEFAULT COMPANY"), empresa)) empresa = 1;
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}
