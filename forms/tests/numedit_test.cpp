// The numeric edit driven as a user drives it: focus by Tab or click, typed keys, the
// clipboard, focus leaving to another field; checked on value(), text(), the caret and what
// the control paints once it has lost the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "db/variant.h"
#include "numedit.h"

namespace {

// Counts refusals instead of sounding them, so each test can assert exactly how many times the
// edit refused a key, a paste or a range; tests zero beeps before the input they check.
class CountingNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    int beeps = 0;

protected:
    // Each call the edit makes to signal a refusal adds one here and makes no sound.
    void beep() override { ++beeps; }
};

// A window with the numeric edit between two plain edits.
class NumEditWindow {
public:
    // Shows the window and waits until it is active, then parks the focus on `before` so that
    // enter() reaches the edit by Tab as a user would. A narrow editWidth such as 60 makes the
    // visible-width limit easy to reach. EXPECT_TRUE records a failure but lets construction go
    // on.
    explicit NumEditWindow(int editWidth = 220)
    {
        // The layout is parented to window, so the three fields sit in the order before, edit,
        // after, and Tab moves through them in that order.
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName("before");
        edit = new CountingNumEdit(&window);
        edit->setObjectName("NumEdit1");
        edit->setFixedWidth(editWidth);
        after = new QLineEdit(&window);
        after->setObjectName("after");
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.resize(300, 120);
        window.show();
        // Keyboard focus belongs to the active window, so the window is activated before any Tab
        // or key click is sent.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
    }

    // Tab from the field before: the edit gets the focus as a user moves into it.
    void enter()
    {
        // Focus is reset to before each time, so enter() also works after leave() has moved the
        // focus to after, as the re-entry tests need.
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        // Inside a void helper ASSERT_TRUE only returns from enter(); the calling test goes on
        // after a failure.
        ASSERT_TRUE(edit->hasFocus());
    }
    // Tab on to the next field.
    void leave() { QTest::keyClick(edit, Qt::Key_Tab); }

    // Types keys into the edit; '\b' is Backspace.
    void type(const std::string& keys)
    {
        // One key click per character, so letters, signs and separators reach the edit's key
        // filter as typed keys rather than as set text.
        for (char c : keys) {
            if (c == '\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClick(edit, c);
        }
    }
    // Home and then pos presses of Right, so the edit sees real navigation keys; Home also drops
    // the selection left by entry. For example, caretAt(4) on "12,34" puts the caret between 3 and
    // 4.
    void caretAt(int pos)
    {
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < pos; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
    }

    // Owns the three child widgets; the raw pointers below die with it.
    QWidget window;
    QLineEdit* before;
    CountingNumEdit* edit;
    QLineEdit* after;
};

// Scoped guard over the shared vdb::formatSettings(): the constructor sets both separators and the
// destructor puts back the whole saved struct, so separators chosen by one test never reach the
// next.
class SeparatorScope {
public:
    // m_saved is copied in the initialiser list, before the body overwrites the two fields.
    SeparatorScope(char decimal, char thousand) : m_saved(vdb::formatSettings())
    {
        vdb::formatSettings().decimalSeparator = decimal;
        vdb::formatSettings().thousandSeparator = thousand;
    }
    ~SeparatorScope() { vdb::formatSettings() = m_saved; }

private:
    vdb::FormatSettings m_saved;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Defaults

TEST(NumEditDefaults, PropertiesStartAsDesigned)
{
    // Comma as the decimal separator and point for thousands; the expected "0,00" depends on this.
    SeparatorScope sep(',', '.');
    TNumEdit edit;
    EXPECT_EQ(edit.alignment(), Qt::AlignRight);
    EXPECT_EQ(edit.decimals(), 2);
    // Both bounds at 0 means no range is enforced, as NoRangeAcceptsAnything confirms below.
    EXPECT_EQ(edit.maxValue(), 0);
    EXPECT_EQ(edit.minValue(), 0);
    EXPECT_TRUE(edit.showSeparator());
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.text(), "0,00");
    // Read by name through the meta-object system, which checks the registered property names as
    // well as the getters.
    EXPECT_EQ(edit.property("Decimals").toInt(), 2);
    EXPECT_TRUE(edit.property("ShowSeparator").toBool());
}

// ---------------------------------------------------------------------------------------
// Parsing the text

struct ParseCase {
    const char* name;
    const char* text;
    double value;
};

// 400 nines is far more digits than the largest double has in its integer part, so parsing must
// saturate. The string has namespace scope, so the pointer below stays valid while the parameter
// table uses it.
const std::string kNines(400, '9');
// Valid because kNines is defined earlier in this translation unit and is therefore initialised
// first.
const char* const kFourHundredNines = kNines.c_str();

class NumEditParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumEditParse, ReadsValueFromText)
{
    SeparatorScope sep(',', '.');
    TNumEdit edit;
    // setText bypasses the key filter, so the parser sees raw strings with letters, spaces and
    // stray signs.
    edit.setText(QString::fromUtf8(GetParam().text));
    EXPECT_DOUBLE_EQ(edit.value(), GetParam().value);
}

