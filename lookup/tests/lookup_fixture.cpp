/*
 * Test fixture for the lookup dialogs. Each test gets a fresh temporary SQLite file filled with
 * the schema below, opened through velto_db and attached to a vdb::Database named "Data_Base".
 * Message boxes are answered Ok and exceptions are collected as text in m_errors. WhenShown drives
 * a modal dialog from inside its own event loop, and the free helpers type text, read a column and
 * click headers and cells as a user would.
 */
#include "lookup_fixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "db/database.h"
#include "db/velto_db.h"
#include "ui/event_dispatch.h"

namespace lookup_test {

namespace {

// The rows include names that differ only in letter case and accents, a quote inside a value, a
// NULL city and inactive rows with ATIVO 0.
const char* kSchema = R"SQL(
BEGIN;
CREATE TABLE "VELTO_FIN.CLIENTE" (
    CODIGO_CLIENTE INTEGER NOT NULL,
    RAZAO_SOCIAL VARCHAR(60),
    CIDADE VARCHAR(40),
    ATIVO INTEGER NOT NULL
);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (1, 'ACME LTDA', 'SÃO PAULO', 1);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (2, 'O''BRIEN', 'CURITIBA', 1);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (3, 'JOSÉ DA SILVA', 'SÃO CARLOS', 1);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (4, 'josé pereira', 'são josé', 0);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (5, 'BETA COMERCIO', 'RIO', 0);
INSERT INTO "VELTO_FIN.CLIENTE" VALUES (6, 'ACME INDUSTRIA', NULL, 1);
CREATE TABLE "VELTO_FIN.BANCO" (CODIGO_BANCO INTEGER, NOME VARCHAR(40));
INSERT INTO "VELTO_FIN.BANCO" VALUES (1, 'BANCO UM');
INSERT INTO "VELTO_FIN.BANCO" VALUES (2, 'BANCO DOIS');
INSERT INTO "VELTO_FIN.BANCO" VALUES (3, 'CAIXA');
CREATE TABLE "VELTO_FIN.ESPECIE" (CODIGO_ESPECIE INTEGER, DESCRICAO VARCHAR(40), ATIVO INTEGER);
INSERT INTO "VELTO_FIN.ESPECIE" VALUES (10, 'DUPLICATA', 1);
INSERT INTO "VELTO_FIN.ESPECIE" VALUES (20, 'BOLETO', 1);
INSERT INTO "VELTO_FIN.ESPECIE" VALUES (30, 'CHEQUE', 0);
INSERT INTO "VELTO_FIN.ESPECIE" VALUES (40, 'CARTEIRA', 1);
COMMIT;
)SQL";

}  // namespace

void LookupTest::SetUp()
{
    char tmpl[] = "/tmp/velto_lookup_test_XXXXXX";
    // mkstemp both names and creates the file; the descriptor is closed at once because SQLite
    // opens the path itself.
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ::close(fd);
    m_path = tmpl;
    // The schema is written through a direct sqlite3 connection before velto_db opens the file.
    execSqlite(kSchema);
    m_handle = velto_db_open(m_path.c_str(), "VELTO");
    ASSERT_NE(m_handle, nullptr) << velto_db_last_error();
    m_database = std::make_unique<vdb::Database>("Data_Base");
    m_database->attachHandle(m_handle);

    vui::setMessageResponder([](const vui::ShownMessage&) { return vui::DlgResult::Ok; });
    vui::clearShownMessages();
    // Failures that reach the handler are stored instead of shown, so a test can assert on
    // m_errors.
    vui::setExceptionHandler([this](std::exception_ptr e) {
        m_errors.append(vui::exceptionText(e));
    });
}

void LookupTest::TearDown()
{
    vui::setExceptionHandler({});
    vui::setMessageResponder({});
    // The database object goes before the handle it was attached to is closed, and the file is
    // removed last.
    m_database.reset();
    if (m_handle)
        velto_db_close(m_handle);
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

QList<vui::ShownMessage> LookupTest::boxes() const
{
    return vui::shownMessages();
}

void LookupTest::execSqlite(const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(m_path.c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + msg);
}

WhenShown::WhenShown(QWidget* dialog, std::function<void()> steps)
    : m_dialog(dialog), m_steps(std::move(steps))
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The QPointer turns null when the dialog is deleted, which ends the polling.
        if (!m_dialog) {
            m_timer.stop();
            return;
        }
        if (!m_dialog->isVisible()) {
            if (++m_ticks > 1000)  // five seconds without the dialog: it never showed
                m_timer.stop();
            return;
        }
        // Stopped before the steps, so they run once even if they spin an event loop of their own.
        m_timer.stop();
        m_ran = true;
        QApplication::setActiveWindow(m_dialog);
        m_steps();
        if (m_dialog && m_dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open by the test steps";
            // Rejecting through the meta-object call ends the dialog's exec, so a faulty test
            // fails instead of hanging.
            QMetaObject::invokeMethod(m_dialog, "reject");
        }
    });
    m_timer.start();
}

WhenShown::~WhenShown()
{
    m_timer.stop();
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Printable ASCII goes through QTest::keyClick; any other character, such as É, is sent as
        // a press and a release with Key_unknown, carrying the character as text.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

QStringList columnTexts(const QAbstractItemView* view, int column)
{
    QStringList out;
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out.append(model->index(r, column).data(Qt::DisplayRole).toString());
    return out;
}

void clickTitle(QAbstractItemView* view, int column)
{
    auto* table = qobject_cast<QTableView*>(view);
    ASSERT_NE(table, nullptr);
    QHeaderView* header = table->horizontalHeader();
    // The x is the middle of the section as currently scrolled, so the click hits the right title
    // even when the header is scrolled.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void doubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QRect rect = view->visualRect(view->model()->index(row, column));
    // An index outside the model gives an empty rect and fails the test here.
    ASSERT_TRUE(rect.isValid());
    // A double click comes after a click, as it does from a mouse.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace lookup_test
