// The exports of the print form: the workbook of exportar_excel (values told apart by their
// text, widths, header only with rows, overwrite question) and of exportar_excel2 (typed
// cells, sheet "Relatório", overwrite without asking, the open question, the error message),
// the PDF of exportar_pdf, opening a saved sheet, and the export dialog driven as a user
// would. Files are read back: the xlsx through unzip, the PDF through pdftotext.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <stdexcept>

#include "db/query.h"
#include "f_print_form5.h"
#include "f_relatorioexportar.h"
#include "print_test_support.h"
#include "test_database.h"
#include "ui/event_dispatch.h"

using printtest::MessageAnswers;
using printtest::readSheet;
using printtest::Sheet;

namespace {

// Day 45356 is 05/03/2024.
const char* const kTitulos = R"SQL(
CREATE TABLE TITULO (DOCUMENTO VARCHAR(20), CLIENTE VARCHAR(40), VALOR NUMBER(15,2),
                     QTDE INTEGER, VENCIMENTO DATE, OBS VARCHAR(20));
INSERT INTO TITULO VALUES ('000123', 'Alfa Ltda', 1234.5, 3, 45356, '05/03/2024');
INSERT INTO TITULO VALUES ('A-77', 'Beta', -20, NULL, NULL, NULL);
INSERT INTO TITULO VALUES ('12,5', 'Gama "aspas" <tag> & cia', 0.1, 7, 45356.5, 'texto');
CREATE TABLE VAZIO (DOCUMENTO VARCHAR(20), VALOR NUMBER(15,2));
)SQL";

// Message texts are compared exactly with the shown messages, including the space before each \n.
const QString kSobrescrever =
    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString kExportado = QStringLiteral("Relatório exportado com sucesso");
const QString kConcluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString kErroGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");

// One expected cell. An empty type means the cell must be absent; format is the cell's number
// format and is empty when the cell has none.
struct Expected {
    const char* ref;
    const char* type = "";  // "n" number, "s" text, "" no cell
    const char* value = "";
    const char* format = "";
};

// Checks each expectation in turn: absence for an empty type, otherwise the cell's type, value and
// format. Numbers compare as doubles, so "1234.5" matches however the file writes it; texts must
// match exactly.
void expectCells(const Sheet& sheet, const std::vector<Expected>& cells)
{
    for (const Expected& e : cells) {
        SCOPED_TRACE(e.ref);
        const QString ref = QString::fromLatin1(e.ref);
        if (QString::fromLatin1(e.type).isEmpty()) {
            EXPECT_FALSE(sheet.cells.contains(ref)) << "cell should be empty";
            continue;
        }
        // ASSERT here ends only expectCells, so the remaining cells of the list go unchecked after
        // a missing one.
        ASSERT_TRUE(sheet.cells.contains(ref)) << "missing cell";
        const auto& c = sheet.cells[ref];
        EXPECT_EQ(c.type, QString::fromLatin1(e.type));
        if (c.type == u"n")
            EXPECT_DOUBLE_EQ(c.value.toDouble(), QString::fromUtf8(e.value).toDouble());
        else
            EXPECT_EQ(c.value, QString::fromUtf8(e.value));
        EXPECT_EQ(c.format, QString::fromLatin1(e.format));
    }
}