// The cases pin down the parser: digits are collected, the first decimal separator is taken, and
// thousand separators and other characters are skipped. A minus counts only as the very first
// character. Trace of "1,2,3": the first comma splits 1 from 2, the second comma is skipped, so
// the value is 1.23. " -5" reads 5 because the minus is not first.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditParse,
    ::testing::Values(
        ParseCase{"ThousandsSkipped", "1.234,56", 1234.56},
        ParseCase{"MinusZeroIsZero", "-0", 0},
        ParseCase{"LeadingMinusNegates", "-5", -5},
        ParseCase{"MinusNotFirstIgnored", "12-3", 123},
        ParseCase{"SpaceBeforeMinusIgnoresIt", " -5", 5},
        ParseCase{"LettersOnlyReadZero", "abc", 0},
        ParseCase{"EmptyReadsZero", "", 0},
        ParseCase{"LeadingSeparator", ",5", 0.5},
        ParseCase{"TrailingSeparator", "7,", 7},
        ParseCase{"SecondSeparatorSkipped", "1,2,3", 1.23},
        ParseCase{"CurrencyText", "R$ 1.500,00", 1500},
        ParseCase{"NonAsciiDigitsSkipped", "1\u0663" "2", 12},  // Arabic-Indic three
        // More digits than a double holds: the largest double, never a failure.
        ParseCase{"HugeNumberSaturates", kFourHundredNines, 1.7976931348623157e308}),
    [](const auto& info) { return std::string(info.param.name); });

// Swapping the settings swaps the roles: the point becomes the decimal separator and the comma is
// skipped as a thousand separator.
TEST(NumEditParse, PointIsSeparatorWhenSettingsSaySo)
{
    SeparatorScope sep('.', ',');
    TNumEdit edit;
    edit.setText("1,234.5");
    EXPECT_DOUBLE_EQ(edit.value(), 1234.5);
    // setValue formats with the default two decimals, so 2.5 becomes "2.50".
    edit.setValue(2.5);
    EXPECT_EQ(edit.text(), "2.50");
}

// ---------------------------------------------------------------------------------------
// Typed keys

struct KeyCase {
    const char* name;
    int decimals;
    const char* setup;   // typed after the focus entered (whole text selected)
    int caret;           // -1: leave the caret where typing left it (at the end)
    const char* keys;    // typed then; '\b' is Backspace
    const char* text;    // expected text
    int cursor;          // expected caret position; -1: not checked
    int beeps;           // beeps while typing `keys`
};

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

// Order of steps: set decimals, Tab in (which selects all), type setup to replace the selection,
// move the caret, zero beeps, then type keys. Only keys count toward c.beeps.
TEST_P(NumEditKeys, FiltersTypedKeys)
{
    SeparatorScope sep(',', '.');
    const KeyCase& c = GetParam();
    NumEditWindow w;
    // Set before enter(), so the text rewritten on entry already uses this count.
    w.edit->setDecimals(c.decimals);
    w.enter();
    w.type(c.setup);
    if (c.caret >= 0)
        w.caretAt(c.caret);
    // Setup typing may itself be refused; zeroing here keeps those beeps out of the count.
    w.edit->beeps = 0;
    w.type(c.keys);
    EXPECT_EQ(w.edit->text().toStdString(), c.text);
    if (c.cursor >= 0) {
        EXPECT_EQ(w.edit->cursorPosition(), c.cursor);
    }
    EXPECT_EQ(w.edit->beeps, c.beeps);
}

