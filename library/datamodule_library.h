#pragma once
// The library's data module: the one database connection every query names ("Data_Base"),
// the language dispatcher and the localizer of the built-in Qt texts.
#include <QObject>
#include <QString>
#include <memory>

#include "db/database.h"

namespace vui {
class LangDispatcher;
class Localizer;
}

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    vdb::Database Database1{"Data_Base"};
    vui::LangDispatcher& siLangDispatcher_Main;
    vui::Localizer* cxLocalizer;

    // Makes codigo_empresa the session's current company.
    void SetEmpresa(double codigo_empresa);

    // Creation handler: loads "traducaodevexpress.ini" beside the host's executable, when
    // there is one, into the localizer (second language of the file, clamped).
    void DataModuleCreate();
    // Run after the library opens Database1 with its own parameters (never when it takes
    // over the host's connection): role, national-language settings, default company.
    void Database1AfterConnect(vdb::Database& db);

    // Folder of the host's executable (overridable for tests).
    static QString pastaExecutavel();
    static void definePastaExecutavel(const QString& pasta);
};

extern TDataModule_Library* DataModule_Library;