// Every test gets a fresh temporary folder, database, query and print form. The url opener and
// program starter are static hooks of TF_Print_Form5. Here they only record what would be opened
// or started and return openerWorks or starterWorks, so no program is launched.
class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(printtest::haveTool(QStringLiteral("unzip"))) << "unzip is needed";
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TestDatabase>("Data_Base", kTitulos);
        // ROWID keeps the insert order, so sheet rows 2 to 4 are the three INSERTs in turn.
        query.setSqlText("SELECT * FROM TITULO ORDER BY ROWID");
        query.open();
        // The hooks capture this, so TearDown must reset them before the fixture is destroyed.
        TF_Print_Form5::setUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return openerWorks;
        });
        TF_Print_Form5::setProgramStarter(
            [this](const QString& program, const QStringList& args) {
                started << (QStringList{program} + args);
                return starterWorks;
            });
    }
    void TearDown() override
    {
        TF_Print_Form5::setUrlOpener(nullptr);
        TF_Print_Form5::setProgramStarter(nullptr);
        vui::setExceptionHandler(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> db;
    // Only the connection name is given here; the query opens in SetUp, after db has created the
    // tables.
    vdb::Query query{"Data_Base"};
    TF_Print_Form5 form;
    QStringList opened;
    QList<QStringList> started;
    bool openerWorks = true;
    bool starterWorks = true;
};

// ---------------------------------------------------------------------------------------
// exportar_excel

TEST_F(Exports, ByTextTellsNumbersDatesAndTextsApart)
{
    // exportar_excel decides each cell by its text, whatever the field's type: digit strings and
    // "12,5" become numbers, and date texts become dates. A column count of 0 exports all six
    // fields, and one Information message reports success. MessageAnswers answers every message
    // with Ok and records what was shown.
    MessageAnswers answers(vui::DlgResult::Ok);
    const QString file = path(QStringLiteral("titulos.xlsx"));
    form.exportar_excel(&query, file, 0);

    EXPECT_EQ(answers.texts(), QStringList{kExportado});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].type, vui::DlgType::Information);
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    expectCells(sheet, {
        {"A1", "s", "DOCUMENTO"}, {"B1", "s", "CLIENTE"}, {"C1", "s", "VALOR"},
        {"D1", "s", "QTDE"}, {"E1", "s", "VENCIMENTO"}, {"F1", "s", "OBS"},
        // A document number made of digits reads as a number.
        {"A2", "n", "123"}, {"B2", "s", "Alfa Ltda"}, {"C2", "n", "1234.5"}, {"D2", "n", "3"},
        {"E2", "n", "45356", "dd/mm/yyyy"},
        // A text that reads as a date becomes a date.
        {"F2", "n", "45356", "dd/mm/yyyy"},
        {"A3", "s", "A-77"}, {"C3", "n", "-20"}, {"D3", ""}, {"E3", ""}, {"F3", ""},
        // "12,5" reads as a number with the decimal comma.
        {"A4", "n", "12.5"}, {"B4", "s", "Gama \"aspas\" <tag> & cia"}, {"C4", "n", "0.1"},
        {"E4", "n", "45356.5", "dd/mm/yyyy hh:mm:ss"}, {"F4", "s", "texto"},
        {"A5", ""},
    });
}

// Worked widths: "DOCUMENTO" has 9 letters, giving 12. The longest client, "Gama "aspas" <tag> &
// cia", has 24 characters, giving 34. "VENCIMENTO" gives 13, but the value "05/03/2024 12:00:00"
// gives 29, which wins. Each check accepts the range [expected, expected + 1) to allow for the
// padding.
TEST_F(Exports, ByTextWidensColumnsForHeaderAndValues)
{
    MessageAnswers answers;
    const QString file = path(QStringLiteral("larguras.xlsx"));
    form.exportar_excel(&query, file, 0);
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // Header longer than the default width: its length + 3; a longer value: its length
    // + 10. The file holds the width with the program's padding (under one unit).
    struct Width {
        int column;
        double expected;  // 0: no width of its own
    };
    const Width widths[] = {
        {1, 9 + 3},    // "DOCUMENTO"; values are shorter
        {2, 24 + 10},  // "CLIENTE" fits the default; the longest client name has 24
        {3, 0},        // "VALOR" and its values fit the default
        {4, 0},
        {5, 19 + 10},  // "VENCIMENTO" gives 13, then "05/03/2024 12:00:00"
        {6, 10 + 10},  // "OBS" fits; "05/03/2024" does not
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(w.column);
        if (w.expected == 0) {
            EXPECT_FALSE(sheet.widths.contains(w.column));
            continue;
        }
        ASSERT_TRUE(sheet.widths.contains(w.column));
        EXPECT_GE(sheet.widths[w.column], w.expected);
        EXPECT_LT(sheet.widths[w.column], w.expected + 1);
    }
}

