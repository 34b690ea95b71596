// A pre-plan's own shortcut and the main-KV keys Alt+1 to Alt+3.

#include <QSignalSpy>

#include "projecttestutil.h"
#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zconsttables.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/project/document/zprojectmanager.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"
#include "platform/zconfig/zconfiger.h"

using namespace preplantest;

namespace {

class PreplanKeys : public PreplanTest
{
protected:
    ZPrePlanMediaItem *mainKv(const QString &name)
    {
        ZPrePlanMediaItem *made = createMainKvPrePlan(ZSafeObjectRegistry::createGuid(), {}, name, group, 1);
        ZMediaManager::instance()->registerCreatedItem(made);
        return made;
    }
};

TEST_F(PreplanKeys, ASecondPreplanOnAKeyTakesItFromTheFirst)
{
    ZPrePlanMediaItem *first = addPreplan("A", {});
    ZPrePlanMediaItem *second = addPreplan("B", {});
    first->bindKvShortcut(1);
    QSignalSpy firstChanged(first, &ZPrePlanMediaItem::kvShortCutChangedSignal);
    second->bindKvShortcut(1);
    EXPECT_EQ(first->kvShortcut(), -1);
    EXPECT_EQ(firstChanged.count(), 1);
    EXPECT_EQ(second->kvShortcut(), 1);
    EXPECT_EQ(mainKvPrePlan("Alt+2"), second);
    EXPECT_EQ(mainKvKeyMapCopy().value("Alt+2"), second);
    EXPECT_EQ(prePlanShortcutKey("Alt+2").toString(QKeySequence::PortableText), "Alt+2");
}

TEST_F(PreplanKeys, MovingToAnotherKeyFreesTheOldOne)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {});
    preplan->bindKvShortcut(0);
    preplan->bindKvShortcut(2);
    EXPECT_EQ(mainKvPrePlan("Alt+1"), nullptr);
    EXPECT_EQ(mainKvPrePlan("Alt+3"), preplan);
}

TEST_F(PreplanKeys, UnbindingWithoutAKeyChangesNothingButStillAnnounces)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {});
    QSignalSpy changed(preplan, &ZPrePlanMediaItem::kvShortCutChangedSignal);
    showtest::Probe probe{1707};
    preplan->bindKvShortcut(-1);
    preplan->bindKvShortcut(7);
    QCoreApplication::sendPostedEvents(&probe);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(probe.count(1707), 2);
}

TEST_F(PreplanKeys, ATakenKeyIsRefusedWithTheHoldersName)
{
    ZPrePlanMediaItem *holder = addPreplan("持有者", {});
    ZPrePlanMediaItem *other = addPreplan("B", {});
    holder->setShortcutChecked("Ctrl+F7", false);
    other->setShortcut("Ctrl+F8");
    projecttest::TipAnswerer answerer({ZFrameDialog::Close});
    other->setShortcutChecked("Ctrl+F7", true);
    EXPECT_EQ(answerer.seen, QStringList{"提示|快捷键已被持有者占用!"});
    EXPECT_EQ(answerer.shapes, QStringList{"Close|Close"});
    EXPECT_EQ(other->shortcut(), "Ctrl+F8");
    other->setShortcutChecked("", false);
    EXPECT_TRUE(other->shortcut().isEmpty());
    EXPECT_FALSE(activatePrePlanShortcut(other->guid()));
}

TEST_F(PreplanKeys, AFourthLiveMainKvGetsNoKeyUntilOneGoes)
{
    ZPrePlanMediaItem *one = mainKv("主KV1");
    ZPrePlanMediaItem *two = mainKv("主KV2");
    ZPrePlanMediaItem *three = mainKv("主KV3");
    EXPECT_EQ(one->kvShortcut(), 0);
    EXPECT_EQ(two->kvShortcut(), 1);
    EXPECT_EQ(three->kvShortcut(), 2);
    ZPrePlanMediaItem *fourth = mainKv("主KV4");
    EXPECT_EQ(fourth->kvShortcut(), -1);
    ZMediaManager::instance()->removeItem(two);
    ZPrePlanMediaItem *fifth = mainKv("主KV5");
    EXPECT_EQ(fifth->kvShortcut(), 1);
}

TEST_F(PreplanKeys, AStoredKeyLoadedWithoutAProjectStays)
{
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = "主KV";
    record.createType = 1;
    record.kvshortcut = 1;
    auto *made = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kvShortcut(), 1);
    EXPECT_EQ(mainKvPrePlan("Alt+2"), made);
}

TEST_F(PreplanKeys, PressingAKeyOpensItsPreplanAndAGoneHolderFreesIt)
{
    ZSwitchDetector::instance();
    ZConfiger::instance()->setConfigValue("RT_BlackOutput", false);
    ZPrePlanMediaItem *first = addPreplan("A", {programWith({makeMedia(1, "一")})});
    ZPrePlanMediaItem *second = addPreplan("B", {programWith({makeMedia(1, "二")})});
    first->bindKvShortcut(1);
    second->bindKvShortcut(1);
    ASSERT_TRUE(activatePrePlanShortcut("Alt+2"));
    const auto opened = [&](ZPrePlanMediaItem *preplan) {
        for (ZProgramItem *program : output->programList()) {
            ZPrePlanMediaItem *from = program->fromPreplan();
            if (from && (from == preplan || from->cloneSource(true) == preplan))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return opened(second); }, 10000));
    EXPECT_FALSE(opened(first));
    EXPECT_TRUE(waitFor([] { return ZSwitchDetector::instance()->canSwitch(); }, 5000));

    ZPrePlanMediaItem *gone = addPreplan("C", {});
    gone->bindKvShortcut(2);
    ZMediaManager::instance()->removeItem(gone);
    EXPECT_TRUE(activatePrePlanShortcut("Alt+3"));
    EXPECT_EQ(g_KVShortcutItems.value("Alt+3"), QString()) << "the gone holder's key is free";
}

} // namespace
