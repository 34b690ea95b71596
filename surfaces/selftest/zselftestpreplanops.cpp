// The self-test's pre-plan operations: generate, delete, update, sort, switch to, save and remove
// pre-plans; add, delete and move pre-plan groups; a pre-plan file's end mode.
#include "surfaces/selftest/zautomatictestingdlg.h"

#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "surfaces/selftest/zselftestshared.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediatypes.h"

namespace {

using namespace selftestops;

const char kRealStage[] = "{149E763C-327B-4438-A932-65C8D4131485}";
const char kPreeditStage[] = "{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}";

QString currentStageGuid()
{
    ZStageItem *stage = StageManagerGetter() ? StageManagerGetter()->currentStage() : nullptr;
    return stage ? stage->guid() : QString();
}

// The pre-plan groups under the top group that may be deleted or moved.
QList<ZMediaGroup *> movableGroups(ZMediaGroup *top)
{
    return top ? top->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return g->isVisible() && !g->isKVGroup(); }, true)
               : QList<ZMediaGroup *>();
}

QList<ZPrePlanMediaItem *> visiblePreplans(ZMediaGroup *top, bool recursive)
{
    return top ? top->findChildren<ZPrePlanMediaItem>([](ZPrePlanMediaItem *p) { return p->isItemVisible(); }, recursive)
               : QList<ZPrePlanMediaItem *>();
}

} // namespace

void ZAutomaticTestingDlg::testBatchGeneratePreplans()
{
    appendLog(QStringLiteral("预案批量生成..."));
    if (!guard())
        return;
    ZMediaGroup *group = mediaGroup();
    ZProgramItem *program = stageProgram();
    if (!group || !program)
        return;
    ZMediaManager *media = ZMediaManager::instance();
    ZProgramFileItemBase *pattern = nullptr;
    for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
        if (!layer)
            continue;
        for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
            ZMediaItemBase *item = file ? media->findItem(file->fileInfo()->resourceid) : nullptr;
            if (item && ZMediaManager::typeFlag0(item->mediaType())) {
                pattern = file.data();
                break;
            }
        }
    }
    if (!pattern)
        return;
    const QList<ZMediaItemBase *> candidates = group->collectMediaItems(
        [](ZMediaItemBase *m) { return m->isItemVisible() && ZMediaManager::typeFlag0(m->mediaType()); }, true);
    QStringList guids;
    for (int i = 0; i < candidates.size() && guids.size() < 5; ++i) {
        ZMediaItemBase *item = candidates.at(randomBelow(candidates.size()));
        guids << item->guid();
        appendLog(QStringLiteral("预案批量生成...") + QString::number(i) + item->name());
    }
    if (!guids.isEmpty())
        user()->addPreplanRemote(guids, pattern->guid());
}

void ZAutomaticTestingDlg::testBatchDeletePreplans()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("批量删除预案 ..."));
    ZMediaGroup *top = preplanGroup();
    if (!top)
        return;
    const QList<ZPrePlanMediaItem *> preplans = top->findChildren<ZPrePlanMediaItem>({}, false);
    const int n = preplans.size();
    const int limit = n <= 200 ? n / 2 : 200;
    for (int i = 0; i < limit && i < preplans.size(); ++i) {
        ZPrePlanMediaItem *preplan = preplans.at(i);
        if (!preplan->isItemVisible())
            continue;
        appendLog(QStringLiteral("删除预案 ...") + preplan->name());
        user()->removeMedia(preplan->guid());
    }
}

void ZAutomaticTestingDlg::testUpdatePreplan()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("更新预案 ..."));
    const QList<ZPrePlanMediaItem *> preplans = visiblePreplans(preplanGroup(), false);
    if (preplans.isEmpty())
        return;
    ZPrePlanMediaItem *preplan = preplans.at(randomBelow(preplans.size()));
    user()->capturePreplanFromStage(preplan->guid(), currentStageGuid(), 0);
}

void ZAutomaticTestingDlg::testSortPreplans()
{
    appendLog(QStringLiteral("预案随机排序..."));
    if (!guard())
        return;
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    ZMediaGroup *top = preplanGroup();
    if (!current || !top)
        return;
    const bool kv = current->isKVGroup();
    QList<ZPrePlanMediaItem *> candidates = top->findChildren<ZPrePlanMediaItem>(
        [kv](ZPrePlanMediaItem *p) {
            return p->isItemVisible() && p->parentGroup() && p->parentGroup()->isKVGroup() == kv;
        },
        true);
    const int rounds = qMin(5, candidates.size());
    QStringList guids;
    for (int i = 0; i < rounds; ++i)
        guids << candidates.takeAt(randomBelow(candidates.size()))->guid();
    user()->moveMediaNodes(guids, current->guid(), 2);
}