// Trace of SeparatorCutsExtraDigits: in "12345" with the caret at 2, the comma splits off "345",
// which is cut to two decimals, giving "12,34" with the caret just after the comma. In
// DigitBeforeMinusBeeps, setup "150-" toggles the sign to "-150", and caret 0 puts the 7 in front
// of the minus, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditKeys,
    ::testing::Values(
        // No decimals: neither separator character is accepted.
        KeyCase{"NoDecimalsCommaBeeps", 0, "12", -1, ",", "12", 2, 1},
        KeyCase{"NoDecimalsPointBeeps", 0, "12", -1, ".", "12", 2, 1},
        // Decimals full, caret at the end: the digit is refused.
        KeyCase{"DecimalsFullAtEndBeeps", 2, "12,34", -1, "5", "12,34", 5, 1},
        // Caret between 3 and 4: the digit goes in, the last decimal falls off.
        KeyCase{"DecimalsFullInsideDropsLast", 2, "12,34", 4, "5", "12,35", 5, 0},
        KeyCase{"DigitBeforeSeparatorNotLimited", 2, "12,34", 1, "9", "192,34", 2, 0},
        // Backspace removes one character only, wherever the caret is.
        KeyCase{"BackspaceAtEndOfFullDecimals", 2, "12,34", -1, "\b", "12,3", 4, 0},
        KeyCase{"BackspaceInsideFullDecimals", 2, "12,34", 4, "\b", "12,4", 3, 0},
        // Sign toggle wherever the caret is; the caret stays before the same digit.
        KeyCase{"MinusAtStart", 2, "150", 0, "-", "-150", 1, 0},
        KeyCase{"MinusInside", 2, "150", 1, "-", "-150", 2, 0},
        KeyCase{"MinusAtEnd", 2, "150", -1, "-", "-150", 4, 0},
        KeyCase{"MinusTwiceRestores", 2, "150", 2, "--", "150", 2, 0},
        KeyCase{"MinusOnZeroChangesNothing", 2, "0", -1, "-", "0", 1, 0},
        // Nothing can be typed in front of the minus sign.
        KeyCase{"DigitBeforeMinusBeeps", 2, "150-", 0, "7", "-150", 0, 1},
        KeyCase{"MinusFromNegativeAtStart", 2, "150-", 0, "-", "150", 0, 0},
        // Both separator keys type the application's separator.
        KeyCase{"PointTypesComma", 2, "12", -1, ".5", "12,5", 4, 0},
        // A second separator only moves the caret behind the first.
        KeyCase{"SecondSeparatorMovesCaret", 2, "12,3", 1, ",", "12,3", 3, 0},
        KeyCase{"SecondSeparatorThenDigit", 2, "12,3", 0, ",4", "12,43", 4, 0},
        // A separator typed far from the end keeps at most `decimals` digits after it.
        KeyCase{"SeparatorCutsExtraDigits", 2, "12345", 2, ",", "12,34", 3, 0},
        KeyCase{"SeparatorNearEndCutsNothing", 2, "12345", 3, ",", "123,45", 4, 0},
        KeyCase{"ThreeDecimalsCut", 3, "1234567", 1, ",", "1,234", 2, 0},
        // Keys outside the filter beep and are dropped.
        KeyCase{"LetterBeeps", 2, "12", -1, "a", "12", 2, 1},
        KeyCase{"SpaceBeeps", 2, "12", -1, " ", "12", 2, 1},
        KeyCase{"PlusBeeps", 2, "12", -1, "+", "12", 2, 1},
        // The selected text on entry is replaced by what is typed.
        KeyCase{"TypingReplacesSelection", 2, "", -1, "7", "7", 1, 0},
        KeyCase{"MinusReplacesWholeSelection", 2, "", -1, "-5", "-5", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// On entry "0,00" is fully selected, so the first '-' replaces the whole selection instead of
// toggling the sign, and the negative number is typed from scratch.
TEST(NumEditKeysBehaviour, MinusReplacingTextStartsNegativeNumber)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    w.type("-12,5");
    EXPECT_EQ(w.edit->text(), "-12,5");
    EXPECT_DOUBLE_EQ(w.edit->value(), -12.5);
    EXPECT_EQ(w.edit->beeps, 0);
}

// The hook gets the key by reference before the filter does: 'x' would otherwise beep but becomes
// an accepted '9', and a null QChar is dropped without a beep.
TEST(NumEditKeysBehaviour, OnKeyPressRunsFirstAndCanDropOrChangeKeys)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.edit->OnKeyPress = [](TNumEdit&, QChar& key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('9');   // mapped before the filter sees it
        else if (key == QLatin1Char('3'))
            key = QChar();            // dropped without a beep
    };
    w.enter();
    w.type("1x3");
    EXPECT_EQ(w.edit->text(), "19");
    EXPECT_EQ(w.edit->beeps, 0);
}

