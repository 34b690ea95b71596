#include "actions/commands/cmdreplacebegin.h"

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdreplaceswitch.h"
#include "actions/commands/cmdtoolentry.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"

namespace CmdImpl {
namespace ProgramFile {

ReplaceBegin::ReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer, ZMediaItemBase *media,
                           const QString &programGuid, const PointRect &dstRect, bool builderFlag,
                           IZorvaneMedia *sharedCore, bool keepCloneAndModes, bool keepClone)
    : m_guid(guid), m_old(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(oldGuid)), m_media(media),
      m_program(ZCMD::ZObjectRef<ZProgramItem>::fromGuid(programGuid)), m_layer(layer), m_dstRect(dstRect),
      m_builderFlag(builderFlag), m_sharedCore(sharedCore), m_keepCloneAndModes(keepCloneAndModes),
      m_keepClone(keepClone), m_instanceGuid(ZSafeObjectRegistry::createGuid())
{
    writeFields(*this);
}

ReplaceBegin::ReplaceBegin(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ReplaceBegin::redo()
{
    ZProgramLayerItem *layer = m_layer;
    if (!m_media || !layer || !m_program)
        return;
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    ZProgramFileItemBase *old = m_old;
    // A tool entrance places the item it makes, under the builder's GUID on every host
    ZMediaItemBase *media = mediaToPlace(m_media, m_instanceGuid);
    if (!media)
        return;
    ZProgramManager *manager = ZProgramManager::instance();
    if (!old) {
        m_made = manager->createFileItem(m_guid, media, nullptr, layer, m_dstRect, 0, false, true, true);
        return;
    }
    PointRect place = old->destinationRect();
    if (ZRenderRectBase *rect = old->renderRect())
        place = rect->dstRect();
    ZProgramFileItemBase *made =
        manager->createFileItem(m_guid, media, m_sharedCore, layer, place, 0, false, false, false);
    if (!made)
        return;
    m_made = made;
    made->copySettingsFrom(old, m_keepCloneAndModes, m_keepClone, false);
    // After the settings, which bring the old item's opacity: the fade shows the new item
    if (ZRenderRectBase *rect = made->renderRect()) {
        if (ReplaceSwitchSettings::read().fadesIn())
            rect->resetEffectAlpha(0.0f);
        rect->setVisible(true, true);
    }
    if (ZProgramLayerItem *placed = made->layer())
        placed->insertFileItem(made, placed->indexOf(old) + 1);
    zmsg::post<ZMsg::FileListChanged>(nullptr, made, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
