#include "actions/commands/cmdprogramfileadd.h"

#include <QLoggingCategory>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/common/znetpointer.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
Q_LOGGING_CATEGORY(addLog, "Zorvane")

constexpr int BorderEffect = ZRenderEffects::Border;
// Capture card, network stream and NDI sources take their place at once.
int liveSourceTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::LiveSource);
}

} // namespace

Add::Add(const QString &guid, const QString &mediaGuid, const QString &layerGuid, const PointRect &dstRect,
         int creationValue, bool independent)
    : m_guid(guid), m_media(ZCMD::ZObjectRef<ZMediaItemBase>::fromGuid(mediaGuid)),
      m_layer(ZCMD::ZObjectRef<ZProgramLayerItem>::fromGuid(layerGuid)), m_dstRect(dstRect),
      m_creationValue(creationValue), m_independent(independent)
{
    writeFields(*this);
}

Add::Add(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

QVariant Add::getResult() const
{
    return QVariant::fromValue(m_made.data());
}

void Add::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::AddProgramFile));
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZMediaItemBase *media = m_media;
    ZProgramLayerItem *layer = m_layer;
    if (!media || !layer)
        return;
    m_made = ZProgramManager::instance()->createFileItem(m_guid, media, nullptr, layer, m_dstRect, m_creationValue,
                                                           false, true, true);
    point.advance(98);
    ZProgramFileItemBase *item = m_made;
    if (!item)
        return;
    if (m_independent)
        item->setIndependentPlay(true);
    ZProgramItem *program = item->program();
    if (program && program->dataType() != 1) {
        QList<QPair<QString, QVariant>> defaults;
        for (const RenderEffectParam &param : effectDefaultParams(BorderEffect))
            defaults.append({param.name, param.value});
        item->addEffectToFile(BorderEffect, defaults);
        item->enableFileEffect(BorderEffect, false);
    }
    zmsg::post<ZMsg::FileAdded>(item, true, false);
    if ((item->mediaType() & liveSourceTypes()) && item->renderRect()) {
        item->renderRect()->dstRect() = m_dstRect;
        item->renderRect()->update(true);
    }
    // No lock is held across the wait: others may use or remove the item meanwhile
    if (!registry->isAlive(item) || !item->tryLockForWrite())
        qCWarning(addLog) << "ProgramFile is bad" << m_guid;
    else
        item->unlock();
    ZReadyWait::syncRequestOnMain(ZReadyWait::FilesLoaded, {m_guid}, 5000);

    item = findFileItem(m_guid);
    if (!item)
        m_made = nullptr;
    ZProgramItem *owner = item ? item->program() : nullptr;
    const bool ownPlay = owner && owner->isProgramPlaying() && !owner->isPreedit();
    // The hosts agree on [clock, play], so every host holds or plays the item on the same frame
    const QVariantList agreed = point.wait(5000, 149, [ownPlay] {
        return QVariantList{qint64(ZShowEngine::correctClock(2)), ownPlay};
    }).toList();
    const qint64 clock = agreed.value(0).toLongLong();
    const bool play = agreed.value(1).toBool();
    if (!item)
        return;
    auto command = QSharedPointer<PlayPause>::create(m_guid, play, clock);
    ZCMD::executeCommand(command);
}

} // namespace ProgramFile
} // namespace CmdImpl
