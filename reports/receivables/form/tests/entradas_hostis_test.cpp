// Hostile values typed (or pasted) into every typed field of the report window, followed
// by the print run: each ends with the designed behaviour (a refusal with the focus back
// in the field, a printed report, the "no data" warning) or a readable message at the
// error handler; never a crash or a hang. Typed text never becomes part of a statement:
// every statement the engine runs is recorded, and the typed markers may appear in it
// only inside quoted literals; a canary table and the schema are intact after each case.
#include <sqlite3.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>

#include "db/database.h"
#include "db/connection.h"
#include "janela_teste.h"
#include "numedit.h"
#include "report.h"

namespace {

using Janela = TF_RTituloReceberAberto;

// A statement with its quoted literals and comments taken out: what the database reads
// as SQL, not as data.
std::string foraDeLiterais(const std::string& sql)
{
    std::string r;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quote inside a literal is written twice.
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != c) continue;
                if (i + 1 < sql.size() && sql[i + 1] == c) ++i;
                else break;
            }
            r += " ? ";
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t fim = sql.find("*/", i + 2);
            i = fim == std::string::npos ? sql.size() : fim + 1;
        } else {
            r += c;
        }
    }
    return r;
}

int instrucoes(unsigned, void* contexto, void* p, void*)
{
    auto* lista = static_cast<std::vector<std::string>*>(contexto);
    if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p))) lista->emplace_back(sql);
    return 0;
}

enum class Tipo { Numero, Texto, Data, Memo };

struct Campo {
    const char* nome;
    QWidget* (*controle)(Janela&);
    Tipo tipo;
};

const Campo kCampos[] = {
    {"DataInicial", [](Janela& j) -> QWidget* { return j.AdrockDateTimeEdit1; }, Tipo::Data},
    {"DataFinal", [](Janela& j) -> QWidget* { return j.AdrockDateTimeEdit2; }, Tipo::Data},
    {"DataBase", [](Janela& j) -> QWidget* { return j.AdrockDateTimeEdit3; }, Tipo::Data},
    {"Empresas", [](Janela& j) -> QWidget* { return j.MemoEmpresa; }, Tipo::Memo},
    {"Especies", [](Janela& j) -> QWidget* { return j.mmEspecies; }, Tipo::Memo},
    {"EspeciesDesconsiderar", [](Janela& j) -> QWidget* { return j.mmEspeciesDesc; }, Tipo::Memo},
    {"NumEdit1", [](Janela& j) -> QWidget* { return j.NumEdit1; }, Tipo::Numero},
    {"NumEdit2", [](Janela& j) -> QWidget* { return j.NumEdit2; }, Tipo::Numero},
    {"NumEdit3", [](Janela& j) -> QWidget* { return j.NumEdit3; }, Tipo::Texto},
    {"NumEdit4", [](Janela& j) -> QWidget* { return j.NumEdit4; }, Tipo::Numero},
    {"NumEdit5", [](Janela& j) -> QWidget* { return j.NumEdit5; }, Tipo::Numero},
    {"NumEdit6", [](Janela& j) -> QWidget* { return j.NumEdit6; }, Tipo::Numero},
    {"NumEdit7", [](Janela& j) -> QWidget* { return j.NumEdit7; }, Tipo::Texto},
    {"NumEdit8", [](Janela& j) -> QWidget* { return j.NumEdit8; }, Tipo::Numero},
    {"NumEdit9", [](Janela& j) -> QWidget* { return j.NumEdit9; }, Tipo::Numero},
    {"Indice", [](Janela& j) -> QWidget* { return j.edIndice; }, Tipo::Numero},
    {"ObjetoCusto", [](Janela& j) -> QWidget* { return j.nCodigoObjetoCusto; }, Tipo::Numero},
    {"Bordero", [](Janela& j) -> QWidget* { return j.NumEdtBordero; }, Tipo::Numero},
};

struct Valor {
    const char* nome;
    QString texto;
    bool colado;     // pasted (Ctrl+V) instead of typed key by key
    QString marca;   // when given: may reach a statement only inside a quoted literal
};

