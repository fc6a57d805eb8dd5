// The three base forms: their tool bar, and the keyboard of every window built on them
// (Enter moves on like Tab, in a grid to the next column, in a memo to a new line; Esc
// closes from any control), driven with keys and clicks as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>

#include "db/query.h"
#include "f_consult_form5.h"
#include "f_global_form5.h"
#include "f_single_form5.h"
#include "numedit.h"
#include "test_database.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"

namespace {

const char* const kTitles = R"SQL(
CREATE TABLE TITULO (NUMERO INTEGER, CLIENTE VARCHAR(40), VALOR NUMBER(15,2));
INSERT INTO TITULO VALUES (1, 'Alfa', 10.5);
INSERT INTO TITULO VALUES (2, 'Beta', 20);
)SQL";

enum class FormKind { Single, Consult };

// The controls of a typical window in the client area of a base form.
struct Controls {
    // The pointers are owned by the client area, their Qt parent. The seven controls are created
    // in this order under one parent, which gives Qt's default tab chain Edit1, NumEdit1, Edit2,
    // Grid1, Memo1, Memo2, Edit3; the Enter cases depend on that chain.
    QLineEdit* edit1;
    TNumEdit* numEdit1;
    QLineEdit* edit2;
    vui::DataGrid* grid1;
    QPlainTextEdit* memo1;
    QTextEdit* memo2;
    QLineEdit* edit3;
};

// Gives the client area a vertical layout holding the seven controls. Each control is named so
// that byName and the test parameters can find it. The grid reads from query, which the caller
// must keep open for as long as the form lives.
Controls fillClientArea(TF_Global_Form5* form, vdb::Query* query)
{
    QWidget* area = form->clientArea();
    auto* layout = new QVBoxLayout(area);
    Controls c;
    // Generic, so each call returns the pointer with its own concrete type and the result can go
    // straight into the typed Controls field.
    auto add = [&](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    };
    c.edit1 = add(new QLineEdit(area), "Edit1");
    c.numEdit1 = add(new TNumEdit(area), "NumEdit1");
    c.edit2 = add(new QLineEdit(area), "Edit2");
    c.grid1 = add(new vui::DataGrid(area), "Grid1");
    c.grid1->setQuery(query);
    c.memo1 = add(new QPlainTextEdit(area), "Memo1");
    c.memo2 = add(new QTextEdit(area), "Memo2");
    c.edit3 = add(new QLineEdit(area), "Edit3");
    return c;
}

// Both kinds come back as TF_Single_Form5, the common base the keyboard tests drive. Members that
// only the Consult form has are reached through a static_cast where a test needs them.
std::unique_ptr<TF_Single_Form5> makeForm(FormKind kind)
{
    if (kind == FormKind::Consult)
        return std::make_unique<TF_Consult_Form5>();
    return std::make_unique<TF_Single_Form5>();
}