// A column count of 2 exports only DOCUMENTO and CLIENTE, in every row.
TEST_F(Exports, ByTextExportsTheFirstColumnsOnly)
{
    MessageAnswers answers;
    const QString file = path(QStringLiteral("duas.xlsx"));
    form.exportar_excel(&query, file, 2);
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok);
    expectCells(sheet, {{"A1", "s", "DOCUMENTO"}, {"B1", "s", "CLIENTE"}, {"C1", ""},
                        {"B4", "s", "Gama \"aspas\" <tag> & cia"}, {"C4", ""}});
}

// With no rows, exportar_excel writes an empty sheet with no header row and still reports success.
TEST_F(Exports, ByTextWithoutRowsHasNoHeader)
{
    MessageAnswers answers;
    vdb::Query vazio("Data_Base");
    vazio.setSqlText("SELECT * FROM VAZIO");
    vazio.open();
    const QString file = path(QStringLiteral("vazio.xlsx"));
    form.exportar_excel(&vazio, file, 0);
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_TRUE(sheet.cells.isEmpty());
    EXPECT_EQ(answers.texts(), QStringList{kExportado});
}

// The first call, answered No, leaves the old bytes in place. The second call, answered Yes,
// replaces them and then reports success, so both messages appear.
TEST_F(Exports, ByTextAsksBeforeOverwriting)
{
    const QString file = path(QStringLiteral("existe.xlsx"));
    printtest::writeFile(file, "conteudo antigo");
    {
        MessageAnswers answers(vui::DlgResult::No);
        form.exportar_excel(&query, file, 0);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, kSobrescrever);
        EXPECT_EQ(answers.shown()[0].type, vui::DlgType::Warning);
        EXPECT_EQ(answers.shown()[0].buttons, vui::DlgButtons::YesNo);
        EXPECT_EQ(printtest::readFile(file), QByteArray("conteudo antigo"));
    }
    {
        MessageAnswers answers(vui::DlgResult::Yes);
        form.exportar_excel(&query, file, 0);
        EXPECT_EQ(answers.texts(), (QStringList{kSobrescrever, kExportado}));
        const Sheet sheet = readSheet(file);
        ASSERT_TRUE(sheet.ok);
        expectCells(sheet, {{"B2", "s", "Alfa Ltda"}});
    }
}