void ZAutomaticTestingDlg::testAddPreplanGroup()
{
    appendLog(QStringLiteral("添加预案组..."));
    if (!guard())
        return;
    ZMediaGroup *top = preplanGroup();
    if (!top)
        return;
    const int n = randomBelow(1000);
    user()->addMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案组") + QString::number(n),
                          top->groupType(), top->guid(), &kAtEnd, false, true);
}

void ZAutomaticTestingDlg::testDeletePreplanGroup()
{
    if (!guard())
        return;
    const QList<ZMediaGroup *> groups = movableGroups(preplanGroup());
    if (groups.size() < 2)
        return;
    user()->deleteMediaGroup(groups.at(randomBelow(groups.size()))->guid());
}

void ZAutomaticTestingDlg::testMovePreplanGroups()
{
    appendLog(QStringLiteral("预案组移动..."));
    if (!guard())
        return;
    const QList<ZMediaGroup *> groups = movableGroups(preplanGroup());
    if (groups.isEmpty())
        return;
    ZMediaGroup *target = groups.at(randomBelow(groups.size()));
    QStringList others;
    for (ZMediaGroup *group : groups) {
        if (group != target)
            others << group->guid();
    }
    user()->moveMediaNodes(others, target->guid(), 3);
}

void ZAutomaticTestingDlg::testPreplanFileEndMode()
{
    appendLog(QStringLiteral("预案内素材结束模式..."));
    if (!guard())
        return;
    const QList<ZPrePlanMediaItem *> preplans = visiblePreplans(preplanGroup(), true);
    if (preplans.isEmpty())
        return;
    ZPrePlanMediaItem *preplan = preplans.at(randomBelow(preplans.size()));
    QList<int> codes{1550, 1551, 1552, 1553, 1554};
    const int groups = ZMediaManager::instance()->prePlanGroups().size();
    for (int i = 0; i < groups; ++i)
        codes << 20480 + i;
    const QList<QSharedPointer<st_ProgramFileInfoStru>> records = preplan->fileInfos();
    const int r = randomBelow(records.size());
    if (r < 0 || !records.at(r))
        return;
    const int k = codes.at(randomBelow(codes.size()));
    user()->modifyPreplanAttr(preplan->guid(), preplan->name(), preplan->fileInfosWithEndMode(k, records.at(r)->guid),
                              preplan->invokeType());
}

void ZAutomaticTestingDlg::testAddRemovePreplan()
{
    appendLog(QStringLiteral("预案增删..."));
    if (!guard())
        return;
    bool &save = preplanToggle();
    if (save) {
        ZMediaGroup *top = preplanGroup();
        const int r = top ? randomBelow(top->childCount()) : -1;
        if (r >= 0) {
            if (!ZSwitchDetector::instance()->canSwitch())
                return;
            // A pre-plan drawn instead of a group names no group to save into: no save this time
            if (auto *group = qobject_cast<ZMediaGroup *>(top->children().at(r))) {
                const bool kv = group->isKVGroup();
                const QString name = uniquePrePlanName(0, kv, QString());
                appendLog((kv ? QStringLiteral("保存主KV...") : QStringLiteral("保存预案...")) + name);
                user()->addPreplanFromStage(currentStageGuid(), name, group->guid(), 0, kv ? 2 : 0, 0);
            }
        }
    } else {
        const QList<ZMediaItemBase *> preplans = ZMediaManager::instance()->itemsOfTypes(MT_PrePlan);
        const int index = randomBelow(preplans.size());
        if (index < 0) {
            appendLog(QStringLiteral("删除预案or主KV...没有预案可以删除"));
        } else {
            appendLog(QStringLiteral("预案删除...") + preplans.at(index)->name());
            user()->removeMedia(preplans.at(index)->guid());
        }
    }
    save = !save;
}

void ZAutomaticTestingDlg::testSwitchPreplan()
{
    appendLog(QStringLiteral("预案切换..."));
    if (!guard())
        return;
    const QList<ZMediaItemBase *> preplans = ZMediaManager::instance()->itemsOfTypes(MT_PrePlan);
    if (preplans.isEmpty()) {
        appendLog(QStringLiteral("没有发现预案!"));
        return;
    }
    ZMediaItemBase *preplan = preplans.at(randomBelow(preplans.size()));
    appendLog(QStringLiteral("预案切换:") + preplan->name());
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    user()->openPreplan(preplan->guid(), QLatin1String(real ? kRealStage : kPreeditStage), 0, false);
}