// Builds everything a keyboard test needs in its constructor. The members are declared database,
// query, form, so they are destroyed in reverse order: the form and its grid go before the query
// they read, and the query goes before its database.
class FormKeys {
public:
    // The table must exist before the query opens, and the query must be open before
    // fillClientArea binds the grid to it. The window is then shown and made active, because focus
    // changes and key clicks only behave as they do for a user in the active window.
    explicit FormKeys(FormKind kind) : db("Data_Base", kTitles)
    {
        query.setSqlText("SELECT NUMERO, CLIENTE, VALOR FROM TITULO ORDER BY NUMERO");
        query.open();
        form = makeForm(kind);
        controls = fillClientArea(form.get(), &query);
        form->resize(500, 600);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Searches every descendant of the form by object name and returns null when none matches,
    // which the callers check before use.
    QWidget* byName(const char* name) const
    {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    }

    TestDatabase db;
    vdb::Query query;
    std::unique_ptr<TF_Single_Form5> form;
    Controls controls;
};

// Prefix of the generated test names, as in "Consult_EditToNumEdit".
const char* kindName(FormKind kind)
{
    return kind == FormKind::Consult ? "Consult" : "Single";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Enter

struct EnterCase {
    // Suffix of the generated test name; it has to be a valid identifier and unique within the
    // case list.
    const char* name;
    const char* start;   // control that has the focus
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Object name of the control expected to hold the focus after the key.
    const char* focusAfter;
};

class FormEnter : public ::testing::TestWithParam<std::tuple<FormKind, EnterCase>> {};

TEST_P(FormEnter, EnterActsAsTab)
{
    const auto [kind, c] = GetParam();
    FormKeys f(kind);
    QWidget* start = f.byName(c.start);
    ASSERT_NE(start, nullptr);
    // The focus is set directly, so the key under test is the only one the form sees.
    start->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(start->hasFocus());
    // Recorded so that an Enter reaching Edit1 as text would show up as a change.
    const QString edit1Before = f.controls.edit1->text();
    // The click goes to the focused control, so the form has to catch Enter before that control
    // handles it.
    QTest::keyClick(start, c.key, c.modifiers);
    // On failure, names the control that got the focus, or "nothing" when no widget has it.
    EXPECT_EQ(QApplication::focusWidget(), f.byName(c.focusAfter))
        << "focus on " << qPrintable(QApplication::focusWidget()
                                         ? QApplication::focusWidget()->objectName()
                                         : QStringLiteral("nothing"));
    // The control that had the focus never saw the Enter.
    EXPECT_EQ(f.controls.edit1->text(), edit1Before);
    // Enter only moves the focus; it neither accepts nor closes the form.
    EXPECT_TRUE(f.form->isVisible());
}

// Two kinds times six cases gives twelve tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEnter,
    ::testing::Combine(
        ::testing::Values(FormKind::Single, FormKind::Consult),
        ::testing::Values(
            EnterCase{"EditToNumEdit", "Edit1", Qt::Key_Return, Qt::NoModifier, "NumEdit1"},
            EnterCase{"NumEditToEdit", "NumEdit1", Qt::Key_Return, Qt::NoModifier, "Edit2"},
            EnterCase{"KeypadEnter", "Edit1", Qt::Key_Enter, Qt::KeypadModifier, "NumEdit1"},
            EnterCase{"ShiftEnter", "Edit1", Qt::Key_Return, Qt::ShiftModifier, "NumEdit1"},
            EnterCase{"EditBeforeGrid", "Edit2", Qt::Key_Return, Qt::NoModifier, "Grid1"},
            // From the last control on to the first, as Tab goes.
            EnterCase{"LastWrapsToFirst", "Edit3", Qt::Key_Return, Qt::NoModifier, "Edit1"})),
    [](const auto& info) {
        // Builds names such as "Single_LastWrapsToFirst" from the kind and the case.
        return std::string(kindName(std::get<0>(info.param))) + "_" +
               std::get<1>(info.param).name;
    });

class FormKindTest : public ::testing::TestWithParam<FormKind> {};

// In a line edit, Enter moves on to the next control and never reaches the edit: no text is added
// and returnPressed is not emitted.
TEST_P(FormKindTest, EnterInEditTypesNothing)
{
    FormKeys f(GetParam());
    f.controls.edit1->setFocus();
    QTest::keyClicks(f.controls.edit1, "ab");
    // Counting starts after the typing, so only the Enter could raise returnPressed.
    int returnPressed = 0;
    QObject::connect(f.controls.edit1, &QLineEdit::returnPressed, [&] { ++returnPressed; });
    QTest::keyClick(f.controls.edit1, Qt::Key_Return);
    EXPECT_EQ(f.controls.edit1->text(), "ab");
    EXPECT_EQ(returnPressed, 0);
    // NumEdit1 follows Edit1 in the tab chain.
    EXPECT_TRUE(f.controls.numEdit1->hasFocus());
    // The numeric field took the focus as from Tab: its text is selected for retyping.
    EXPECT_EQ(f.controls.numEdit1->selectedText(), f.controls.numEdit1->text());
}

// In a grid, Enter keeps the focus in the grid and steps the selected column. Starting from column
// 0 it goes to 1, then 2, then wraps to 0 after the third visible column, then goes to 1 again,
// with the focus kept each time.
TEST_P(FormKindTest, EnterInGridMovesSelectedColumnAndWraps)
{
    FormKeys f(GetParam());
    vui::DataGrid* grid = f.controls.grid1;
    ASSERT_EQ(grid->columnCountVisible(), 3);
    grid->setFocus();
    grid->setSelectedColumn(0);
    const int expected[] = {1, 2, 0, 1};
    for (int column : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->selectedColumn(), column);
        EXPECT_TRUE(grid->hasFocus());
    }
}

