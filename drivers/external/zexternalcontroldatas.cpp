#include "drivers/external/zexternalcontroldatas.h"

#include "actions/commands/cmdglobalplaypause.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmenucommands.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zfileflows.h"
#include "actions/user/zpreplanflows.h"

namespace zexternalcontroldatas {

bool realMode()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
}

// The stage of the side RealMode names.
ZStageItem *sideStage()
{
    return ZStageManager::instance()->findStage(realMode() ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
}

ZProgramItem *currentMainProgram()
{
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    return stage ? stage->mainProgram() : nullptr;
}

int intSetting(const char *key)
{
    return ZConfiger::instance()->getConfigInt(QString::fromLatin1(key));
}

int boolSetting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key)) ? 1 : 0;
}

void openOnSide(ZPrePlanMediaItem *preplan)
{
    if (!preplan || !ZSafeObjectRegistry::instance()->isAlive(preplan))
        return;
    if (ZStageItem *stage = sideStage())
        ZPrePlanFlows::openPrePlan(preplan, stage, 1, false);
}

// Each file item of the current main program that has an effect of the type, with that effect.
void forEachEffect(int type, const std::function<bool(ZProgramFileItemBase *, ZRenderEffectObj *)> &visit)
{
    ZProgramItem *program = currentMainProgram();
    if (!program)
        return;
    for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
        if (!layer)
            continue;
        for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
            ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
            if (!rect)
                continue;
            ZRenderEffectObj *found = nullptr;
            for (const QSharedPointer<ZRenderEffectObj> &effect : rect->effectObjList()) {
                if (effect && effect->type() == type) {
                    found = effect.data();
                    break;
                }
            }
            if (found && !visit(file.data(), found))
                return;
        }
    }
}

bool isShakeOrScale(int type)
{
    return type == 20 || type == 21;
}

} // namespace zexternalcontroldatas

using namespace zexternalcontroldatas;

ZExternalControlDatas::ZExternalControlDatas()
{
    autoRelease = true;
    m_groupNames = {{0, tr("通用")}, {1, tr("效果参数")}, {2, tr("预案调用")}};
    m_subGroupNames = {{0, tr("闪屏")}, {1, tr("自动缩放")}, {2, tr("自动抖动")}};
    addFixedActions();
    addEffectActions();
    addPreplanActions();
}

ZExternalControlDatas::~ZExternalControlDatas() = default;

void ZExternalControlDatas::add(int group, int subGroup, ExternalControlID id, const QString &name,
                                const ExternalControlExecutor &run, const ExternalControlStateGetter &state)
{
    m_entries.append({group, subGroup, id});
    m_actionNames.insert(id, name);
    m_executors.insert(id, run);
    m_stateGetters.insert(id, state ? state : ExternalControlStateGetter([](ExternalControlID) { return -1; }));
}