// Delete at caret 2 removes the comma of "12,34" and leaves "1234" without a beep, so Delete
// bypasses the filter that refuses keys.
TEST(NumEditKeysBehaviour, DeleteAndArrowsAreNotFiltered)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    w.type("12,34");
    w.caretAt(2);
    QTest::keyClick(w.edit, Qt::Key_Delete);
    EXPECT_EQ(w.edit->text(), "1234");
    EXPECT_EQ(w.edit->beeps, 0);
}

// At 60 pixels, 40 nines do not fit; the edit stops taking digits and beeps. The bounds are loose
// because where the limit falls depends on font metrics.
TEST(NumEditKeysBehaviour, TextDoesNotGrowBeyondVisibleWidth)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w(60);
    w.enter();
    w.type(std::string(40, '9'));
    const QString shown = w.edit->text();
    EXPECT_LT(shown.size(), 40);
    EXPECT_GT(shown.size(), 0);
    EXPECT_GT(w.edit->beeps, 0);
    // Deleting and retyping inside the limit still works.
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QTest::keyClick(w.edit, '1');
    EXPECT_EQ(w.edit->text(), shown.left(shown.size() - 1) + "1");
}

// ---------------------------------------------------------------------------------------
// Clipboard

struct PasteCase {
    const char* name;
    const char* clipboard;
    const char* setup;   // typed before the paste; the paste replaces the selection when empty
    double value;
    const char* shown;   // painted after the focus left
};

class NumEditPaste : public ::testing::TestWithParam<PasteCase> {};

// The value is read while focused. Then the focus leaves, and formattedText() is checked, which is
// what the edit paints when unfocused.
TEST_P(NumEditPaste, CtrlVPastesAndValueReadsTheNumber)
{
    SeparatorScope sep(',', '.');
    const PasteCase& c = GetParam();
    NumEditWindow w;
    w.enter();
    w.type(c.setup);
    // The system clipboard is shared; each test overwrites it before pasting.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w.edit->value(), c.value);
    w.leave();
    EXPECT_TRUE(w.after->hasFocus());
    EXPECT_EQ(w.edit->formattedText().toStdString(), c.shown);
}

// Trace of AppendedToTyped: "12" replaces the selection, the caret is at the end, and pasting "34"
// gives "1234", shown as "1.234,00". In SecondLineDropped only the text before the newline
// arrives, so the value is 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditPaste,
    ::testing::Values(PasteCase{"CurrencyText", "R$ 1.500,00", "", 1500, "1.500,00"},
                      PasteCase{"NegativeText", "-2.000,5", "", -2000.5, "-2.000,50"},
                      PasteCase{"AppendedToTyped", "34", "12", 1234, "1.234,00"},
                      PasteCase{"SecondLineDropped", "7\n8", "", 7, "7,00"},
                      PasteCase{"LettersOnlyReadZero", "abc", "", 0, "0,00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paste keeps its characters as they are: text() holds the letters and spaces while value()
// still parses 1500. Only typed keys are filtered one by one.
TEST(NumEditPasteBehaviour, ShiftInsertPastesToo)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    QGuiApplication::clipboard()->setText("R$ 1.500,00");
    QTest::keyClick(w.edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.edit->text(), "R$ 1.500,00");
    EXPECT_DOUBLE_EQ(w.edit->value(), 1500);
}

// Sixty eights into a 60-pixel edit: only a prefix that fits is inserted, as startsWith checks.
// The whole paste gives exactly one beep, not one per dropped character.
TEST(NumEditPasteBehaviour, PasteTakesOnlyWhatFitsAndBeeps)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w(60);
    w.enter();
    const QString longText(60, QLatin1Char('8'));
    QGuiApplication::clipboard()->setText(longText);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_GT(w.edit->text().size(), 0);
    EXPECT_LT(w.edit->text().size(), longText.size());
    EXPECT_TRUE(longText.startsWith(w.edit->text()));
    EXPECT_EQ(w.edit->beeps, 1);
}

