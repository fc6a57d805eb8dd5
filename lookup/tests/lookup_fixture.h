#pragma once
// Test support of the lookup dialogs: a small client table in a temporary database attached
// as "Data_Base", a recorder of message boxes and reported failures, and a driver that acts
// on a modal dialog once it shows.
#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "db/database.h"
#include "ui/message_dialog.h"

class QAbstractItemView;
class QWidget;
struct velto_db_handle;


namespace lookup_test {

// Rows of "VELTO_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, ATIVO):
//   1 ACME LTDA            SÃO PAULO   1
//   2 O'BRIEN              CURITIBA    1
//   3 JOSÉ DA SILVA        SÃO CARLOS  1
//   4 josé pereira         são josé    0
//   5 BETA COMERCIO        RIO         0
//   6 ACME INDUSTRIA       (null)      1
// "VELTO_FIN.BANCO" (CODIGO_BANCO, NOME): 1 BANCO UM, 2 BANCO DOIS, 3 CAIXA; and
// "VELTO_FIN.ESPECIE" (CODIGO_ESPECIE, DESCRICAO, ATIVO): 10 DUPLICATA 1, 20 BOLETO 1,
// 30 CHEQUE 0, 40 CARTEIRA 1.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every message box shown (answered OK) and every failure that reached the exception
    // handler since the test began.
    QList<vui::ShownMessage> boxes() const;
    QStringList errors() const { return m_errors; }

    // Runs SQLite text on the test database through a connection of its own.
    void execSqlite(const std::string& sql);

    std::string m_path;
    velto_db_handle* m_handle = nullptr;
    std::unique_ptr<vdb::Database> m_database;
    QStringList m_errors;
};

// Acts on a dialog once it is shown modally: `steps` runs inside the dialog's modal loop.
// If the steps leave the dialog open, the test fails and the dialog is cancelled, so that a
// test never hangs.
class WhenShown {
public:
    WhenShown(QWidget* dialog, std::function<void()> steps);
    ~WhenShown();
    bool ran() const { return m_ran; }

    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

private:
    QPointer<QWidget> m_dialog;
    std::function<void()> m_steps;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_ran = false;
};

// Types text into a widget key by key, as a keyboard does (letters outside ASCII too).
void typeText(QWidget* widget, const QString& text);

// The texts of one column of an item view, top to bottom.
QStringList columnTexts(const QAbstractItemView* view, int column);
// Clicks the title of a column of an item view.
void clickTitle(QAbstractItemView* view, int column);
// Double-clicks a cell of an item view.
void doubleClickCell(QAbstractItemView* view, int row, int column);

}  // namespace lookup_test