// Bad input ends in a std::exception carrying the message text; no message box is shown and no
// file is written. Column counts outside 0..6 are refused, for example 7 and -1 against six
// fields. For the missing folder case, only "não existe" in the text is checked.
TEST_F(Exports, ByTextRefusesBadInputWithAClearErrorAndWritesNothing)
{
    MessageAnswers answers;
    const QString file = path(QStringLiteral("nada.xlsx"));
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* message;
    };
    // Set up but never opened, so exportar_excel receives a closed query.
    vdb::Query closed("Data_Base");
    closed.setSqlText("SELECT * FROM TITULO");
    const Case cases[] = {
        {"more columns than fields", [&] { form.exportar_excel(&query, file, 7); },
         "Não é possível exportar 7 colunas: a consulta tem 6 campos."},
        {"negative column count", [&] { form.exportar_excel(&query, file, -1); },
         "Não é possível exportar -1 colunas: a consulta tem 6 campos."},
        {"closed query", [&] { form.exportar_excel(&closed, file, 0); },
         "A consulta a exportar não está aberta."},
        {"no query", [&] { form.exportar_excel(nullptr, file, 0); },
         "Nenhuma consulta foi informada para a exportação."},
        {"missing folder",
         [&] { form.exportar_excel(&query, path(QStringLiteral("nao/existe.xlsx")), 0); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            // Reached only when run returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            if (c.message)
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
            else
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não existe")))
                    << e.what();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(answers.shown().isEmpty());
    // Nothing left behind in the folder (no temporary file either).
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ---------------------------------------------------------------------------------------
// exportar_excel2

TEST_F(Exports, TypedWritesTypedCellsIntoSheetRelatorio)
{
    // exportar_excel2 types cells by field type and writes sheet "Relatório", then asks with a
    // Confirmation whether to open the file. The No answer keeps opened empty, and XLS keeps the
    // name of the written file.
    MessageAnswers answers(vui::DlgResult::No);
    const QString file = path(QStringLiteral("tipado.xlsx"));
    form.exportar_excel2(&query, file);

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, kConcluida);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(answers.shown()[0].type, vui::DlgType::Confirmation);
    EXPECT_EQ(answers.shown()[0].buttons, vui::DlgButtons::YesNo);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(form.XLS.fileName(), file);

    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.name, QStringLiteral("Relatório"));
    expectCells(sheet, {
        {"A1", "s", "DOCUMENTO"}, {"F1", "s", "OBS"},
        // A text field stays text, whatever it reads as.
        {"A2", "s", "000123"}, {"C2", "n", "1234.5"}, {"D2", "n", "3"},
        {"E2", "n", "45356", "dd/mm/yyyy"}, {"F2", "s", "05/03/2024"},
        // Empty values leave empty cells (not 0, not 30/12/1899).
        {"C3", "n", "-20"}, {"D3", ""}, {"E3", ""}, {"F3", ""},
        {"A4", "s", "12,5"}, {"B4", "s", "Gama \"aspas\" <tag> & cia"},
        {"E4", "n", "45356.5", "dd/mm/yyyy hh:mm:ss"},
    });
}

// Unlike exportar_excel, the typed export writes the header row even when there are no rows.
TEST_F(Exports, TypedWithoutRowsStillWritesTheHeader)
{
    MessageAnswers answers(vui::DlgResult::No);
    vdb::Query vazio("Data_Base");
    vazio.setSqlText("SELECT * FROM VAZIO");
    vazio.open();
    const QString file = path(QStringLiteral("vazio2.xlsx"));
    form.exportar_excel2(&vazio, file);
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok);
    expectCells(sheet, {{"A1", "s", "DOCUMENTO"}, {"B1", "s", "VALOR"}, {"A2", ""}});
}

// exportar_excel2 replaces an existing file without the overwrite question. The Yes answer hands
// the absolute path to the url opener; since that succeeds, the program starter is never called.
TEST_F(Exports, TypedOverwritesWithoutAskingAndOpensTheSheetOnYes)
{
    MessageAnswers answers(vui::DlgResult::Yes);
    const QString file = path(QStringLiteral("existe2.xlsx"));
    printtest::writeFile(file, "conteudo antigo");
    form.exportar_excel2(&query, file);
    EXPECT_EQ(answers.texts(), QStringList{kConcluida});
    EXPECT_EQ(opened, QStringList{QFileInfo(file).absoluteFilePath()});
    EXPECT_TRUE(started.isEmpty());
    const Sheet sheet = readSheet(file);
    ASSERT_TRUE(sheet.ok);
    expectCells(sheet, {{"A2", "s", "000123"}});
}

// Each failure is caught inside exportar_excel2 and shown as kErroGerar. The exception handler is
// not called, nothing is opened, and antigo.xlsx keeps its bytes and stays the only file in the
// folder. The last case names the temporary folder itself as the target.
TEST_F(Exports, TypedFailureShowsTheMessageAndKeepsTheOldFile)
{
    bool handlerCalled = false;
    vui::setExceptionHandler([&](std::exception_ptr) { handlerCalled = true; });
    const QString file = path(QStringLiteral("antigo.xlsx"));
    printtest::writeFile(file, "conteudo antigo");
    vdb::Query closed("Data_Base");
    closed.setSqlText("SELECT * FROM TITULO");
    struct Case {
        const char* name;
        vdb::Query* q;
        QString target;
    };
    const Case cases[] = {
        {"closed query", &closed, file},
        {"no query", nullptr, file},
        {"missing folder", &query, path(QStringLiteral("nao/existe.xlsx"))},
        {"a folder as the file", &query, dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageAnswers answers(vui::DlgResult::Yes);
        form.exportar_excel2(c.q, c.target);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, kErroGerar);
        EXPECT_EQ(answers.shown()[0].type, vui::DlgType::Information);
        EXPECT_EQ(printtest::readFile(file), QByteArray("conteudo antigo"));
    }
    EXPECT_FALSE(handlerCalled);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("antigo.xlsx")});
}