QString linhas(int n, const std::function<QString(int)>& linha)
{
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r.append(linha(i));
    return r.join('\n');
}

const QString kInjecao = QStringLiteral("'); DROP TABLE VELTO.CANARIO; --");

std::vector<Valor> valores()
{
    return {
        {"Aspas", QStringLiteral("O'Reilly \"ZQA\" ''"), false, QStringLiteral("Reilly")},
        {"PorcentoESublinhado", QStringLiteral("%ZQB_%_"), false, QStringLiteral("ZQB")},
        {"Comentario", QStringLiteral("1 -- ZQC"), false, QStringLiteral("ZQC")},
        {"PontoEVirgula", QStringLiteral("1; ZQD"), false, QStringLiteral("ZQD")},
        {"Injecao", kInjecao, false, QStringLiteral("DROP")},
        {"Numero30Digitos", QStringLiteral("123456789012345678901234567890"), false, {}},
        {"Negativo", QStringLiteral("-5"), false, {}},
        {"FevereiroTrintaEUm", QStringLiteral("31/02/2024"), false, {}},
        {"DataNoveNove", QStringLiteral("99/99/9999"), false, {}},
        {"Controle", QStringLiteral("ZQE\x01\x02\x1b\x7f\bZQF\r"), true, QStringLiteral("ZQE")},
        {"NulNoMeio", QStringLiteral("ZQG") + QChar(0) + QStringLiteral("ZQH"), true,
         QStringLiteral("ZQG")},
        {"Memo10000Linhas",
         linhas(10000, [](int i) { return i % 2 ? kInjecao : QString::number(i); }), true,
         QStringLiteral("DROP")},
        {"UmMegaDeTexto",
         linhas(10000, [](int i) {
             return QStringLiteral("ZQJ'%_;-- %1 ").arg(i, 6, 10, QChar('0')).leftJustified(99, 'x');
         }),
         true, QStringLiteral("ZQJ")},
    };
}

// The window over a database with one open title and the canary table, every statement
// of the engine recorded.
class EntradaHostil : public JanelaTeste,
                      public ::testing::WithParamInterface<std::tuple<Campo, Valor>> {
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        if (base->arquivo().rfind("postgres", 0) == 0)
            GTEST_SKIP() << "the statements are recorded on the database file";
        base->titulo({.numero = "TIT-HOSTIL"});
        base->exec("CREATE TABLE VELTO.CANARIO (ID NUMBER(5), TEXTO VARCHAR2(20))");
        base->exec("INSERT INTO VELTO.CANARIO VALUES (1, 'VIVO')");
        objetos = objetosDoBanco();
        vrep::Report::setPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pasta.filePath(QStringLiteral("impresso.pdf")));
            return p;
        });
        vrep::Report::setPrintDialogHandler([this](QPrinter&, vrep::Report& r) {
            impressos.append(r.name());
            return true;
        });
        db = vdb::Database::find("Data_Base")->connection().raw();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, instrucoes, &executadas);
    }

    void TearDown() override
    {
        if (db) sqlite3_trace_v2(db, 0, nullptr, nullptr);
        vrep::Report::setPrintDialogHandler({});
        vrep::Report::setPrinterFactory({});
        JanelaTeste::TearDown();
    }

    // Tables and other objects of the database, by a connection of its own.
    QStringList objetosDoBanco() const
    {
        sqlite3* outra = nullptr;
        QStringList r;
        if (sqlite3_open_v2(base->arquivo().c_str(), &outra, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(outra, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1", -1,
                               &st, nullptr);
            while (st && sqlite3_step(st) == SQLITE_ROW)
                r.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            sqlite3_finalize(st);
        }
        sqlite3_close(outra);
        return r;
    }

    QStringList canario()
    {
        vdb::Query q;
        q.setSqlText("SELECT ID, TEXTO FROM VELTO.CANARIO ORDER BY ID");
        q.open();
        QStringList r;
        for (const Linha& l : Linhas(q))
            r.append(QString::fromStdString(l.txt("ID") + ":" + l.txt("TEXTO")));
        return r;
    }

    void entra(QWidget* campo, const Valor& v)
    {
        if (!v.colado) {
            digita(campo, v.texto);
            return;
        }
        // Pasted as a user does: the field focused, its text selected, Ctrl+V.
        QApplication::clipboard()->setText(v.texto);
        digita(campo, QString());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(campo)) memo->selectAll();
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    }

    QTemporaryDir pasta;
    QStringList impressos;
    QStringList objetos;
    sqlite3* db = nullptr;
    std::vector<std::string> executadas;
};

