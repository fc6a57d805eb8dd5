/*
 * Tests the language switch. A LangDispatcher holds the active language number, 1 Portuguese, 2
 * Spanish and 3 English. Each LangTranslator binds a form to a dispatcher and rewrites the form's
 * properties from a table of per-language texts whenever that language changes. SmallForm builds
 * one such form; the parameterized cases check each language and numbers outside the range, and
 * the single tests cover the change signal, a form built under Spanish, message-box captions,
 * unresolved entries, unbinding on destruction and a private dispatcher. Each test that switches
 * the shared dispatcher holds a RestoreLanguage, so the next test starts in Portuguese.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

#include "test_support.h"

using namespace vui;

namespace {

// A small report window with the texts of the print form's translation table.
struct SmallForm {
    // The form owns everything below: the layouts reparent the widgets to it, and the action and
    // translator take it as parent. The raw pointers are non-owning.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* visualiza;
    QPushButton* sair;
    QGroupBox* group;
    QLineEdit* edit;
    QAction* action;
    LangTranslator* translator;

    SmallForm()
    {
        form->setObjectName(QStringLiteral("F_Print_Form5"));
        form->setWindowTitle(QStringLiteral("Relatorio"));
        auto* layout = new QVBoxLayout(form.get());
        group = new QGroupBox(QStringLiteral("Filtros"));
        group->setObjectName(QStringLiteral("GroupBox1"));
        auto* inner = new QVBoxLayout(group);
        visualiza = new QPushButton(QStringLiteral("&Visualiza"));
        visualiza->setObjectName(QStringLiteral("B_Visualiza"));
        visualiza->setToolTip(QStringLiteral("Exibir o relatório em vídeo"));
        inner->addWidget(visualiza);  // nested: found through the whole tree
        sair = new QPushButton(QStringLiteral("&Sair"));
        sair->setObjectName(QStringLiteral("B_Sair"));
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Edit1"));
        layout->addWidget(group);
        layout->addWidget(sair);
        layout->addWidget(edit);
        action = new QAction(QStringLiteral("&Localizar"), form.get());
        action->setObjectName(QStringLiteral("Localizar1"));
        form->addAction(action);

        // With no dispatcher given, the translator binds to the shared langDispatcher(), which is
        // why the form's boundCount changes in the tests below.
        translator = new LangTranslator(form.get());
        // Each row gives an objectName, a property and the texts in language order 1, 2, 3. A row
        // with an empty name addresses the form itself, as the windowTitle check shows.
        translator->setTable({
            {QString(), "windowTitle", {"Relatorio", "Reporte", "Report"}},
            {"B_Visualiza", "text", {"&Visualiza", "&Ver", "&View"}},
            {"B_Visualiza", "toolTip",
             {"Exibir o relatório em vídeo", "Vea el informe en video",
              "View the report on video"}},
            {"B_Sair", "text", {"&Sair", "&Salir", "E&xit"}},
            {"GroupBox1", "title", {"Filtros", "Filtros", "Filters"}},
            {"Edit1", "placeholderText", {"Código", "Código", "Code"}},
            {"Localizar1", "text", {"&Localizar", "&Buscar", "&Find"}},
        });
    }
};

// The expected texts for one language number. name becomes the test's suffix and its printed form.
struct LanguageCase {
    const char* name;
    int language;
    const char* title;
    const char* visualiza;
    const char* hint;
    const char* sair;
    const char* action;
    // gtest prints the case by its name rather than as raw bytes.
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class FormTranslation : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FormTranslation, SwitchingTheDispatcherRetranslatesTheForm)
{
    const LanguageCase& c = GetParam();
    // Declared before the form, so the language goes back to 1 only after the form has been
    // destroyed and unbound.
    test::RestoreLanguage restore;
    SmallForm f;
    langDispatcher().setActiveLanguage(c.language);
    EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(f.visualiza->text(), QString::fromUtf8(c.visualiza));
    EXPECT_EQ(f.visualiza->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(f.sair->text(), QString::fromUtf8(c.sair));
    EXPECT_EQ(f.action->text(), QString::fromUtf8(c.action));
    // Every row of the table resolved to an existing object and property. Otherwise the unresolved
    // entries are printed.
    EXPECT_TRUE(f.translator->missing().isEmpty()) << f.translator->missing().join(",").toStdString();
}

// The lambda names each instance after its case, giving names such as
// Languages/FormTranslation.SwitchingTheDispatcherRetranslatesTheForm/Spanish.
INSTANTIATE_TEST_SUITE_P(
    Languages, FormTranslation,
    ::testing::Values(
        LanguageCase{"Spanish", 2, "Reporte", "&Ver", "Vea el informe en video", "&Salir",
                     "&Buscar"},
        LanguageCase{"English", 3, "Report", "&View", "View the report on video", "E&xit",
                     "&Find"},
        LanguageCase{"Portuguese", 1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo",
                     "&Sair", "&Localizar"},
        // Passed on unchecked; no text for it, so the first language stays.
        LanguageCase{"Unknown4", 4, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo",
                     "&Sair", "&Localizar"},
        LanguageCase{"Negative", -1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo",
                     "&Sair", "&Localizar"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(LangDispatcher, KnowsItsThreeLanguagesAndStartsInPortuguese)
{
    // This is a fresh local dispatcher, so its starting state does not depend on what earlier
    // tests did to the shared one.
    LangDispatcher d;
    EXPECT_EQ(d.languages(),
              (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                           QStringLiteral("English")}));
    EXPECT_EQ(d.activeLanguage(), 1);
    EXPECT_EQ(d.languageName(2), QStringLiteral("Spanish"));
    // Language numbers are 1-based, so 0 and 4 have no name.
    EXPECT_TRUE(d.languageName(0).isEmpty());
    EXPECT_TRUE(d.languageName(4).isEmpty());
}

TEST(LangDispatcher, SwitchingBackAndForthAndSignal)
{
    test::RestoreLanguage restore;
    SmallForm f;
    // Each of the three switches emits once, carrying the new number.
    QSignalSpy spy(&langDispatcher(), &LangDispatcher::languageChanged);
    langDispatcher().setActiveLanguage(2);
    langDispatcher().setActiveLanguage(3);
    langDispatcher().setActiveLanguage(1);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 1);
    // Returning to 1 restores the first-column texts, including properties that the Spanish and
    // English switches had overwritten.
    EXPECT_EQ(f.visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(f.group->title(), QStringLiteral("Filtros"));
    EXPECT_EQ(f.edit->placeholderText(), QStringLiteral("Código"));
}

TEST(LangDispatcher, FormCreatedWhileSpanishIsActiveOpensInSpanish)
{
    test::RestoreLanguage restore;
    langDispatcher().setActiveLanguage(2);
    SmallForm f;
    EXPECT_EQ(f.translator->language(), 2);
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Reporte"));
    EXPECT_EQ(f.visualiza->text(), QStringLiteral("&Ver"));
}

// The dialog caption is taken from the dispatcher's language at the moment messageDlg runs.
TEST(LangDispatcher, MessageBoxesFollowTheLanguageOfTheBoundForms)
{
    test::RestoreLanguage restore;
    SmallForm f;
    // Records the boxes and answers them without showing a window.
    test::AnswerBoxes boxes;
    langDispatcher().setActiveLanguage(2);
    messageDlg(QStringLiteral("Informe o período."), DlgType::Information);
    langDispatcher().setActiveLanguage(1);
    messageDlg(QStringLiteral("Informe o período."), DlgType::Information);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral(".:: Información ::."));
    EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral(".:: Informação ::."));
}

TEST(LangTranslator, MissingComponentsAndUnknownPropertiesAreReportedNotCreated)
{
    test::RestoreLanguage restore;
    SmallForm f;
    // The first entry names no object in the tree, and the second names a property that
    // QPushButton lacks. Each is reported as "name.property" in table order.
    f.translator->addEntry(QStringLiteral("B_Inexistente"), "text", {"a", "b", "c"});
    f.translator->addEntry(QStringLiteral("B_Sair"), "hint", {"a", "b", "c"});
    langDispatcher().setActiveLanguage(2);
    EXPECT_EQ(f.translator->missing(),
              (QStringList{QStringLiteral("B_Inexistente.text"), QStringLiteral("B_Sair.hint")}));
    // The unknown property is not added to the button as a dynamic property.
    EXPECT_FALSE(f.sair->property("hint").isValid());
    EXPECT_EQ(f.sair->text(), QStringLiteral("&Salir"));  // the rest still translated
}

TEST(LangTranslator, EntryWithoutTextForTheLanguageKeepsTheFirstOne)
{
    test::RestoreLanguage restore;
    SmallForm f;
    // The entry has text only for language 1, so language 3 falls back to that first text.
    f.translator->addEntry(QStringLiteral("B_Sair"), "statusTip", {"Fechar"});
    langDispatcher().setActiveLanguage(3);
    EXPECT_EQ(f.sair->statusTip(), QStringLiteral("Fechar"));
}

TEST(LangTranslator, DestroyedFormUnbindsFromTheDispatcher)
{
    test::RestoreLanguage restore;
    // The count is taken relative to its starting value, so bindings left by other tests don't
    // matter.
    const int before = langDispatcher().boundCount();
    {
        SmallForm f;
        EXPECT_EQ(langDispatcher().boundCount(), before + 1);
    }
    EXPECT_EQ(langDispatcher().boundCount(), before);
    langDispatcher().setActiveLanguage(2);  // nothing left to reach: must not crash
    EXPECT_EQ(langDispatcher().activeLanguage(), 2);
}

TEST(LangTranslator, BindsToAGivenDispatcher)
{
    LangDispatcher own;
    QWidget form;
    auto* button = new QPushButton(QStringLiteral("&Sair"), &form);
    button->setObjectName(QStringLiteral("B_Sair"));
    // The second argument binds to the private dispatcher. The form is destroyed before own, so
    // the translator unbinds while own still exists.
    auto* t = new LangTranslator(&form, &own);
    t->setTable({{"B_Sair", "text", {"&Sair", "&Salir", "E&xit"}}});
    own.setActiveLanguage(3);
    EXPECT_EQ(button->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(langDispatcher().activeLanguage(), 1);  // the library's one untouched
}
