// The operations of the program library's menus: delete, duplicate, cut, copy, paste, program
// type, colour keys and update from the stage, run as commands.

#include "programlibfixture.h"
#include "base/core/zcommandaction.h"
#include "base/core/zcommandfactory.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvqueuedcommands.h"
#include "zvmessagelog.h"
#include "base/core/zmessages.h"
#include "menurows.h"

using menurows::tickedIn;
using namespace programlibtest;

namespace {

class ProgramOperations : public ProgramLibTest
{
};

// Records the argument packs of the commands of one id built from packs, and still runs them.
class CommandRecorder
{
public:
    explicit CommandRecorder(int typeId) : m_type(typeId)
    {
        auto &factories = ZCMD::commandFactories();
        m_previous = factories.value(typeId);
        m_had = factories.contains(typeId);
        factories.insert(typeId, [this](const ZDataPack &pack) -> ZCMD::ZCommandPtr {
            packs.append(pack);
            return m_previous ? m_previous(pack) : ZCMD::ZCommandPtr();
        });
    }
    ~CommandRecorder()
    {
        auto &factories = ZCMD::commandFactories();
        if (m_had)
            factories.insert(m_type, m_previous);
        else
            factories.remove(m_type);
    }
    QVariant arg(int call, int position) const
    {
        struct Reader : ZCMD::ZCommandAction
        {
            explicit Reader(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}
            int type() const override { return 0; }
            void redo() override {}
            QVariant at(int position) const { return readArg(position); }
        };
        return Reader(packs.at(call)).at(position);
    }
    QList<ZDataPack> packs;

private:
    int m_type;
    ZCMD::CommandFactory m_previous;
    bool m_had = false;
};

TEST_F(ProgramOperations, DeletingSelectedProgramsAsksOnceAndRemovesEach)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    ZPrePlanMediaItem *b1 = addProgram("乙一", folderB);
    ZPrePlanMediaItem *kept = addProgram("乙二", folderB);
    selectPrograms({a1, a2, b1});
    zvtest::MessageLog<ZMsg::ItemRemoving> removed;
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::No);
    entryOf(a2)->menuFunc(1387);
    EXPECT_EQ(removed.count<ZMsg::ItemRemoving>(), 0);
    answerNextDialog(&seen, ZTipDlg::Yes);
    entryOf(a2)->menuFunc(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(seen.contains("删除节目"));
    EXPECT_TRUE(seen.contains("是否确定删除节目"));
    EXPECT_EQ(removed.count<ZMsg::ItemRemoving>(), 3);
    EXPECT_EQ(childNames(folderA), QStringList());
    EXPECT_EQ(childNames(folderB), QStringList{"乙二"});
    EXPECT_EQ(rowOf(folderB)->entries().size(), 1);
    EXPECT_EQ(rowOf(folderB)->entries().first()->mediaItem(), kept);
}

TEST_F(ProgramOperations, FolderDeleteRules)
{
    // The key-picture folder never goes
    rowOf(kvFolder)->menuFunc(1387);
    EXPECT_EQ(library->childCount(), 3);
    // An empty folder goes without a question
    ZMediaGroup *empty = addFolder("空");
    const QString emptyGuid = empty->guid();
    rowOf(empty)->menuFunc(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(emptyGuid), nullptr);
    EXPECT_EQ(library->childCount(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->rows().size(), 3);

    // A folder with programs asks, by its group type
    addProgram("甲一", folderA);
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Yes);
    const QString guidA = folderA->guid();
    rowOf(folderA)->menuFunc(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(seen.contains("删除节目分组"));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(guidA), nullptr);

    // With two children left (the key-picture folder counted) nothing goes
    rowOf(folderB)->menuFunc(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(library->childCount(), 2);
}

TEST_F(ProgramOperations, AFolderWithANonPreplanChildStays)
{
    addFolder("丙");
    addProgram("甲一", folderA);
    ZMediaItemBase *other = makeMedia(1, "视频");
    ZMediaNode *holder = other->parentNode();
    if (holder)
        holder->removeChild(other, false);
    folderA->addChild(other, -1, false);
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Yes);
    rowOf(folderA)->menuFunc(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(childNames(folderA), QStringList{"视频"});
    EXPECT_EQ(folderA->parentNode(), library);
    folderA->removeChild(other, false);
}

TEST_F(ProgramOperations, CutAndCopyKeepSeparateListsAndPasteUsesBoth)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    ZPrePlanMediaItem *b1 = addProgram("乙一", folderB);
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    // Cutting the key-picture folder's row with programs stores only the programs
    rowOf(kvFolder)->setCurrent(true);
    selectPrograms({a1});
    entryOf(a1)->menuFunc(1428);
    rowOf(kvFolder)->setCurrent(false);
    selectPrograms({a2, kv1});
    entryOf(a2)->menuFunc(1429);
    EXPECT_EQ(page->clipboard().value(0), QStringList{a1->guid()});
    // Rows in list order: the key-picture folder's program first
    EXPECT_EQ(page->clipboard().value(1), (QStringList{kv1->guid(), a2->guid()}));
    // Copy with nothing eligible leaves the clipboard alone
    selectPrograms({});
    entryOf(a2)->menuFunc(1429);
    EXPECT_EQ(page->clipboard().value(1).size(), 2);

    // Paste onto a normal program: the cut one moves, then the normal copy lands; the key
    // picture is filtered out
    entryOf(b1)->menuFunc(1430);
    EXPECT_TRUE(page->clipboard().isEmpty());
    EXPECT_EQ(a1->parentGroup(), folderB);
    EXPECT_EQ(childNames(folderA), QStringList{"甲二"});
    EXPECT_EQ(folderB->childCount(), 3);
    EXPECT_EQ(childNames(kvFolder), QStringList{"主一"});
    EXPECT_NE(rowOf(folderB)->entryOf(a1), nullptr);
    EXPECT_EQ(rowOf(folderA)->entryOf(a1), nullptr);
}