// ---------------------------------------------------------------------------------------
// abrir_planilha

TEST_F(Exports, OpeningASheetTriesTheDesktopThenSofficeThenWarns)
{
    // A name a shell would misread: it must reach the program as one argument.
    const QString file = path(QStringLiteral("a b;$(rm -rf x)&.xlsx"));
    printtest::writeFile(file, "x");
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // abrir_planilha first hands the absolute path to the url opener. If that returns false, it
    // starts a program ending in "soffice", passing "--calc" and the path as two separate
    // arguments. If that fails too, it shows the warning. Each case resets the recorders and sets
    // both results.
    struct Case {
        const char* name;
        bool opener;
        bool starter;
        int expectedStarts;
        bool warned;
    };
    const Case cases[] = {
        {"desktop opens it", true, true, 0, false},
        {"soffice opens it", false, true, 1, false},
        {"neither", false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageAnswers answers;
        opened.clear();
        started.clear();
        openerWorks = c.opener;
        starterWorks = c.starter;
        form.abrir_planilha(file);
        // The url opener is tried in every case, and always before the starter.
        EXPECT_EQ(opened, QStringList{absolute});
        ASSERT_EQ(started.size(), c.expectedStarts);
        if (c.expectedStarts) {
            EXPECT_TRUE(started[0][0].endsWith(QStringLiteral("soffice")));
            EXPECT_EQ(started[0].mid(1), (QStringList{QStringLiteral("--calc"), absolute}));
        }
        if (c.warned) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text,
                      QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                     "OpenOffice.\nVerifique se algum destes softwares estão "
                                     "instalado!"));
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(answers.shown()[0].type, vui::DlgType::Warning);
        } else {
            EXPECT_TRUE(answers.shown().isEmpty());
        }
    }
}

