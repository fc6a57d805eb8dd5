// The library-wide lookup dialogs: created at load under the owner, three freed by LibExit,
// the multi-select one left for the unload.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "lookup_instances.h"

namespace {

struct Cleanup {
    ~Cleanup()
    {
        FreeLookupDialogs();
        delete F_PesquisaGlobal5Report.data();
    }
};

TEST(LookupInstancesTest, CreatedHiddenUnderTheOwnerAndFreedAsTheLibraryLifecycleSays)
{
    Cleanup cleanup;
    auto owner = std::make_unique<QWidget>();
    CreateLookupDialogs(owner.get());
    ASSERT_TRUE(F_PesquisaGlobal);
    ASSERT_TRUE(F_PesquisaGlobal2);
    ASSERT_TRUE(F_PesquisaGlobal5);
    ASSERT_TRUE(F_PesquisaGlobal5Report);
    for (QWidget* d : {static_cast<QWidget*>(F_PesquisaGlobal), static_cast<QWidget*>(F_PesquisaGlobal2),
                       static_cast<QWidget*>(F_PesquisaGlobal5),
                       static_cast<QWidget*>(F_PesquisaGlobal5Report)}) {
        EXPECT_EQ(d->parentWidget(), owner.get()) << d->objectName().toStdString();
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(d->isWindow());
    }
    EXPECT_EQ(F_PesquisaGlobal5->objectName(), QStringLiteral("F_PesquisaGlobal5"));

    // A second load step keeps the dialogs it finds.
    TF_PesquisaGlobal5* antes = F_PesquisaGlobal5;
    CreateLookupDialogs(owner.get());
    EXPECT_EQ(F_PesquisaGlobal5.data(), antes);

    // LibExit.
    QPointer<TF_PesquisaGlobal5> vigia = F_PesquisaGlobal5.data();
    FreeLookupDialogs();
    EXPECT_FALSE(F_PesquisaGlobal);
    EXPECT_FALSE(F_PesquisaGlobal2);
    EXPECT_FALSE(F_PesquisaGlobal5);
    EXPECT_FALSE(vigia) << "the dialog itself is freed, not only forgotten";
    ASSERT_TRUE(F_PesquisaGlobal5Report) << "the multi-select dialog outlives LibExit";

    // Unload: the owner goes and takes the last one with it.
    owner.reset();
    EXPECT_FALSE(F_PesquisaGlobal5Report);
}

TEST(LookupInstancesTest, AnOwnerThatIsNoWidgetStillTakesTheDialogsWithIt)
{
    Cleanup cleanup;
    auto owner = std::make_unique<QObject>();
    CreateLookupDialogs(owner.get());
    ASSERT_TRUE(F_PesquisaGlobal5Report);
    EXPECT_EQ(F_PesquisaGlobal5Report->parentWidget(), nullptr);
    FreeLookupDialogs();
    owner.reset();
    EXPECT_FALSE(F_PesquisaGlobal5Report);
}

}  // namespace
