/*
 * Tests messageDlg, the library's message box: its standard caption for each dialog type and
 * language, the texts of its buttons, the answer it returns, and how it treats an active
 * WaitCursor. Most tests install AnswerBoxes, so no window appears and every box is recorded. The
 * last two let a real QMessageBox run modally. A zero-delay QTimer, queued before the call, fires
 * inside the box's own event loop and reads or clicks the box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "test_support.h"

using namespace vui;

namespace {

// One expected caption for a language number and dialog type; name is the test suffix.
struct CaptionCase {
    const char* name;
    int language;
    DlgType type;
    const char* caption;
    friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }
};

class StandardCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(StandardCaption, FollowsTheActiveLanguage)
{
    const CaptionCase& c = GetParam();
    test::RestoreLanguage restore;
    langDispatcher().setActiveLanguage(c.language);
    test::AnswerBoxes boxes;
    messageDlg(QStringLiteral("texto"), c.type);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().caption, QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StandardCaption,
    ::testing::Values(
        CaptionCase{"PtWarning", 1, DlgType::Warning, ".:: Advertência ::."},
        CaptionCase{"PtInformation", 1, DlgType::Information, ".:: Informação ::."},
        CaptionCase{"PtError", 1, DlgType::Error, ".:: Erro ::."},
        CaptionCase{"PtConfirmation", 1, DlgType::Confirmation, ".:: Confirmação ::."},
        CaptionCase{"EsWarning", 2, DlgType::Warning, ".:: Advertencia ::."},
        CaptionCase{"EsInformation", 2, DlgType::Information, ".:: Información ::."},
        CaptionCase{"EsError", 2, DlgType::Error, ".:: Error ::."},
        CaptionCase{"EsConfirmation", 2, DlgType::Confirmation, ".:: Confirmar ::."},
        CaptionCase{"EnWarning", 3, DlgType::Warning, ".:: Warning ::."},
        CaptionCase{"EnConfirmation", 3, DlgType::Confirmation, ".:: Confirm ::."},
        // A number outside 1..3 keeps the first language.
        CaptionCase{"OutOfRangeHigh", 7, DlgType::Warning, ".:: Advertência ::."},
        CaptionCase{"OutOfRangeZero", 0, DlgType::Information, ".:: Informação ::."}),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    int language;
    DlgResult button;
    const char* text;
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};

class StandardButtonText : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(StandardButtonText, IsTranslated)
{
    const ButtonCase& c = GetParam();
    // The language is passed explicitly rather than read from the dispatcher, so these cases need
    // no RestoreLanguage.
    EXPECT_EQ(standardButtonText(c.button, c.language), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StandardButtonText,
    ::testing::Values(ButtonCase{"PtYes", 1, DlgResult::Yes, "&Sim"},
                      ButtonCase{"PtNo", 1, DlgResult::No, "&Não"},
                      ButtonCase{"PtCancel", 1, DlgResult::Cancel, "Cancelar"},
                      ButtonCase{"PtOk", 1, DlgResult::Ok, "OK"},
                      ButtonCase{"EsYes", 2, DlgResult::Yes, "&Sí"},
                      ButtonCase{"EsNo", 2, DlgResult::No, "&No"},
                      ButtonCase{"EsCancel", 2, DlgResult::Cancel, "Cancelar"},
                      ButtonCase{"EnYes", 3, DlgResult::Yes, "&Yes"},
                      ButtonCase{"EnNo", 3, DlgResult::No, "&No"},
                      ButtonCase{"EnCancel", 3, DlgResult::Cancel, "Cancel"},
                      ButtonCase{"UnknownLanguage", 4, DlgResult::Yes, "&Sim"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(MessageDlg, PortugueseStandardCaptionGivenExplicitlyIsTranslatedOthersAreKept)
{
    test::RestoreLanguage restore;
    langDispatcher().setActiveLanguage(2);
    test::AnswerBoxes boxes;
    // An explicit caption equal to the Portuguese standard one is replaced by the standard caption
    // of the active language. Any other caption is shown as given.
    messageDlg(QStringLiteral("a"), DlgType::Warning, DlgButtons::Ok,
               QStringLiteral(".:: Advertência ::."));
    messageDlg(QStringLiteral("b"), DlgType::Warning, DlgButtons::Ok,
               QStringLiteral("Relatorio"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral(".:: Advertencia ::."));
    EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral("Relatorio"));
}

TEST(MessageDlg, ResponderAnswersAndRecordsTheBox)
{
    // The responder answers No, which is one of the YesNo buttons, so messageDlg returns it
    // unchanged.
    test::AnswerBoxes boxes(DlgResult::No);
    EXPECT_EQ(messageDlg(QStringLiteral("Confirma?"), DlgType::Confirmation, DlgButtons::YesNo),
              DlgResult::No);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Confirma?"));
    EXPECT_EQ(boxes.shown()[0].buttons, DlgButtons::YesNo);
}

TEST(MessageDlg, AnswerTheBoxCannotGiveBecomesTheEscapeAnswer)
{
    // Yes is not a button of OkCancel, so the box gives its escape answer, Cancel. With Ok alone,
    // the escape answer is Ok.
    test::AnswerBoxes boxes(DlgResult::Yes);
    EXPECT_EQ(messageDlg(QStringLiteral("x"), DlgType::Information, DlgButtons::OkCancel),
              DlgResult::Cancel);
    EXPECT_EQ(messageDlg(QStringLiteral("x"), DlgType::Information, DlgButtons::Ok),
              DlgResult::Ok);
}

TEST(MessageDlg, WaitCursorIsLiftedWhileTheBoxShowsAndRestoredAfter)
{
    // A non-null marker, never dereferenced. If the responder never ran, the nullptr check below
    // fails.
    const QCursor* seenDuringBox = reinterpret_cast<const QCursor*>(1);
    test::AnswerBoxes boxes([&](const ShownMessage&) {
        // Reads the override cursor at the moment the box would be on screen.
        seenDuringBox = QGuiApplication::overrideCursor();
        return DlgResult::Ok;
    });
    {
        WaitCursor wait;
        messageDlg(QStringLiteral("x"), DlgType::Warning);
        EXPECT_EQ(seenDuringBox, nullptr);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MessageDlg, WaitCursorComesBackWhenTheBoxThrows)
{
    // The exception passes out of messageDlg, and the wait cursor must still be put back.
    test::AnswerBoxes boxes([](const ShownMessage&) -> DlgResult {
        throw std::runtime_error("responder failed");
    });
    {
        WaitCursor wait;
        EXPECT_THROW(messageDlg(QStringLiteral("x"), DlgType::Warning), std::runtime_error);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, RestoresOnException)
{
    // WaitCursor's destructor runs during unwinding, so no override cursor is left once the
    // exception is caught.
    try {
        WaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        throw std::runtime_error("fails while waiting");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The real box, answered by a user who reads the buttons and clicks one.
TEST(MessageDlg, RealBoxShowsTranslatedButtonsAndReturnsTheClickedOne)
{
    test::RestoreLanguage restore;
    langDispatcher().setActiveLanguage(2);
    QStringList buttonTexts;
    QString title;
    // Queued before messageDlg starts, so it runs inside the modal box's event loop, when
    // activeModalWidget is the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        QPushButton* no = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            buttonTexts.append(b->text());
            // The No button is found by its Spanish text, since language 2 is active.
            if (b->text() == QStringLiteral("&No"))
                no = qobject_cast<QPushButton*>(b);
        }
        ASSERT_NE(no, nullptr);
        QTest::mouseClick(no, Qt::LeftButton);
    });
    const DlgResult r = messageDlg(QStringLiteral("¿Continuar?"), DlgType::Confirmation,
                                   DlgButtons::YesNoCancel);
    EXPECT_EQ(r, DlgResult::No);
    EXPECT_EQ(title, QStringLiteral(".:: Confirmar ::."));
    // The list is sorted because QMessageBox orders buttons by platform style. By UTF-16 order '&'
    // sorts before 'C', which gives &No, &Sí, Cancelar.
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sí"),
                                        QStringLiteral("Cancelar")}));
}

TEST(MessageDlg, RealBoxClosedWithEscapeAnswersNo)
{
    // A YesNo box has no Cancel button, so Escape gives No.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(messageDlg(QStringLiteral("Confirma?"), DlgType::Confirmation, DlgButtons::YesNo),
              DlgResult::No);
}