// "5-" becomes "-5" because the minus toggles the sign. With the caret at 0, the paste would land
// in front of the minus and is refused, just as a typed key is there.
TEST(NumEditPasteBehaviour, PasteInFrontOfMinusIsRefused)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    w.type("5-");
    w.caretAt(0);
    w.edit->beeps = 0;
    QGuiApplication::clipboard()->setText("9");
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), "-5");
    EXPECT_EQ(w.edit->beeps, 1);
}

// The clipboard is preset to "none", so equality proves that Ctrl+C wrote it. Ctrl+X empties the
// field without a beep, so copy and cut bypass the filter.
TEST(NumEditPasteBehaviour, CtrlCCopiesSelection)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    w.type("42");
    QTest::keyClick(w.edit, Qt::Key_Home);
    // Home then Shift+End selects the whole text "42".
    QTest::keyClick(w.edit, Qt::Key_End, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText("none");
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42");
    QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), "");
    EXPECT_EQ(w.edit->beeps, 0);
}

// ---------------------------------------------------------------------------------------
// Focus entering, mouse, properties written while focused

TEST(NumEditFocus, EnteringRewritesPlainTextAndSelectsAll)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    int entered = 0;
    // Counts entered; one emission is expected for each time the focus comes in.
    QObject::connect(w.edit, &TNumEdit::entered, [&] { ++entered; });
    w.enter();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(w.edit->selectedText(), "0,00");
    w.type("1,5");
    w.leave();
    // Leaving does not rewrite text(); only the unfocused painting uses the formatted form.
    EXPECT_EQ(w.edit->text(), "1,5");  // not rewritten while unfocused
    EXPECT_EQ(w.edit->formattedText(), "1,50");
    w.enter();
    EXPECT_EQ(entered, 2);
    // Re-entry rewrites the text from the value with the current decimals ("1,5" to "1,50") and
    // selects all of it.
    EXPECT_EQ(w.edit->text(), "1,50");
    EXPECT_EQ(w.edit->selectedText(), "1,50");
}

TEST(NumEditFocus, ClickThatBringsFocusSelectsAllSecondClickPlacesCaret)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.edit->setValue(1234);
    // The vertical middle is reused for both clicks, so only the horizontal position and the
    // timing differ.
    const int middle = w.edit->height() / 2;
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() / 2, middle));
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "1234,00");
    // Later than a double click would be.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 4, middle),
                      QApplication::doubleClickInterval() + 50);
    // The delay is past the double-click interval, so this second click is not read as a double
    // click; placing the caret clears the selection.
    EXPECT_FALSE(w.edit->hasSelectedText());
}

TEST(NumEditFocus, WritingValueAndDecimalsWhileFocusedSelectsAll)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.enter();
    w.type("1,5");
    // While focused, changing decimals reformats from the value 1.5 to "1,500" and selects all
    // again; setValue below does the same.
    w.edit->setDecimals(3);
    EXPECT_EQ(w.edit->text(), "1,500");
    EXPECT_EQ(w.edit->selectedText(), "1,500");
    w.edit->setValue(-7.25);
    EXPECT_EQ(w.edit->text(), "-7,250");
    EXPECT_EQ(w.edit->selectedText(), "-7,250");
    w.edit->setDecimals(0);
    EXPECT_EQ(w.edit->text(), "-7");
    // Changing the alignment keeps the selection and leaves the text as it was.
    w.edit->setAlignment(Qt::AlignHCenter);
    EXPECT_EQ(w.edit->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(w.edit->selectedText(), "-7");
}

// ---------------------------------------------------------------------------------------
// Range check when the focus leaves

struct RangeCase {
    const char* name;
    double minValue;
    double maxValue;
    const char* typed;
    bool accepted;
};

class NumEditRange : public ::testing::TestWithParam<RangeCase> {};