TEST_F(ProgramOperations, PastingAcrossKindsPastesNothingYetEmptiesTheClipboard)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    page->setClipboard(1, {a1->guid()});
    entryOf(kv1)->menuFunc(1430);
    EXPECT_TRUE(page->clipboard().isEmpty());
    EXPECT_EQ(childNames(kvFolder), QStringList{"主一"});
    EXPECT_EQ(childNames(folderA), QStringList{"甲一"});
}

TEST_F(ProgramOperations, DuplicateLandsAsAnIndependentCopy)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    entryOf(a1)->menuFunc(1426);
    ASSERT_EQ(folderA->childCount(), 2);
    auto *copy = qobject_cast<ZPrePlanMediaItem *>(folderA->children().at(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a1);
    EXPECT_TRUE(copy->name().startsWith("甲一"));
    EXPECT_NE(copy->name(), a1->name());
    EXPECT_EQ(copy->cloneSource(), nullptr);
    EXPECT_NE(entryOf(copy), nullptr);
}

TEST_F(ProgramOperations, ProgramTypePassesTheCurrentNameAndKeysBind)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    a1->rename("改过", true);
    entryOf(a1)->menuFunc(1433);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(a1->invokeType(), 1);
    EXPECT_EQ(a1->name(), QString("改过"));
    entryOf(a1)->menuFunc(1432);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(a1->invokeType(), 0);

    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    CommandRecorder binds(319);
    entryOf(kv1)->menuFunc(1415);
    ASSERT_EQ(binds.packs.size(), 1);
    EXPECT_EQ(binds.arg(0, 0).toString(), kv1->guid());
    EXPECT_EQ(binds.arg(0, 1).toInt(), 1);
    kv1->bindKvShortcut(1);
    selectPrograms({kv1});
    rowOf(kvFolder)->innerList()->setCurrentItem(entryOf(kv1)->listItem());
    EXPECT_TRUE(tickedIn(rowOf(kvFolder)->menuRows(false), 1415));
    EXPECT_FALSE(tickedIn(rowOf(kvFolder)->menuRows(false), 1414));
}

TEST_F(ProgramOperations, UpdateStoresWhatTheCurrentStageShows)
{
    ZPrePlanMediaItem *source = addProgram("源", folderA);
    ZPrePlanMediaItem *target = addProgram("目标", folderA);
    ZPreplanInvoker::instance()->preOpen(source, output);
    ZStageManager::instance()->setCurrentStage(output);
    ASSERT_FALSE(output->programList().isEmpty());
    const QString before = target->fileInfos().value(0)->resourceid;
    entryOf(target)->menuFunc(1434);
    ASSERT_FALSE(target->fileInfos().isEmpty());
    EXPECT_EQ(target->fileInfos().value(0)->resourceid, source->fileInfos().value(0)->resourceid);
    EXPECT_NE(target->fileInfos().value(0)->resourceid, before);
}

} // namespace