// A path that does not exist reaches neither hook and only brings up the warning.
TEST_F(Exports, OpeningAMissingSheetStartsNothingAndWarns)
{
    MessageAnswers answers;
    form.abrir_planilha(path(QStringLiteral("sumiu.xlsx")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral(".:: Advertência ::."));
}

// ---------------------------------------------------------------------------------------
// exportar_pdf

class PdfExport : public Exports {
protected:
    // Adds a report over three client rows. The print dialog hook counts every dialog the report
    // would show and returns false; the PDF tests expect no dialog at all.
    void SetUp() override
    {
        Exports::SetUp();
        ASSERT_TRUE(printtest::haveTool(QStringLiteral("pdftotext"))) << "pdftotext is needed";
        data = printtest::clientRows(3);
        printtest::setUpReport(report, *data);
        vrep::Report::setPrintDialogHandler([this](QPrinter&, vrep::Report&) {
            ++printDialogs;
            return false;
        });
    }
    void TearDown() override
    {
        vrep::Report::setPrintDialogHandler(nullptr);
        Exports::TearDown();
    }
    // Declared before report, so the rows outlive the report that reads them.
    std::unique_ptr<vrep::MemoryPipeline> data;
    vrep::Report report{QStringLiteral("ppRelatorio")};
    int printDialogs = 0;
};

// exportar_pdf writes the file without a print dialog and leaves the report's device set to
// PDFFile with the file name. The PDF text holds the title, the first and last client, and "3,00"
// with the decimal comma.
TEST_F(PdfExport, WritesTheReportAndKeepsThePdfDevice)
{
    MessageAnswers answers;
    const QString file = path(QStringLiteral("relatorio.pdf"));
    form.exportar_pdf(&report, file);
    EXPECT_EQ(answers.texts(), QStringList{kExportado});
    EXPECT_EQ(printDialogs, 0);
    EXPECT_EQ(report.deviceType(), QStringLiteral("PDFFile"));
    EXPECT_EQ(report.textFileName(), file);
    bool ok = false;
    const QString text = printtest::pdfText(file, &ok);
    ASSERT_TRUE(ok);
    for (const char* expected : {"Relatório de Teste", "Cliente 1", "Cliente 3", "3,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// The same overwrite question as exportar_excel: No keeps "antigo", and Yes writes the report over
// it.
TEST_F(PdfExport, AsksBeforeOverwriting)
{
    const QString file = path(QStringLiteral("existe.pdf"));
    printtest::writeFile(file, "antigo");
    {
        MessageAnswers answers(vui::DlgResult::No);
        form.exportar_pdf(&report, file);
        EXPECT_EQ(answers.texts(), QStringList{kSobrescrever});
        EXPECT_EQ(printtest::readFile(file), QByteArray("antigo"));
    }
    {
        MessageAnswers answers(vui::DlgResult::Yes);
        form.exportar_pdf(&report, file);
        EXPECT_EQ(answers.texts(), (QStringList{kSobrescrever, kExportado}));
        EXPECT_TRUE(printtest::pdfText(file).contains(QStringLiteral("Cliente 2")));
    }
}

// An exception from the report's beforePrint is not caught by exportar_pdf. It reaches the caller,
// and no file and no message are left behind.
TEST_F(PdfExport, AFailingReportReachesTheCallerAndWritesNothing)
{
    MessageAnswers answers;
    report.beforePrint = [] { throw std::runtime_error("falha no relatório"); };
    const QString file = path(QStringLiteral("falha.pdf"));
    EXPECT_THROW(form.exportar_pdf(&report, file), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// ---------------------------------------------------------------------------------------
// The export dialog

class ExportDialog : public PdfExport {};

// Checks the dialog as laid out: B_Localiza reads Salvar, only B_Sair of the other buttons is
// shown, and the format combo is editable with Excel selected. The save dialog's default suffix is
// "xlsx".
TEST_F(ExportDialog, LayoutAsDesigned)
{
    TF_RelatorioExportar d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(d.B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(d.B_Localiza->toolTip(), QStringLiteral("Salvar"));
    EXPECT_TRUE(d.B_Sair->isVisible());
    EXPECT_FALSE(d.b_detalhe->isVisible());
    EXPECT_FALSE(d.b_imprime->isVisible());
    EXPECT_FALSE(d.b_grafico->isVisible());
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Formato"));
    EXPECT_EQ(d.Label11->text(), QStringLiteral("Caminho"));
    ASSERT_EQ(d.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(d.cxComboFormaExportar->itemText(0), QStringLiteral("Excel"));
    EXPECT_EQ(d.cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    EXPECT_TRUE(d.cxComboFormaExportar->isEditable());
    EXPECT_EQ(d.cxComboFormaExportar->currentIndex(), 0);
    EXPECT_EQ(d.SaveDialog1->defaultSuffix(), QStringLiteral("xlsx"));
    ASSERT_NE(d.exportador(), nullptr);
}

// The exporter form goes with the dialog: the QPointer turns null once the dialog is destroyed.
TEST_F(ExportDialog, TheExporterFormLivesAsLongAsTheDialog)
{
    QPointer<TF_Print_Form5> exporter;
    {
        TF_RelatorioExportar d;
        exporter = d.exportador();
        ASSERT_TRUE(exporter);
    }
    EXPECT_FALSE(exporter);
}

// exportar_relatorio opens the dialog modally with the query, the report and a column count of 4,
// and whenModal runs the lambda inside it. Each save click exports by the selected format. After
// the clears, the record ends with three kExportado messages, one each for saida.pdf,
// saida.pdf.pdf and digitado.pdf.
TEST_F(ExportDialog, SavesASheetOrAPdfAsTheUserChooses)
{
    MessageAnswers answers(vui::DlgResult::No);
    const QString base = path(QStringLiteral("saida"));
    bool ran = false;
    printtest::whenModal<TF_RelatorioExportar>([&](TF_RelatorioExportar& d) {
        ran = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.Q_Registro, &query);
        EXPECT_EQ(d.ppRelatorio, &report);
        EXPECT_EQ(d.NumeroTotalColunas, 4);

        // Empty path: the message, the focus to the path, nothing written.
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
        EXPECT_EQ(answers.texts(),
                  QStringList{QStringLiteral("Não foi informado o caminho para salvar o "
                                             "arquivo. Por favor, verifique!")});
        EXPECT_EQ(answers.shown().value(0).type, vui::DlgType::Information);
        EXPECT_EQ(QApplication::focusWidget(), d.caminho);
        // Empties the record that answers.texts() reads, so each step checks only its own
        // messages.
        vui::clearShownMessages();

        // The sheet: the path exactly as typed.
        QTest::keyClicks(d.caminho, base);
        // The sheet goes through exportar_excel2, as the kConcluida question shows; the No answer
        // means the file is not opened.
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{kConcluida});
        vui::clearShownMessages();

        // PDF: ".pdf" appended, also to a path that ends in ".pdf" already.
        d.cxComboFormaExportar->setFocus();
        QTest::keyClick(d.cxComboFormaExportar, Qt::Key_Down);
        EXPECT_EQ(d.cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
        // With PDF selected, ".pdf" is appended to the typed path, giving saida.pdf.
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
        d.caminho->setFocus();
        QTest::keyClicks(d.caminho, QStringLiteral(".pdf"));
        // The path now ends in ".pdf", and ".pdf" is still appended, giving saida.pdf.pdf.
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);

        // Typed text that names no format exports the PDF too.
        d.cxComboFormaExportar->lineEdit()->selectAll();
        QTest::keyClicks(d.cxComboFormaExportar->lineEdit(), QStringLiteral("Planilha"));
        // -1 means the typed text matches no item; the export below still writes digitado.pdf.
        EXPECT_EQ(d.formaExportar(), -1);
        d.caminho->setText(path(QStringLiteral("digitado")));
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());  // the dialog stays open until Sair
        QTest::mouseClick(d.B_Sair, Qt::LeftButton);
    });
    // Returns once B_Sair closes the dialog; ran shows that the lambda actually ran.
    form.exportar_relatorio(&query, &report, 4);
    ASSERT_TRUE(ran);

    // The sheet was saved as "saida", with no extension added.
    const Sheet sheet = readSheet(base);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    expectCells(sheet, {{"A2", "s", "000123"}});
    for (const QString& pdf : {base + QStringLiteral(".pdf"), base + QStringLiteral(".pdf.pdf"),
                               path(QStringLiteral("digitado.pdf"))}) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_TRUE(printtest::pdfText(pdf).contains(QStringLiteral("Cliente 3")));
    }
    EXPECT_EQ(answers.texts(), (QStringList{kExportado, kExportado, kExportado}));
}

// The save dialog, with default suffix xlsx, turns "escolhido" into "escolhido.xlsx" in caminho.
// PDF then appends ".pdf" to that whole path. Escape in the save dialog leaves caminho unchanged.
TEST_F(ExportDialog, ThePathChosenInTheSaveDialogCarriesXlsxBeforePdf)
{
    MessageAnswers answers(vui::DlgResult::No);
    TF_RelatorioExportar d;
    d.Q_Registro = &query;
    d.ppRelatorio = &report;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    bool chosen = false;
    printtest::whenModal<QFileDialog>([&](QFileDialog& save) {
        chosen = true;
        // Pointing the dialog at the temporary folder makes the chosen file land at
        // path("escolhido.xlsx").
        save.setDirectory(dir.path());
        auto* name = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("escolhido"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(d.caminho->text(), path(QStringLiteral("escolhido.xlsx")));

    d.cxComboFormaExportar->setCurrentIndex(1);
    QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("escolhido.xlsx.pdf"))));

    // Cancelling the save dialog leaves the path alone.
    printtest::whenModal<QFileDialog>(
        [](QFileDialog& save) { QTest::keyClick(&save, Qt::Key_Escape); });
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(d.caminho->text(), path(QStringLiteral("escolhido.xlsx")));
}

}  // namespace