// Each case runs twice, once leaving by Tab and once by a mouse click on after; SCOPED_TRACE
// labels failures with the way the focus left.
TEST_P(NumEditRange, LeavingChecksTheRange)
{
    SeparatorScope sep(',', '.');
    const RangeCase& c = GetParam();
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "focus taken by a click" : "focus left with Tab");
        // A fresh window in each pass, so beeps, exited and the focus start clean.
        NumEditWindow w;
        w.edit->setMinValue(c.minValue);
        w.edit->setMaxValue(c.maxValue);
        int exited = 0;
        // exited fires only when leaving is accepted; a refusal must leave it at 0.
        QObject::connect(w.edit, &TNumEdit::exited, [&] { ++exited; });
        w.enter();
        w.type(c.typed);
        if (byMouse)
            QTest::mouseClick(w.after, Qt::LeftButton);
        else
            w.leave();
        if (c.accepted) {
            EXPECT_TRUE(w.after->hasFocus());
            EXPECT_EQ(exited, 1);
            EXPECT_EQ(w.edit->beeps, 0);
        } else {
            // A refusal keeps the focus in the edit, beeps once and selects the whole text, so the
            // next key replaces it.
            EXPECT_TRUE(w.edit->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), w.edit);
            EXPECT_EQ(exited, 0);
            EXPECT_EQ(w.edit->beeps, 1);
            EXPECT_EQ(w.edit->selectedText(), w.edit->text());
            EXPECT_FALSE(w.edit->text().isEmpty());
            // Retyping a value inside the range lets the user go on.
            w.type("5");
            w.leave();
            EXPECT_TRUE(w.after->hasFocus());
            EXPECT_EQ(exited, 1);
        }
    }
}

// Trace of NoRangeAcceptsNegative: "7-" types 7, the minus toggles it to -7, and with both bounds
// 0 it is accepted. In OnlyMaxSetZeroIsMin, once max is non-zero the 0 min is enforced, so -3 is
// refused. JustAboveMax shows that the bounds are inclusive with no slack: 10,01 > 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditRange,
    ::testing::Values(RangeCase{"AboveMax", 1, 10, "11", false},
                      RangeCase{"BelowMin", 1, 10, "0", false},
                      RangeCase{"JustAboveMax", 1, 10, "10,01", false},
                      RangeCase{"Inside", 1, 10, "5", true},
                      RangeCase{"LowerBoundInclusive", 1, 10, "1", true},
                      RangeCase{"UpperBoundInclusive", 1, 10, "10", true},
                      RangeCase{"NoRangeAcceptsAnything", 0, 0, "99999999", true},
                      RangeCase{"NoRangeAcceptsNegative", 0, 0, "7-", true},
                      RangeCase{"OnlyMaxSetZeroIsMin", 0, 10, "3-", false},
                      RangeCase{"NegativeRange", -5, -1, "3-", true}),
    [](const auto& info) { return std::string(info.param.name); });

// With OnOutOfRange set, the hook and the outOfRange signal each fire once and no beep sounds. The
// focus stays, and the text is rewritten as "11,00" and selected.
TEST(NumEditRangeBehaviour, OnOutOfRangeReplacesTheBeep)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    int raised = 0;
    int signalled = 0;
    // The hook receives the edit by reference; the check ties it to this field.
    w.edit->OnOutOfRange = [&](TNumEdit& sender) {
        EXPECT_EQ(&sender, w.edit);
        ++raised;
    };
    QObject::connect(w.edit, &TNumEdit::outOfRange, [&](TNumEdit* s) {
        EXPECT_EQ(s, w.edit);
        ++signalled;
    });
    w.enter();
    w.type("11");
    w.leave();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(w.edit->beeps, 0);
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "11,00");
}

// A connected outOfRange signal alone is enough to suppress the beep.
TEST(NumEditRangeBehaviour, ConnectedSignalAloneAlsoReplacesTheBeep)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    int signalled = 0;
    QObject::connect(w.edit, &TNumEdit::outOfRange, [&](TNumEdit*) { ++signalled; });
    w.enter();
    w.type("0");
    w.leave();
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(w.edit->beeps, 0);
    EXPECT_TRUE(w.edit->hasFocus());
}

TEST(NumEditRangeBehaviour, NeighbourNumEditIsNotDisturbedByTheRefusal)
{
    // The neighbour is itself out of range: only the field being left is checked.
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    // The neighbour is added below after and put directly after the edit in Tab order. Its value 0
    // lies outside 5..6, but it never receives the focus, so it never beeps.
    auto* neighbour = new CountingNumEdit(&w.window);
    w.window.layout()->addWidget(neighbour);
    neighbour->show();
    QWidget::setTabOrder(w.edit, neighbour);
    neighbour->setMinValue(5);
    neighbour->setMaxValue(6);
    w.edit->setMinValue(1);
    w.edit->setMaxValue(2);
    w.enter();
    w.type("3");
    w.leave();
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->beeps, 1);
    EXPECT_EQ(neighbour->beeps, 0);
}