void ZExternalControlDatas::addFixedActions()
{
    add(0, -1, ECID_GlobalPlay, tr("全局播放/暂停"),
        [](ExternalControlID, int v) {
            if (!sideStage())
                return;
            if (v != 0)
                ZUserCallerImpl::instance()->stagePlay(realMode());
            else
                ZUserCallerImpl::instance()->stagePause(realMode());
        },
        [](ExternalControlID) {
            ZStageItem *stage = sideStage();
            return stage ? (stage->playState() == 0 ? 1 : 0) : -1;
        });
    add(0, -1, ECID_GlobalStop, tr("全局停止"), [](ExternalControlID, int) { ZUserCallerImpl::instance()->stageStop(realMode()); }, {});
    add(0, -1, ECID_GlobalVolume, tr("实时模式音量"),
        [](ExternalControlID, int v) {
            if (v != intSetting("Volume"))
                ZUserCallerImpl::instance()->setVolume(v);
        },
        [](ExternalControlID) { return intSetting("Volume"); });
    add(0, -1, ECID_GlobalMute, tr("实时模式静音与恢复"), [](ExternalControlID, int v) { ZUserCallerImpl::instance()->setMute(v != 0); },
        [](ExternalControlID) { return boolSetting("Mute"); });
    add(0, -1, ECID_FileTraverse, tr("当前模式画布文件遍历"),
        [](ExternalControlID, int) {
            ZProgramItem *program = currentMainProgram();
            if (!program)
                return;
            const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
            if (files.isEmpty())
                return;
            ZProgramManager *programs = ZProgramManager::instance();
            const int next = files.indexOf(programs->curSelectFile()) + 1;
            programs->setCurSelectFile(files.at(next < files.size() ? next : 0));
        },
        {});
    add(0, -1, ECID_CurrentFilePlay, tr("当前模式画布选中文件播放/暂停"),
        [](ExternalControlID, int v) {
            ZProgramFileItemBase *file = ZProgramManager::instance()->curSelectFile();
            if (!file)
                return;
            ZCMD::executeCommand(ZCMD::ZCommandPtr(
                new CmdImpl::GlobalCtrl::PlayPause(file->guid(), v != 0, qint64(ZShowEngine::correctClock(2)))));
        },
        [](ExternalControlID) {
            ZProgramFileItemBase *file = ZProgramManager::instance()->curSelectFile();
            return file ? (file->playState() == 9 ? 1 : 0) : -1;
        });
    add(0, -1, ECID_PVWtoPGM, tr("预编辑到输出"),
        [](ExternalControlID, int) {
            if (!realMode())
                ZProgramFlows::outputPreedit();
        },
        {});
    add(0, -1, ECID_CanvasSwitch, tr("切换画布模式"),
        [](ExternalControlID, int) { ZUserCallerImpl::instance()->setWorkMode(realMode() ? 0 : 1, 0); }, {});
    const std::pair<ExternalControlID, const char *> keys[] = {
        {ECID_CallRed, "Alt+1"}, {ECID_CallGreen, "Alt+2"}, {ECID_CallYellow, "Alt+3"}};
    const QString keyNames[] = {tr("调用红键"), tr("调用绿键"), tr("调用黄键")};
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(keys[i].second);
        add(0, -1, keys[i].first, keyNames[i], [key](ExternalControlID, int) { openOnSide(mainKvPrePlan(key)); }, {});
    }
    add(0, -1, ECID_Update, tr("更新"), [](ExternalControlID, int) { ZMenuCommands::execCommand(ZMenuId::Update); }, {});
    add(0, -1, ECID_GlobalLock, tr("全局锁定/取消"), [](ExternalControlID, int v) { ZUserCallerImpl::instance()->lockEditArea(v != 0); },
        [](ExternalControlID) { return boolSetting("RT_Locked"); });
    add(0, -1, ECID_Black, tr("黑屏/取消"), [](ExternalControlID, int v) { ZUserCallerImpl::instance()->blackSwitch(v != 0); },
        [](ExternalControlID) { return boolSetting("RT_BlackOutput"); });
}

void ZExternalControlDatas::addEffectActions()
{
    // The switch of each sub-group comes before its frequency
    const struct
    {
        int subGroup;
        int type;
        ExternalControlID onOff;
        ExternalControlID frequency;
    } effects[] = {{0, 19, ECID_StrobeSwitch, ECID_StrobeFrequency},
                   {1, 21, ECID_AutoScaleSwitch, ECID_AutoScaleFrequency},
                   {2, 20, ECID_AutoMoveSwitch, ECID_AutoMoveFrequency}};
    for (const auto &effect : effects) {
        const int type = effect.type;
        add(1, effect.subGroup, effect.onOff, tr("开关"),
            [type](ExternalControlID, int v) { setEffectSwitch(type, v != 0); },
            [type](ExternalControlID) { return effectSwitch(type); });
        add(1, effect.subGroup, effect.frequency, tr("频率"),
            [type](ExternalControlID, int v) { setEffectParam(type, QStringLiteral("period"), v); },
            [type](ExternalControlID) { return effectParam(type, QStringLiteral("period")); });
    }
}

void ZExternalControlDatas::addPreplanActions()
{
    add(2, -1, ECID_PreGroup, tr("上一组"),
        [](ExternalControlID id, int) {
            int row = 0;
            if (ZMediaGroup *group = ZMediaManager::instance()->currentGroup()) {
                ZMediaNode *parent = group->parentNode();
                row = group->indexInParent() + (id == ECID_NextGroup ? 1 : -1);
                if (row < 0 || !parent || row >= parent->childCount())
                    return;
            }
            zmsg::post<ZMsg::SelectPreplanGroup>(nullptr, row);
        },
        {});
    add(2, -1, ECID_NextGroup, tr("下一组"), m_executors.value(ECID_PreGroup), {});
    const auto stepPlan = [](ExternalControlID id, int) {
        ZMediaManager *media = ZMediaManager::instance();
        const bool real = realMode();
        ZPrePlanMediaItem *last = real ? media->nextRealPrePlan() : media->nextPreeditPrePlan();
        if (!last)
            last = real ? media->currentRealPrePlan() : media->currentPreeditPrePlan();
        if (!last || !ZSafeObjectRegistry::instance()->isAlive(last))
            return;
        openOnSide(id == ECID_PrePlan ? last->previousPrePlan() : last->nextPrePlan());
    };
    add(2, -1, ECID_PrePlan, tr("上一个预案"), stepPlan, {});
    add(2, -1, ECID_NextPlan, tr("下一个预案"), stepPlan, {});
    for (int key = 1; key <= 32; ++key) {
        add(2, -1, ExternalControlID(ECID_None + 24 + key), QString::number(key),
            [](ExternalControlID id, int) {
                ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
                const int index = int(id) - ECID_Plan1;
                if (!group || index < 0 || index >= group->childCount())
                    return;
                openOnSide(qobject_cast<ZPrePlanMediaItem *>(group->children().at(index)));
            },
            {});
    }
}

