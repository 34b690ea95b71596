// Pre-plan cache commands on real pre-plans and media items.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "actions/commands/cmdcachepreplan.h"
#include "actions/commands/cmdclearcache.h"
#include "actions/commands/cmdremovecache.h"
#include "commandfixture.h"
#include "showfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplancacher.h"
#include "zvtestenv.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/dialogs/ztipdlg.h"

using namespace CmdImpl::Preplan;

namespace cachecmdtest {

class PreplanCacheTest : public showtest::ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        cacher->clearAndRelease();
        cacher->setManualCachePrePlan(nullptr);
    }
    void TearDown() override
    {
        cacher->clearAndRelease();
        cacher->setManualCachePrePlan(nullptr);
        ZSDNetwork::instance()->setClient(nullptr);
        ZSDNetwork::instance()->setRole(0);
        ShowTest::TearDown();
    }
    // A pre-plan showing a picture of that size beside an ordinary video.
    ZPrePlanMediaItem *preplanWith(int width, int height)
    {
        ZMediaItemBase *picture = makeMedia(MT_Video, QStringLiteral("big%1x%2").arg(width).arg(height));
        picture->info().width = width;
        picture->info().height = height;
        return makePreplan({storedPack("scene", {makeMedia(MT_Video, "small"), picture})});
    }
    // Runs the command and answers every warning box it opens, recording title and text.
    QStringList runAnsweringWarnings(const ZCMD::ZCommandPtr &command)
    {
        QStringList seen;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&seen]() {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *box = dialog && dialog->isVisible() ? dialog->findChild<ZTipDlg *>() : nullptr;
            if (!box)
                return;
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(ZTipDlg::Ok)->click();
        });
        closer.start();
        ZCMD::executeCommand(command);
        return seen;
    }

    // The cacher has run out of tasks.
    bool idle() const
    {
        return zvtest::waitUntil([this] { return !cacher->isBusy() && cacher->pendingTaskCount() == 0; }, 5000);
    }

    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    commandtest::RecordingClient client;
};

} // namespace cachecmdtest

using namespace cachecmdtest;

TEST_F(PreplanCacheTest, PicturesOf7680x4320AreTooLarge)
{
    ZPrePlanMediaItem *fits = preplanWith(7680, 4319);
    ZPrePlanMediaItem *large = preplanWith(7680, 4320);
    EXPECT_FALSE(ZPrePlanCacher::hasOversizedMedia(fits));
    EXPECT_TRUE(ZPrePlanCacher::hasOversizedMedia(large));

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CachePrePlan(fits, false, false)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CachePrePlan(large, false, false)));
    ASSERT_TRUE(idle());
    EXPECT_EQ(cacher->cachedPreplans(), QList<ZPrePlanMediaItem *>{fits});
    EXPECT_EQ(fits->cacheState(), 3);
    EXPECT_EQ(cacher->manualCachePrePlan(), nullptr) << "a background cache leaves the current pre-plan";
}

TEST_F(PreplanCacheTest, ForegroundCacheMakesThePreplanCurrent)
{
    ZPrePlanMediaItem *fits = preplanWith(3840, 2160);
    const QStringList warnings = runAnsweringWarnings(ZCMD::ZCommandPtr(new CachePrePlan(fits, true, false)));
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(cacher->manualCachePrePlan(), fits);
    EXPECT_TRUE(cacher->isCached(fits));
}

TEST_F(PreplanCacheTest, ForegroundRefusalWarnsUnlessABackupInAGroup)
{
    ZPrePlanMediaItem *large = preplanWith(8000, 5000);
    QStringList warnings = runAnsweringWarnings(ZCMD::ZCommandPtr(new CachePrePlan(large, true, false)));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("预案缓存|资源不足, 无法缓存"));
    EXPECT_FALSE(cacher->isCached(large));
    EXPECT_EQ(cacher->manualCachePrePlan(), nullptr);

    // In a group: a backup keeps silent, a master or slave warns
    ZSDNetwork::instance()->setClient(&client);
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), false);
    for (int role : {4, 16, 2, 8}) {
        ZSDNetwork::instance()->setRole(role);
        warnings = runAnsweringWarnings(ZCMD::ZCommandPtr(new CachePrePlan(large, true, false)));
        EXPECT_EQ(warnings.size(), (role == 2 || role == 8) ? 1 : 0) << role;
    }
    warnings = runAnsweringWarnings(ZCMD::ZCommandPtr(new CachePrePlan(large, false, false)));
    EXPECT_TRUE(warnings.isEmpty()) << "the automatic cache is refused silently";
}

TEST_F(PreplanCacheTest, PeersCacheRemoveAndClearByGuid)
{
    ZPrePlanMediaItem *first = preplanWith(1920, 1080);
    ZPrePlanMediaItem *second = preplanWith(1920, 1080);
    const ZCMD::ZCommandOrigin master{QStringLiteral("master"), 2, true};
    ZCMD::ZCommandManager *commands = ZCMD::ZCommandManager::instance();
    for (ZPrePlanMediaItem *preplan : {first, second}) {
        CachePrePlan sent(preplan, true, true);
        commands->executeReceived(ZCMD::createCommand(CachePrePlan::TypeId, sent.pack().clone()), master);
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(cacher->cachedPreplans(), QList<ZPrePlanMediaItem *>{second}) << "one pre-plan is cached at a time";
    EXPECT_EQ(first->cacheState(), 0);
    EXPECT_EQ(cacher->manualCachePrePlan(), second);

    ZDataPack remove;
    remove.setValue(ZDataPack::indexedKey(0), first->guid());
    commands->executeReceived(ZCMD::createCommand(RemoveCache::TypeId, remove), master);
    ASSERT_TRUE(idle());
    EXPECT_EQ(cacher->cachedPreplans(), QList<ZPrePlanMediaItem *>{second});

    ZDataPack unknown;
    unknown.setValue(ZDataPack::indexedKey(0), ZSafeObjectRegistry::createGuid());
    commands->executeReceived(ZCMD::createCommand(CachePrePlan::TypeId, unknown), master);
    ASSERT_TRUE(idle());
    EXPECT_EQ(cacher->cachedPreplans().size(), 1);

    commands->executeReceived(ZCMD::createCommand(ClearCache::TypeId, ZDataPack()), master);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(cacher->cachedPreplans().isEmpty());
    EXPECT_EQ(second->cacheState(), 0);
}