// ---------------------------------------------------------------------------------------
// Painting without the focus

struct PaintCase {
    const char* name;
    char decimal;
    char thousand;
    int decimals;
    bool showSeparator;
    double value;
    const char* shown;
};

class NumEditPaint : public ::testing::TestWithParam<PaintCase> {};

// Separators are set before the window is built, and then decimals, separator display and value
// are set while unfocused.
TEST_P(NumEditPaint, FormatsValueWhenUnfocused)
{
    const PaintCase& c = GetParam();
    SeparatorScope sep(c.decimal, c.thousand);
    NumEditWindow w;
    w.edit->setDecimals(c.decimals);
    w.edit->setShowSeparator(c.showSeparator);
    w.edit->setValue(c.value);
    EXPECT_FALSE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->formattedText().toStdString(), c.shown);
}

// TinyNegativeShowsNoSign: -0.001 rounds to 0,00 at two decimals and no minus is painted.
// NoDecimalsRounds: 2.75 with no decimals paints "3", so it rounds rather than truncates.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditPaint,
    ::testing::Values(
        PaintCase{"Separators", ',', '.', 2, true, 1234567.5, "1.234.567,50"},
        PaintCase{"NoSeparators", ',', '.', 2, false, 1234567.5, "1234567,50"},
        PaintCase{"Negative", ',', '.', 2, true, -1234567.5, "-1.234.567,50"},
        PaintCase{"ThreeDigits", ',', '.', 2, true, 999, "999,00"},
        PaintCase{"FourDigits", ',', '.', 2, true, 1000, "1.000,00"},
        PaintCase{"Zero", ',', '.', 2, true, 0, "0,00"},
        PaintCase{"TinyNegativeShowsNoSign", ',', '.', 2, true, -0.001, "0,00"},
        PaintCase{"NoDecimals", ',', '.', 0, true, 1234567, "1.234.567"},
        PaintCase{"NoDecimalsRounds", ',', '.', 0, true, 2.75, "3"},
        PaintCase{"SettingsSwapped", '.', ',', 2, true, 1234567.5, "1,234,567.50"},
        PaintCase{"SettingsSwappedNoSeparator", '.', ',', 2, false, 1234567.5, "1234567.50"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Renders the widget to an image with QWidget::grab for pixel comparisons.
QImage shot(QWidget* w)
{
    return w->grab().toImage();
}

}  // namespace

TEST(NumEditPaintBehaviour, UnfocusedPaintShowsTheFormattedValueNotTheText)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    // Same value, typed differently: unfocused they paint alike.
    w.enter();
    w.type("1234567,5");
    w.leave();
    // The painting of a typed "1234567,5" after the focus has left.
    const QImage typed = shot(w.edit);
    w.edit->setValue(1234567.5);
    // setValue while unfocused stores the text without thousand separators, yet the painting still
    // matches the typed version.
    EXPECT_EQ(w.edit->text(), "1234567,50");
    EXPECT_EQ(shot(w.edit), typed);
    // Without separators the picture changes.
    w.edit->setShowSeparator(false);
    // Turning the separators off changes the pixels, so the painting follows showSeparator.
    EXPECT_NE(shot(w.edit), typed);
    // A plain line edit holding the formatted text shows the same characters: the painted
    // picture of our edit is not the plain text's.
    w.edit->setShowSeparator(true);
    // A plain line edit of the same size and alignment holding the stored text, to compare against
    // the painting.
    QLineEdit plain;
    plain.setFixedSize(w.edit->size());
    plain.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    plain.setText("1234567,50");
    EXPECT_NE(shot(&plain), typed);
}

// Only inequality is checked; the exact grey is not pinned down.
TEST(NumEditPaintBehaviour, DisabledPaintsGreyText)
{
    SeparatorScope sep(',', '.');
    NumEditWindow w;
    w.edit->setValue(88888);
    const QImage enabled = shot(w.edit);
    w.edit->setEnabled(false);
    EXPECT_NE(shot(w.edit), enabled);
}
