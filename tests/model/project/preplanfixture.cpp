#include "preplanfixture.h"

#include <QCoreApplication>

#include "model/media/st_preplanmediastru.h"
#include "base/core/zconsttables.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvtestenv.h"

namespace preplantest {

void PreplanTest::SetUp()
{
    ShowTest::SetUp();
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *library = manager->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    group = manager->createGroup(ZSafeObjectRegistry::createGuid(), "组", 8, library, -1, false, true);
    temporary = manager->topGroup(ZMediaManager::TemporaryGroupType);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(temporary, nullptr);
}

void PreplanTest::TearDown()
{
    ZPrePlanCacher::instance()->clearAndRelease();
    ZPrePlanCacher::instance()->setManualCachePrePlan(nullptr);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    for (auto it = g_KVShortcutItems.begin(); it != g_KVShortcutItems.end(); ++it)
        it.value().clear();
    ShowTest::TearDown();
    ZMediaManager *manager = ZMediaManager::instance();
    for (ZMediaGroup *top : manager->topGroups())
        manager->deleteGroup(top);
    QCoreApplication::sendPostedEvents();
}

ZPrePlanMediaItem *PreplanTest::addPreplan(const QString &name, const QList<ZDataPack> &programs, ZMediaGroup *target)
{
    return createPrePlan(ZSafeObjectRegistry::createGuid(), programs, name, 0, 0, target ? target : group, false);
}

ZDataPack PreplanTest::programWith(const QList<ZMediaItemBase *> &items, const QList<QVariantMap> &fileValues,
                                   QStringList *fileGuids)
{
    ZDataPack pack = storedPack("节目", items, fileGuids);
    QList<ZDataPack> files;
    for (const ZDataPack &file : pack.child(0).child(0).children())
        files.append(file);
    for (int i = 0; i < fileValues.size() && i < files.size(); ++i) {
        for (auto it = fileValues.at(i).cbegin(); it != fileValues.at(i).cend(); ++it)
            files[i].setValue(it.key(), it.value());
    }
    return pack;
}

QList<ZDataPack> PreplanTest::filesOf(ZPrePlanMediaItem *preplan)
{
    return preplan->storedFilePacks();
}

bool PreplanTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return zvtest::waitUntil(condition, timeoutMs);
}

} // namespace preplantest