ExternalControlStateGetter ZExternalControlDatas::stateGetter(ExternalControlID id) const
{
    if (!m_executors.value(id))
        return {};
    return m_stateGetters.value(id);
}

QString ZExternalControlDatas::bindingDisplayName(ExternalControlID id) const
{
    if (!isCatalogueAction(id))
        return QString();
    QString name = actionName(id);
    bool number = false;
    name.toUInt(&number);
    if (number)
        name = tr("预案调用") + name;
    if (id == ECID_StrobeFrequency || id == ECID_StrobeSwitch)
        name = tr("闪屏") + name;
    else if (id == ECID_AutoScaleFrequency || id == ECID_AutoScaleSwitch)
        name = tr("自动缩放") + name;
    else if (id == ECID_AutoMoveSwitch || id == ECID_AutoMoveFrequency)
        name = tr("自动抖动") + name;
    return name;
}

QList<int> ZExternalControlDatas::groups() const
{
    QList<int> list;
    for (const st_ControlActionStru &entry : m_entries) {
        if (!list.contains(entry.group))
            list.append(entry.group);
    }
    return list;
}

QList<int> ZExternalControlDatas::subGroups(int group) const
{
    QList<int> list;
    for (const st_ControlActionStru &entry : m_entries) {
        if (entry.group == group && !list.contains(entry.subGroup))
            list.append(entry.subGroup);
    }
    return list;
}

QList<ExternalControlID> ZExternalControlDatas::actions(int group, int subGroup) const
{
    QList<ExternalControlID> list;
    for (const st_ControlActionStru &entry : m_entries) {
        if (entry.group == group && entry.subGroup == subGroup && !list.contains(ExternalControlID(entry.id)))
            list.append(ExternalControlID(entry.id));
    }
    return list;
}

int ZExternalControlDatas::groupOf(ExternalControlID id) const
{
    for (const st_ControlActionStru &entry : m_entries) {
        if (entry.id == id)
            return entry.group;
    }
    return -1;
}

int ZExternalControlDatas::effectParam(int type, const QString &name)
{
    int result = -1;
    forEachEffect(type, [&](ZProgramFileItemBase *, ZRenderEffectObj *effect) {
        const RenderEffectParams params = effect->getParams();
        if (isShakeOrScale(type)) {
            float period = 0.0f;
            for (const RenderEffectParam &param : params) {
                if (param.name == name) {
                    period = param.value.toFloat();
                    break;
                }
            }
            result = int((5500.0f - period) / 100.0f);
            return false;
        }
        for (const RenderEffectParam &param : params) {
            if (param.name == name) {
                result = param.value.toInt();
                return false;
            }
        }
        return true;
    });
    return result;
}

void ZExternalControlDatas::setEffectParam(int type, const QString &name, int value)
{
    // A frequency above 50 would make a negative period
    if (isShakeOrScale(type))
        value = qBound(0, value, 50);
    if (value == effectParam(type, name))
        return;
    QList<QPair<ZProgramFileItemBase *, RenderEffectParams>> changes;
    forEachEffect(type, [&](ZProgramFileItemBase *file, ZRenderEffectObj *effect) {
        RenderEffectParams params = effect->getParams();
        for (RenderEffectParam &param : params) {
            if (param.name != name)
                continue;
            if (name == QLatin1String("period") && isShakeOrScale(type))
                param.value = 5500.0f - 100.0f * float(value);
            else
                param.value = value;
            break;
        }
        changes.append({file, params});
        return true;
    });
    // Applied after the walk: the commands may change the effect lists
    for (const auto &change : changes)
        ZFileFlows::modifyEffectParams(change.first, type, change.second);
}

int ZExternalControlDatas::effectSwitch(int type)
{
    int result = -1;
    forEachEffect(type, [&](ZProgramFileItemBase *, ZRenderEffectObj *effect) {
        result = effect->getEffectEnabled() ? 1 : 0;
        return false;
    });
    return result;
}

void ZExternalControlDatas::setEffectSwitch(int type, bool on)
{
    QList<ZProgramFileItemBase *> files;
    forEachEffect(type, [&](ZProgramFileItemBase *file, ZRenderEffectObj *) {
        files.append(file);
        return true;
    });
    for (ZProgramFileItemBase *file : files)
        ZFileFlows::enableEffect(file, type, on);
}