TEST_P(EntradaHostil, RecusaImprimeOuMensagemClaraSemMudarInstrucoes)
{
    const auto& [campo, valor] = GetParam();
    abreJanela();
    // A period that holds the title; a date field under test then gets the hostile value.
    for (QWidget* data : {static_cast<QWidget*>(janela->AdrockDateTimeEdit1),
                          static_cast<QWidget*>(janela->AdrockDateTimeEdit2)}) {
        digita(data, data == janela->AdrockDateTimeEdit1 ? QStringLiteral("01012024")
                                                         : QStringLiteral("31122024"));
        sai(data);
    }
    if (campo.controle(*janela) == janela->NumEdit9) clicaItem(janela->rgSituacao, 2);
    QWidget* controle = campo.controle(*janela);
    ASSERT_TRUE(controle->isEnabled()) << campo.nome;
    vui::clearShownMessages();

    entra(controle, valor);
    if (campo.tipo != Tipo::Memo) sai(controle);
    const QList<vui::ShownMessage> naSaida = mensagens();
    // A refusal on leaving the field puts the focus back into it.
    if (!naSaida.isEmpty()) {
        EXPECT_EQ(naSaida.first().caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(foco(), controle) << naSaida.first().text.toStdString();
    }

    QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);

    // One of: printed, a warning, a message at the error handler.
    EXPECT_GE(impressos.size() + mensagens().size() + erros().size(), 1);
    EXPECT_LE(impressos.size(), 1);
    for (const vui::ShownMessage& m : mensagens()) EXPECT_FALSE(m.text.trimmed().isEmpty());
    for (const QString& e : erros()) {
        EXPECT_FALSE(e.trimmed().isEmpty());
        // Not a statement broken by the typed text.
        for (const char* quebrada : {"syntax", "unrecognized token", "ORA-00933", "ORA-00911",
                                     "ORA-01756", "incomplete input"})
            EXPECT_FALSE(e.contains(QLatin1String(quebrada), Qt::CaseInsensitive)) << e.toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(janela->botaoClicado());

    if (!valor.marca.isEmpty()) {
        const std::string marca = valor.marca.toStdString();
        for (const std::string& sql : executadas)
            EXPECT_EQ(foraDeLiterais(sql).find(marca), std::string::npos)
                << "typed text in a statement: " << sql.substr(0, 2000);
    }
    EXPECT_EQ(canario(), QStringList{QStringLiteral("1:VIVO")});
    EXPECT_EQ(objetosDoBanco(), objetos);

    // The window stays usable: with the field emptied (a date field given a date again)
    // the next run prints the title.
    vui::clearShownMessages();
    const int errosAntes = erros().size();
    const int impressosAntes = impressos.size();
    if (campo.tipo == Tipo::Data) {
        digita(controle, controle == janela->AdrockDateTimeEdit1   ? QStringLiteral("01012024")
                         : controle == janela->AdrockDateTimeEdit2 ? QStringLiteral("31122024")
                                                                   : QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    } else {
        digita(controle, QString());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) memo->selectAll();
        QTest::keyClick(controle, Qt::Key_Delete);
    }
    if (campo.tipo != Tipo::Memo) sai(controle);
    QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(erros().size(), errosAntes) << erros().join('\n').toStdString();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().value(0).text.toStdString();
    EXPECT_EQ(impressos.size(), impressosAntes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaHostil,
    ::testing::Combine(::testing::ValuesIn(kCampos), ::testing::ValuesIn(valores())),
    [](const auto& i) {
        return std::string(std::get<0>(i.param).nome) + "_" + std::get<1>(i.param).nome;
    });

}  // namespace