// Enter also reaches the grid itself: with a valid current cell, the view emits activated exactly
// once.
TEST_P(FormKindTest, EnterInGridAlsoReachesTheGrid)
{
    FormKeys f(GetParam());
    vui::DataGrid* grid = f.controls.grid1;
    grid->setFocus();
    // A valid current index is set so that the activation has a cell to carry.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    int activated = 0;
    QObject::connect(grid, &QAbstractItemView::activated, [&] { ++activated; });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(activated, 1);
}

struct MemoCase {
    const char* name;
    const char* memo;
};

class FormMemo : public ::testing::TestWithParam<std::tuple<FormKind, MemoCase>> {};

// In a memo, Enter is typed as a line break instead of moving on, and the focus stays in the memo.
// Both the plain text editor and the rich text editor are covered.
TEST_P(FormMemo, EnterStartsNewLine)
{
    const auto [kind, c] = GetParam();
    FormKeys f(kind);
    QWidget* memo = f.byName(c.memo);
    memo->setFocus();
    QTest::keyClicks(memo, "linha 1");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "linha 2");
    // The two editors share no base class that offers toPlainText, so the cast that succeeds
    // supplies the text.
    const QString text = qobject_cast<QPlainTextEdit*>(memo)
                             ? qobject_cast<QPlainTextEdit*>(memo)->toPlainText()
                             : qobject_cast<QTextEdit*>(memo)->toPlainText();
    EXPECT_EQ(text, "linha 1\nlinha 2");
    EXPECT_TRUE(memo->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormMemo,
    ::testing::Combine(::testing::Values(FormKind::Single, FormKind::Consult),
                       ::testing::Values(MemoCase{"PlainText", "Memo1"},
                                         MemoCase{"RichText", "Memo2"})),
    [](const auto& info) {
        return std::string(kindName(std::get<0>(info.param))) + "_" +
               std::get<1>(info.param).name;
    });

// ---------------------------------------------------------------------------------------
// Esc and the close button

class FormEsc : public ::testing::TestWithParam<std::tuple<FormKind, const char*>> {};

// Esc closes the form from each of the six controls by the same path as the close button: the
// counter shows that B_Sair was clicked once, and the dialog result is Rejected.
TEST_P(FormEsc, EscClosesWhicheverControlHasFocus)
{
    const auto [kind, name] = GetParam();
    FormKeys f(kind);
    QWidget* control = f.byName(name);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    int clicks = 0;
    // Connected before the key is sent, so the click made on behalf of Esc is counted.
    QObject::connect(f.form->B_Sair, &QToolButton::clicked, [&] { ++clicks; });
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(clicks, 1);  // through Sair1 and a click on B_Sair
    EXPECT_EQ(f.form->result(), QDialog::Rejected);
}

