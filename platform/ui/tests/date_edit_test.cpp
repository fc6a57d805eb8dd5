/*
 * Checks DateEdit, a masked dd/MM/yyyy date field. A typed date is readable while typing and is
 * committed on leaving the field or on Enter. Impossible or incomplete text is rejected and the
 * previous date restored. F4, Alt+Down or the drop-down button open a calendar, and Enter there
 * sets the date. Two parameterised suites call the static helpers directly: conversion to and from
 * engine day numbers, and parse(), which reports blank text separately from text that is not a
 * date.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "test_support.h"
#include "date_edit.h"
#include "event_dispatch.h"
#include <stdexcept>

using namespace vui;

namespace {

// A window with the date edit and a second field to move the focus to, as on a form.
class DateEditTest : public ::testing::Test {
protected:
    // The second field gives Tab somewhere to go, since leaving the edit is what commits or
    // rejects the typed text; the window must be active for focus and keys to work.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new DateEdit;
        edit->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
    // Types as a user does: from the first position, over the mask.
    void type(const QString& keys)
    {
        edit->setFocus();
        // Home puts the cursor on the first mask position, so the digits fill day, month and year
        // and the slashes are skipped.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, keys);
    }
    void leave() { QTest::keyClick(edit, Qt::Key_Tab); }

    QWidget window;
    DateEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST_F(DateEditTest, StartsEmpty)
{
    EXPECT_FALSE(edit->date().has_value());
    EXPECT_TRUE(edit->isEmpty());
    EXPECT_FALSE(edit->engineDays().has_value());
}

TEST_F(DateEditTest, TypedValidDateIsTakenWhenLeavingTheField)
{
    QSignalSpy changed(edit, &DateEdit::dateChanged);
    type(QStringLiteral("15032025"));
    EXPECT_EQ(edit->date(), QDate(2025, 3, 15));  // readable before leaving already
    leave();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->date(), QDate(2025, 3, 15));
    // After the commit the text is shown with the mask's slashes, and dateChanged fires once with
    // the new date.
    EXPECT_EQ(edit->text(), QStringLiteral("15/03/2025"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2025, 3, 15));
}

TEST_F(DateEditTest, ImpossibleDateBeepsAndKeepsTheOldValue)
{
    edit->setDate(QDate(2025, 1, 10));
    QSignalSpy changed(edit, &DateEdit::dateChanged);
    QSignalSpy rejected(edit, &DateEdit::inputRejected);
    // 31 February 2025 cannot exist, so no date results from this text.
    type(QStringLiteral("31022025"));
    EXPECT_EQ(edit->date(), QDate(2025, 1, 10));  // never the impossible one
    leave();
    ASSERT_EQ(rejected.count(), 1);
    // inputRejected carries the rejected text. The field then goes back to the old date, and no
    // dateChanged is emitted.
    EXPECT_EQ(rejected.at(0).at(0).toString(), QStringLiteral("31/02/2025"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edit->date(), QDate(2025, 1, 10));
    EXPECT_EQ(edit->text(), QStringLiteral("10/01/2025"));
}

TEST_F(DateEditTest, IncompleteDateIsRejectedToo)
{
    QSignalSpy rejected(edit, &DateEdit::inputRejected);
    // Only day and month are typed: the year positions stay blank, which is neither a full date
    // nor an empty field.
    type(QStringLiteral("1503"));
    leave();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(edit->date().has_value());
}

TEST_F(DateEditTest, ErasingTheTextEmptiesTheDate)
{
    edit->setDate(QDate(2024, 2, 29));
    QSignalSpy changed(edit, &DateEdit::dateChanged);
    edit->setFocus();
    // Select-all and Delete clear every digit, leaving only the mask. That blank text means no
    // date, and the change is signalled with an invalid QDate.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    leave();
    EXPECT_FALSE(edit->date().has_value());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toDate().isValid());
}

TEST_F(DateEditTest, EnterTakesTheDateAndStillReachesTheForm)
{
    QSignalSpy changed(edit, &DateEdit::dateChanged);
    type(QStringLiteral("29022024"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent directly rather than through QTest so the event object can be inspected afterwards. The
    // edit commits 29/02/2024 (a leap year) but leaves the event unaccepted.
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(enter.isAccepted());  // the form's Enter rule moves the focus on
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit->date(), QDate(2024, 2, 29));
}

TEST_F(DateEditTest, F4OpensTheCalendarAndEnterChoosesItsDate)
{
    edit->setDate(QDate(2025, 6, 10));
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->calendarVisible());
    QCalendarWidget* cal = edit->calendar();
    EXPECT_EQ(cal->selectedDate(), QDate(2025, 6, 10));
    // The calendar takes focus when it opens, so keys are sent to the focused widget inside it.
    QWidget* grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);  // one day later
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(edit->calendarVisible());
    EXPECT_EQ(edit->date(), QDate(2025, 6, 11));
    EXPECT_EQ(edit->text(), QStringLiteral("11/06/2025"));
}

// A handler bound to the edit's change without the guard: its failure reaches the exception
// handler, not the calendar's key handling or Qt's event loop.
TEST_F(DateEditTest, AFailingChangeHandlerNeverCrossesTheCalendar)
{
    QStringList handled;
    setExceptionHandler([&](std::exception_ptr e) { handled.append(exceptionText(e)); });
    QObject ctx;
    QObject::connect(edit, &DateEdit::dateChanged, &ctx,
                     [](const QDate&) { throw std::runtime_error("change failed"); });
    // Signals are blocked while the start date is set, so the throwing handler runs only for the
    // calendar's choice.
    edit->blockSignals(true);
    edit->setDate(QDate(2025, 6, 10));
    edit->blockSignals(false);
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->calendarVisible());
    QWidget* grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);
    // Return in the calendar sets the date and emits dateChanged. The throw must be caught before
    // it leaves the key handling, and the popup still closes on the new date.
    EXPECT_NO_THROW(QTest::keyClick(grid, Qt::Key_Return));
    setExceptionHandler({});
    EXPECT_EQ(handled, QStringList{QStringLiteral("change failed")});
    EXPECT_FALSE(edit->calendarVisible());
    EXPECT_EQ(edit->date(), QDate(2025, 6, 11));
}

TEST_F(DateEditTest, AltDownOpensAndEscapeClosesWithoutChange)
{
    edit->setDate(QDate(2025, 6, 10));
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(edit->calendarVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(edit->calendarVisible());
    EXPECT_EQ(edit->date(), QDate(2025, 6, 10));
}

TEST_F(DateEditTest, DropDownButtonOpensTheCalendar)
{
    // Takes the first QToolButton found among the edit's children; hideCalendar closes the popup
    // again before teardown.
    QToolButton* button = edit->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(edit->calendarVisible());
    edit->hideCalendar();
}

namespace {

struct DaysCase {
    const char* name;
    QDate date;
    double days;
    friend void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.name; }
};

class EngineDays : public ::testing::TestWithParam<DaysCase> {};

TEST_P(EngineDays, ConvertBothWays)
{
    const DaysCase& c = GetParam();
    // Day 0 is 30/12/1899, so 1/1/1900 is day 2 and 1/1/2000 is day 36526.
    EXPECT_EQ(DateEdit::toEngineDays(c.date), c.days);
    EXPECT_EQ(DateEdit::fromEngineDays(c.days), c.date);
    DateEdit edit;
    // Adding 0.75 checks that the fraction is floored, not truncated. For BeforeEpoch, -1 + 0.75 =
    // -0.25 must still give 29/12/1899, where truncation toward zero would give day 0.
    edit.setEngineDays(c.days + 0.75);  // the time of day is dropped
    EXPECT_EQ(edit.date(), c.date);
    EXPECT_EQ(edit.engineDays(), c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, EngineDays,
    ::testing::Values(DaysCase{"Epoch", QDate(1899, 12, 30), 0},
                      DaysCase{"FirstOf1900", QDate(1900, 1, 1), 2},
                      DaysCase{"Y2K", QDate(2000, 1, 1), 36526},
                      DaysCase{"LeapDay2024", QDate(2024, 2, 29), 45351},
                      DaysCase{"BeforeEpoch", QDate(1899, 12, 29), -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    QDate expected;  // null: not a date
    bool blank;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseDate : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDate, Table)
{
    const ParseCase& c = GetParam();
    bool blank = false;
    const auto d = DateEdit::parse(QString::fromLatin1(c.text), &blank);
    EXPECT_EQ(blank, c.blank);
    // A null expected date means parse must return no value at all.
    if (c.expected.isValid())
        EXPECT_EQ(d, c.expected);
    else
        EXPECT_FALSE(d.has_value());
}

// blank is true only for text with no digits, whether it holds mask underscores or bare slashes.
// Every other failure returns no date with blank false: an impossible day, month 13, a two-digit
// year, 29/02 in a non-leap year, letters, or digits without slashes.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDate,
    ::testing::Values(ParseCase{"Full", "05/11/2023", QDate(2023, 11, 5), false},
                      ParseCase{"MaskBlanks", "__/__/____", QDate(), true},
                      ParseCase{"MaskText", "//", QDate(), true},
                      ParseCase{"Feb31", "31/02/2025", QDate(), false},
                      ParseCase{"Month13", "01/13/2025", QDate(), false},
                      ParseCase{"ShortYear", "01/02/25__", QDate(), false},
                      ParseCase{"NotLeap", "29/02/2023", QDate(), false},
                      ParseCase{"Letters", "ab/cd/efgh", QDate(), false},
                      ParseCase{"NoSeparators", "01022025", QDate(), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
