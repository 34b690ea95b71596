#include "programlibfixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/mediapanels/ztabcontainer.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvtestenv.h"

namespace programlibtest {

void ProgramLibTest::SetUp()
{
    ShowTest::SetUp();
    panel = std::make_unique<ZProgramListWidget>();
    panel->resize(600, 500);
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createGroup(ZSafeObjectRegistry::createGuid(), "临时", ZMediaManager::TemporaryGroupType, manager->root(),
                         -1, false, false);
    library = manager->createGroup(ZSafeObjectRegistry::createGuid(), "节目", ZMediaManager::ProgramGroupType,
                                   manager->root(), -1, false, true);
    ASSERT_NE(library, nullptr);
    page = qobject_cast<ZContainerListViewWidget *>(panel->tabContainer()->pageOf(library));
    ASSERT_NE(page, nullptr);
    page->resize(600, 400);
    kvFolder = addFolder("主KV", zprogramlib::KVFolderGuid);
    folderA = addFolder("甲");
    folderB = addFolder("乙");
    ASSERT_TRUE(kvFolder && folderA && folderB);
}

void ProgramLibTest::TearDown()
{
    ZPrePlanCacher::instance()->clearAndRelease();
    panel.reset();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ShowTest::TearDown();
    ZMediaManager *manager = ZMediaManager::instance();
    for (ZMediaGroup *top : manager->topGroups())
        manager->deleteGroup(top);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZMediaGroup *ProgramLibTest::addFolder(const QString &name, const QString &guid)
{
    return ZMediaManager::instance()->createGroup(guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid, name,
                                                  ZMediaManager::ProgramGroupType, library, -1, false, true);
}

ZPrePlanMediaItem *ProgramLibTest::addProgram(const QString &name, ZMediaGroup *folder, int dataType, int createType)
{
    const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, name + "视频")})};
    return createPrePlan(ZSafeObjectRegistry::createGuid(), packs, name, dataType, createType, folder, false);
}

ZProgramListItemWidget *ProgramLibTest::rowOf(ZMediaGroup *folder) const
{
    return page->rowOf(folder);
}

ZProgreamListDispItem *ProgramLibTest::entryOf(ZPrePlanMediaItem *program) const
{
    ZProgramListItemWidget *row = program ? rowOf(program->parentGroup()) : nullptr;
    return row ? row->entryOf(program) : nullptr;
}

void ProgramLibTest::selectPrograms(const QList<ZPrePlanMediaItem *> &programs)
{
    for (ZProgramListItemWidget *row : page->rows())
        row->innerList()->clearSelection();
    for (ZPrePlanMediaItem *program : programs) {
        if (ZProgreamListDispItem *entry = entryOf(program))
            entry->listItem()->setSelected(true);
    }
}

QStringList ProgramLibTest::childNames(ZMediaGroup *folder)
{
    QStringList names;
    for (ZMediaNode *child : folder->children()) {
        if (auto *group = qobject_cast<ZMediaGroup *>(child))
            names.append(group->name());
        else if (auto *item = qobject_cast<ZMediaItemBase *>(child))
            names.append(item->name());
    }
    return names;
}

bool ProgramLibTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return zvtest::waitUntil(condition, timeoutMs);
}

} // namespace programlibtest