// Two kinds times six controls, with names such as "Single_Memo2".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEsc,
    ::testing::Combine(::testing::Values(FormKind::Single, FormKind::Consult),
                       ::testing::Values("Edit1", "NumEdit1", "Grid1", "Memo1", "Memo2",
                                         "Edit3")),
    [](const auto& info) {
        return std::string(kindName(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
    });

// A range of 1..5 and a typed 9 leave the numeric edit holding a value that inRange rejects when
// the focus leaves. Esc must still close the form.
TEST_P(FormKindTest, EscWithOutOfRangeNumEditStillCloses)
{
    FormKeys f(GetParam());
    f.controls.numEdit1->setMinValue(1);
    f.controls.numEdit1->setMaxValue(5);
    f.controls.numEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.controls.numEdit1, "9");
    QTest::keyClick(f.controls.numEdit1, Qt::Key_Escape);
    EXPECT_FALSE(f.form->isVisible());
}

// The form is hidden so that exec shows it again. exec blocks in its own event loop, so the key is
// sent from a zero-delay timer that runs inside that loop, after the window is made active again.
TEST_P(FormKindTest, EscEndsModalShowWithCancel)
{
    FormKeys f(GetParam());
    f.form->hide();
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(f.form.get());
        f.controls.edit2->setFocus();
        QTest::keyClick(f.controls.edit2, Qt::Key_Escape);
    });
    // Esc ends exec with Rejected and hides the form.
    EXPECT_EQ(f.form->exec(), QDialog::Rejected);
    EXPECT_FALSE(f.form->isVisible());
}

// Clicking B_Sair during exec ends it with Rejected, as Esc does.
TEST_P(FormKindTest, ClickOnSairEndsModalShowWithCancel)
{
    FormKeys f(GetParam());
    f.form->hide();
    QTimer::singleShot(0, [&] { QTest::mouseClick(f.form->B_Sair, Qt::LeftButton); });
    EXPECT_EQ(f.form->exec(), QDialog::Rejected);
}

// The popup menu holds exactly one item, Sair1, with the Esc shortcut. Triggering it directly
// hides the form, which is the path that Esc takes.
TEST_P(FormKindTest, PopupMenuHoldsSairWithEsc)
{
    FormKeys f(GetParam());
    ASSERT_NE(f.form->PopupMenu3, nullptr);
    ASSERT_EQ(f.form->PopupMenu3->actions().size(), 1);
    QAction* item = f.form->PopupMenu3->actions().first();
    EXPECT_EQ(item, f.form->Sair1);
    EXPECT_EQ(item->objectName(), "Sair1");
    EXPECT_EQ(item->text(), "&Sair");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Escape));
    item->trigger();
    EXPECT_FALSE(f.form->isVisible());
}

// Keys other than Enter and Esc are left to the focused control: typing "Ola 123" and then
// Backspace leaves "Ola 12".
TEST_P(FormKindTest, OtherKeysReachTheControls)
{
    FormKeys f(GetParam());
    f.controls.edit1->setFocus();
    QTest::keyClicks(f.controls.edit1, "Ola 123");
    QTest::keyClick(f.controls.edit1, Qt::Key_Backspace);
    EXPECT_EQ(f.controls.edit1->text(), "Ola 12");
    EXPECT_TRUE(f.controls.edit1->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FormKindTest,
                         ::testing::Values(FormKind::Single, FormKind::Consult),
                         [](const auto& info) { return std::string(kindName(info.param)); });

// ---------------------------------------------------------------------------------------
// Tool bar and window of each base form

TEST(GlobalForm, WindowAndToolBarStrip)
{
    // TF_Global_Form5 alone is a fixed 398 x 210 window with a white strip on top. The strip is 37
    // rows high: Panel_TopToolBar takes rows 0–4, ToolBar1 starts at row 5, and the 3-row bevel
    // takes rows 34–36. The client area therefore starts at row 37.
    TF_Global_Form5 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.size(), QSize(398, 210));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // single border: not sizeable
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, 398, 5));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, 398, 30));
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, 398, 3));
    EXPECT_EQ(form.Panel_Separator_1->width(), 1);
    EXPECT_EQ(form.Panel_Separator_1->x(), 0);
    for (QWidget* w : {static_cast<QWidget*>(form.Panel_ToolBar),
                       static_cast<QWidget*>(form.Panel_TopToolBar),
                       static_cast<QWidget*>(form.ToolBar1)}) {
        EXPECT_TRUE(w->autoFillBackground()) << qPrintable(w->objectName());
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white))
            << qPrintable(w->objectName());
    }
    EXPECT_EQ(form.clientArea()->geometry().top(), 37);
    // QRect::bottom is top + height - 1, so 209 is the last row of the 210-row form: the client
    // area reaches the bottom edge.
    EXPECT_EQ(form.clientArea()->geometry().bottom(), 209);
    // The strip is white also in the picture.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(200, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(390, 20)), QColor(Qt::white));
}

