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
    : m_old(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(oldGuid)), m_new(newItem), m_switchTime(switchTime)
{
    writeFields(*this);
}

ReplaceEnd::ReplaceEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ReplaceEnd::redo()
{
    qCDebug(replaceEndLog) << "CmdImpl::ProgramFile::ReplaceEnd::redo";
    ZProgramFileItemBase *item = m_new;
    if (!item)
        return;
    const ReplaceSwitchSettings settings = ReplaceSwitchSettings::read();
    ZProgramFileItemBase *old = m_old;
    ZRenderRectBase *oldRect = old ? old->renderRect() : nullptr;
    if (oldRect)
        oldRect->setVisible(settings.realMode, true);
    if (!settings.fades()) {
        if (old)
            old->setRenderRectVisible(true);
        item->setRenderRectVisible(true);
        if (old && old->layer())
            old->layer()->removeFileItem(old, true);
    } else {
        if (oldRect) {
            if (ZRenderEffectorBase *fade = oldRect->switchEffector(RenderSwitchFadeInOut))
                fade->setVolumeEnabled(true);
        }
        queueReplaceFade(item->renderRect(), 1, settings.length, {});
        if (oldRect) {
            // A shared engine object keeps its sound: another item still plays it
            if (sharesEngineObject(old)) {
                if (ZRenderEffectorBase *fade = oldRect->switchEffector(RenderSwitchFadeInOut))
                    fade->setVolumeEnabled(false);
            }
            const QString oldGuid = m_old.guid();
            queueReplaceFade(oldRect, 2, settings.length, [oldGuid] { removeFileByGuid(oldGuid); });
        }
        ZRenderCutController *cuts = RenderCutControllerGetter();
        cuts->setSwitchTime(m_switchTime);
        QPointer<ZProgramFileItemBase> made(item);
        cuts->startAll([made] {
            if (made)
                zmsg::post<ZMsg::CanvasUpdated>(nullptr, static_cast<QObject *>(made->program()), true);
        });
    }
    zmsg::post<ZMsg::ProgramFileChanged>(item, qint64(ZProgramFileItemBase::ChangeWholeRecord), false);
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, static_cast<QObject *>(item->program()), true);
}

} // namespace ProgramFile
} // namespace CmdImpl
