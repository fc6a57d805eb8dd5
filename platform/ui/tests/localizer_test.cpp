/*
 * Tests Localizer. It reads an INI-style file whose sections name languages and whose key=value
 * lines map source texts to translations, either for any context or for one context. While active,
 * it answers QCoreApplication::translate. The fixture loads a sample file before each test. The
 * tests check language order, lookups, escapes, line warnings, index clamping, activation and the
 * handling of a missing file or an empty file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "test_support.h"
#include "localizer.h"

using namespace vui;

namespace {

// String-literal concatenation, so VUI_TEST_DATA_DIR must expand to a string literal.
const QString kSample = QStringLiteral(VUI_TEST_DATA_DIR "/traducao_exemplo.ini");

class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // ASSERT inside SetUp stops the test when the sample fails to load, and shows the reason.
        ASSERT_TRUE(localizer.loadFromFile(kSample, &error)) << error.toStdString();
    }
    Localizer localizer;
};

}  // namespace

TEST_F(LocalizerTest, ReadsTheLanguagesInFileOrder)
{
    EXPECT_EQ(localizer.languages(),
              (QStringList{QStringLiteral("English"), QStringLiteral("Português"),
                           QStringLiteral("Español")}));
}

TEST_F(LocalizerTest, TranslatesFromTheSelectedLanguage)
{
    localizer.setLanguageIndex(1);  // the second language of the file
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("&Yes")), QStringLiteral("&Sim"));
    EXPECT_EQ(localizer.translate(QStringLiteral("QPrintDialog"), QStringLiteral("Print")),
              QStringLiteral("Imprimir"));
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("Cancel")),
              QStringLiteral("Cancelar"));  // spaces around '=' trimmed
    // A text with no entry gives a null QString, not the source, so callers can tell
    // "untranslated" apart from an empty translation.
    EXPECT_TRUE(localizer.translate(QString(), QStringLiteral("Open")).isNull());
    localizer.setLanguageIndex(2);
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("&Yes")), QStringLiteral("&Sí"));
}

TEST_F(LocalizerTest, ContextEntriesAndEscapes)
{
    localizer.setLanguageIndex(1);
    EXPECT_EQ(localizer.translate(QStringLiteral("QPlatformTheme"), QStringLiteral("&Close")),
              QStringLiteral("&Fechar"));
    // An entry bound to a context answers only for that context.
    EXPECT_TRUE(localizer.translate(QStringLiteral("Other"), QStringLiteral("&Close")).isNull());
    // Both the key, which holds an '=', and the value, which holds a line break, come out of the
    // file's escape handling.
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("Save=All")),
              QStringLiteral("Salvar tudo"));
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("Line")),
              QStringLiteral("primeira\nsegunda"));
}

TEST_F(LocalizerTest, BadLinesAreSkippedAndReportedWithTheirNumber)
{
    // The sample has exactly one malformed line. It is skipped, and the warning begins "linha N:",
    // where N is the line's number in the file.
    ASSERT_EQ(localizer.warnings().size(), 1);
    EXPECT_TRUE(localizer.warnings()[0].startsWith(QStringLiteral("linha 14:")))
        << localizer.warnings()[0].toStdString();
}

TEST_F(LocalizerTest, LanguageIndexIsClampedToTheLanguagesPresent)
{
    // With three languages the index is clamped to 0..2: 9 becomes 2 and -3 becomes 0.
    localizer.setLanguageIndex(9);
    EXPECT_EQ(localizer.languageIndex(), 2);
    localizer.setLanguageIndex(-3);
    EXPECT_EQ(localizer.languageIndex(), 0);
}

TEST_F(LocalizerTest, ActiveLocalizerAnswersQtsOwnTexts)
{
    localizer.setLanguageIndex(1);
    const auto qtText = [] {
        return QCoreApplication::translate("QPlatformTheme", "Cancel");
    };
    // Before activation, Qt's lookup returns the source text unchanged.
    EXPECT_EQ(qtText(), QStringLiteral("Cancel"));
    localizer.setActive(true);
    EXPECT_EQ(qtText(), QStringLiteral("Cancelar"));
    {
        // A standard button made while active shows the translation.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        // The braces destroy the box before the language is changed again.
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
    // A change of language takes effect at once while active, with no further call to setActive.
    localizer.setLanguageIndex(0);
    EXPECT_EQ(qtText(), QStringLiteral("Cancel"));
    localizer.setLanguageIndex(1);
    // The index is set back to 1 first, so a result of "Cancel" can only come from the
    // deactivation.
    localizer.setActive(false);
    EXPECT_EQ(qtText(), QStringLiteral("Cancel"));
}

TEST(Localizer, MissingFileIsReportedAndKeepsWhatWasLoaded)
{
    Localizer localizer;
    // Gives the localizer content that the failed load below must leave in place.
    localizer.loadFromText(QStringLiteral("[Português]\nPrint=Imprimir\n"));
    QString error;
    EXPECT_FALSE(localizer.loadFromFile(QStringLiteral("/nao/existe/traducaodevexpress.ini"),
                                        &error));
    EXPECT_TRUE(error.contains(QStringLiteral("traducaodevexpress.ini")));
    EXPECT_EQ(localizer.translate(QString(), QStringLiteral("Print")),
              QStringLiteral("Imprimir"));
}

TEST(Localizer, EntriesOutsideASectionAndAnEmptyFile)
{
    Localizer localizer;
    // The entry before any section and the section with an empty name each give one warning, and
    // neither creates a language.
    localizer.loadFromText(QStringLiteral("Print=Imprimir\n[]\n"));
    EXPECT_EQ(localizer.languageCount(), 0);
    EXPECT_EQ(localizer.warnings().size(), 2);
    localizer.setLanguageIndex(1);
    EXPECT_EQ(localizer.languageIndex(), 0);
    localizer.setActive(true);  // nothing to answer with: nothing installed, no crash
    EXPECT_TRUE(localizer.translate(QString(), QStringLiteral("Print")).isNull());
    // Even with activation requested, Qt's own lookup still returns the source text.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Print"), QStringLiteral("Print"));
}