struct ButtonCase {
    const char* name;
    const char* caption;
    const char* hint;
    bool visible;
};

class ConsultButtons : public ::testing::TestWithParam<ButtonCase> {};

// Checks each Consult button: caption with its & marker, hint, visibility, 65 x 26 size, bold text
// in colour 0,0,128, text under the icon, auto-raise and a non-null icon. It also checks the
// NoFocus policy, so clicking a button does not take the focus from the current control.
TEST_P(ConsultButtons, CaptionHintAndLook)
{
    const ButtonCase& c = GetParam();
    TF_Consult_Form5 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* b = form.ToolBar1->findChild<QToolButton*>(QString::fromLatin1(c.name));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(b->isVisible(), c.visible);
    EXPECT_EQ(b->size(), QSize(65, 26));
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(b->autoRaise());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

// b_grafico exists but stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ConsultButtons,
    ::testing::Values(ButtonCase{"B_Sair", "&Sair", "Fechar a janela", true},
                      ButtonCase{"B_Localiza", "&Localizar", "Localiza um registro", true},
                      ButtonCase{"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado",
                                 true},
                      ButtonCase{"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                      ButtonCase{"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With 65-pixel buttons and the 8-pixel ToolButton1, the x positions work out as follows: B_Sair
// at 1, ToolButton1 at 66, B_Localiza at 74, b_detalhe at 139 and b_imprime at 204.
TEST(ConsultForm, WindowAndButtonOrder)
{
    TF_Consult_Form5 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "F_Consult_Form5");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_NE(form.minimumSize(), form.maximumSize());  // sizeable
    // Measured in ToolBar1 coordinates, so the result holds whatever widgets lie between a button
    // and the tool bar.
    auto x = [&](QWidget* w) { return w->mapTo(form.ToolBar1, QPoint(0, 0)).x(); };
    EXPECT_EQ(x(form.B_Sair), 1);  // right of the 1-pixel separator
    EXPECT_EQ(form.ToolButton1->width(), 8);
    EXPECT_EQ(x(form.ToolButton1), x(form.B_Sair) + 65);
    EXPECT_EQ(x(form.B_Localiza), x(form.ToolButton1) + 8);
    EXPECT_EQ(x(form.b_detalhe), x(form.B_Localiza) + 65);
    EXPECT_EQ(x(form.b_imprime), x(form.b_detalhe) + 65);
    EXPECT_NE(form.PrintDialog1(), nullptr);
    // Each call returns the same dialog object.
    EXPECT_EQ(form.PrintDialog1(), form.PrintDialog1());
    EXPECT_EQ(form.PrintDialog1()->objectName(), "PrintDialog1");
}

// TF_Single_Form5 is sizeable, with a minimize button but no maximize button, and has one close
// button at x 1; a click on that button hides the form.
TEST(SingleForm, WindowAndCloseButton)
{
    TF_Single_Form5 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_NE(form.minimumSize(), form.maximumSize());  // sizeable
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.B_Sair->text(), "&Sair");
    EXPECT_EQ(form.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(form.B_Sair->mapTo(form.ToolBar1, QPoint(0, 0)).x(), 1);
    EXPECT_EQ(form.B_Sair->size(), QSize(65, 26));
    EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::black));
    QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// A click on B_Localiza takes the focus from Edit2 and leaves no widget focused, in either the
// application or the form, while the form stays open.
TEST(ConsultForm, LocalizarTakesFocusFromEveryControl)
{
    FormKeys f(FormKind::Consult);
    auto* form = static_cast<TF_Consult_Form5*>(f.form.get());
    f.controls.edit2->setFocus();
    ASSERT_TRUE(f.controls.edit2->hasFocus());
    QTest::mouseClick(form->B_Localiza, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(form->focusWidget(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

// ---------------------------------------------------------------------------------------
// Creation, show and destruction hooks of descendants

namespace {

// The public constructor delegates to the protected one with DeferCreate, so the base does not run
// FormCreate. The public constructor then calls FormCreate itself once RecordingForm is fully
// built, when virtual calls reach the overrides.
class RecordingForm : public TF_Single_Form5 {
public:
    explicit RecordingForm(QStringList* log) : RecordingForm(log, DeferCreate{}) { FormCreate(); }
    // Once the base destructor runs, virtual calls no longer reach RecordingForm's overrides.
    // destroyForm is therefore called here, so that the FormDestroy override still runs and logs.
    ~RecordingForm() override { destroyForm(); }

    QString builtInConstructor;

protected:
    RecordingForm(QStringList* log, DeferCreate)
        : TF_Single_Form5(nullptr, DeferCreate{}), m_log(log)
    {
        // Set in the constructor body; "create:ready" in the log proves that FormCreate ran after
        // this body had finished.
        builtInConstructor = QStringLiteral("ready");
    }
    void FormCreate() override
    {
        TF_Single_Form5::FormCreate();
        m_log->append("create:" + builtInConstructor);
    }
    void FormShow() override
    {
        TF_Single_Form5::FormShow();
        m_log->append("show");
    }
    void FormDestroy() override
    {
        TF_Single_Form5::FormDestroy();
        m_log->append("destroy");
    }
    // The key comes by reference, so whatever it holds on return is what the control receives. A
    // throw from here must keep the key from the control.
    void FormKeyPress(QChar& key) override
    {
        TF_Single_Form5::FormKeyPress(key);
        if (key == QLatin1Char('x'))
            key = QLatin1Char('y');  // descendants may change what the control receives
        if (key == QLatin1Char('!'))
            throw std::runtime_error("falha no tratamento de tecla");
    }

private:
    QStringList* m_log;
};

}  // namespace

// FormCreate runs once after construction, FormShow runs on every show, and FormDestroy runs once
// when the form leaves scope.
TEST(SingleFormHooks, CreateOnceAfterConstructionShowEachTimeDestroyOnce)
{
    QStringList log;
    {
        RecordingForm form(&log);
        EXPECT_EQ(log, QStringList{"create:ready"});
        form.show();
        form.hide();
        form.show();
        EXPECT_EQ(log, (QStringList{"create:ready", "show", "show"}));
    }
    EXPECT_EQ(log, (QStringList{"create:ready", "show", "show", "destroy"}));
}

// Of "axb!c", the edit receives "a", then "y" for "x", then "b" and "c". The throw for '!' goes to
// the exception handler, and the key after it is typed normally.
TEST(SingleFormHooks, KeyPressHandlerSeesKeysFirstAndMayChangeThem)
{
    QStringList log;
    RecordingForm form(&log);
    auto* layout = new QVBoxLayout(form.clientArea());
    auto* edit = new QLineEdit(form.clientArea());
    layout->addWidget(edit);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    std::exception_ptr reported;
    vui::setExceptionHandler([&](std::exception_ptr e) { reported = e; });
    QTest::keyClicks(edit, "axb!c");
    // Cleared so that later tests do not report into a lambda whose captured variables no longer
    // exist.
    vui::setExceptionHandler({});
    // 'x' became 'y'; the failing handler kept '!' from the edit and went to the handler.
    EXPECT_EQ(edit->text(), "aybc");
    EXPECT_TRUE(reported);
}
