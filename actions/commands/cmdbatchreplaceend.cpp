#include "actions/commands/cmdbatchreplaceend.h"

#include <QPointer>
#include <QThread>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdreplaceswitch.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
void announceEnd(const QPointer<ZProgramItem> &program)
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>(), false);
    ZProgramItem *shown = program ? program.data() : ZProgramManager::instance()->currentProgram();
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, shown, true);
}
} // namespace

BatchReplaceEnd::BatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime,
                                 bool noTransition)
    : m_old(oldGuids), m_new(newGuids), m_switchTime(switchTime), m_noTransition(noTransition)
{
    writeFields(*this);
}

BatchReplaceEnd::BatchReplaceEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BatchReplaceEnd::redo()
{
    const ReplaceSwitchSettings settings = ReplaceSwitchSettings::read();
    if (!settings.fades() || m_noTransition)
        switchAtOnce();
    else
        fade(settings.length);
}

void BatchReplaceEnd::switchAtOnce()
{
    for (const QString &guid : qAsConst(m_old)) {
        if (ZProgramFileItemBase *file = findFileItem(guid)) {
            file->setRenderRectVisible(true);
            if (file->layer())
                file->layer()->removeFileItem(file, true);
        }
    }
    QPointer<ZProgramItem> program;
    for (const QString &guid : qAsConst(m_new)) {
        if (ZProgramFileItemBase *file = findFileItem(guid)) {
            file->setRenderRectVisible(true);
            if (!program)
                program = file->program();
        }
    }
    announceEnd(program);
}

void BatchReplaceEnd::fade(qint64 length)
{
    for (const QString &guid : qAsConst(m_old)) {
        ZProgramFileItemBase *file = findFileItem(guid);
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        if (!rect)
            continue;
        rect->setVisible(true, true);
        if (ZRenderEffectorBase *effector = rect->switchEffector(RenderSwitchFadeInOut)) {
            effector->setAlphaEnabled(true);
            if (sharesEngineObject(file))
                effector->setVolumeEnabled(false);
        }
        queueReplaceFade(rect, 2, length, [guid] { removeFileByGuid(guid); });
    }
    QPointer<ZProgramItem> program;
    QList<QPointer<ZRenderRectBase>> shown;
    for (const QString &guid : qAsConst(m_new)) {
        ZProgramFileItemBase *file = findFileItem(guid);
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        if (!file)
            continue;
        if (!program)
            program = file->program();
        if (!rect)
            continue;
        if (ZRenderEffectorBase *effector = rect->switchEffector(RenderSwitchFadeInOut))
            effector->setVolumeEnabled(true);
        queueReplaceFade(rect, 1, length, {});
        shown << rect;
    }
    ZRenderCutController *cuts = RenderCutControllerGetter();
    cuts->setSwitchTime(m_switchTime);
    cuts->startAll([program] { announceEnd(program); });
    // Peers rely on the new items showing only after the fades have started
    QThread::msleep(50);
    for (const QPointer<ZRenderRectBase> &rect : qAsConst(shown)) {
        if (rect)
            rect->setVisible(true, true);
    }
}

} // namespace ProgramFile
} // namespace CmdImpl
