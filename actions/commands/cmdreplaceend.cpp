#include "actions/commands/cmdreplaceend.h"

#include <QLoggingCategory>
#include <QPointer>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdreplaceswitch.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
Q_LOGGING_CATEGORY(replaceEndLog, "Zorvane")
} // namespace

ReplaceEnd::ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime)
    : m_oldGuid(oldGuid), m_new(newItem), m_switchTime(switchTime)
{
    writeArg(0, oldGuid);
    writeObjectArg(1, newItem);
    writeArg(2, switchTime);
    addObjectPrecondition(1, m_new);
}

ReplaceEnd::ReplaceEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_oldGuid);
    readArg(2, m_switchTime);
    addObjectPrecondition(1, m_new);
}

void ReplaceEnd::redo()
{
    qCDebug(replaceEndLog) << "CmdImpl::ProgramFile::ReplaceEnd::redo";
    if (!m_new)
        return;
    const ReplaceSwitchSettings settings = ReplaceSwitchSettings::read();
    ZProgramFileItemBase *old = findFileItem(m_oldGuid);
    ZRenderRectBase *oldRect = old ? old->renderRect() : nullptr;
    if (oldRect)
        oldRect->setVisible(settings.realMode, true);
    if (!settings.fades()) {
        if (old)
            old->setRenderRectVisible(true);
        m_new->setRenderRectVisible(true);
        if (old && old->layer())
            old->layer()->removeFileItem(old, true);
    } else {
        if (oldRect) {
            if (ZRenderEffectorBase *fade = oldRect->switchEffector(RenderSwitchFadeInOut))
                fade->setVolumeEnabled(true);
        }
        queueReplaceFade(m_new->renderRect(), 1, settings.length, {});
        if (oldRect) {
            // A shared engine object keeps its sound: another item still plays it
            if (sharesEngineObject(old)) {
                if (ZRenderEffectorBase *fade = oldRect->switchEffector(RenderSwitchFadeInOut))
                    fade->setVolumeEnabled(false);
            }
            const QString oldGuid = m_oldGuid;
            queueReplaceFade(oldRect, 2, settings.length, [oldGuid] { removeFileByGuid(oldGuid); });
        }
        ZRenderCutController *cuts = RenderCutControllerGetter();
        cuts->setSwitchTime(m_switchTime);
        QPointer<ZProgramFileItemBase> made(m_new);
        cuts->startAll([made] {
            if (made)
                zmsg::post<ZMsg::CanvasUpdated>(nullptr, static_cast<QObject *>(made->program()), true);
        });
    }
    zmsg::post<ZMsg::ProgramFileChanged>(m_new, qint64(ZProgramFileItemBase::ChangeWholeRecord), false);
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, static_cast<QObject *>(m_new->program()), true);
}

} // namespace ProgramFile
} // namespace CmdImpl
