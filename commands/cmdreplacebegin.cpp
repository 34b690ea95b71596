#include "cmdreplacebegin.h"

#include "zmediaitembase.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zswitchdetector.h"

namespace CmdImpl {
namespace ProgramFile {

ReplaceBegin::ReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer, ZMediaItemBase *media,
                           const QString &programGuid, const PointRect &dstRect, bool builderFlag,
                           IZorvaneMedia *sharedCore, bool keepCloneAndModes, bool keepClone)
    : ZCMD::ZCommandAction(), m_guid(guid), m_oldGuid(oldGuid), m_layer(layer), m_media(media),
      m_program(programGuid), m_dstRect(dstRect), m_builderFlag(builderFlag), m_sharedCore(sharedCore),
      m_keepCloneAndModes(keepCloneAndModes), m_keepClone(keepClone)
{
}

void ReplaceBegin::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QVariant none = QVariant::fromValue<ZProgramFileItemBase *>(nullptr);
    if (!m_media || !m_layer || !dynamic_cast<ZProgramItem *>(registry->find(m_program)))
        return setResult(none);
    if (!ZSwitchDetector::instance()->canSwitch())
        return setResult(none);
    auto *old = dynamic_cast<ZProgramFileItemBase *>(registry->find(m_oldGuid));
    ZProgramManager *manager = ZProgramManager::instance();
    ZProgramFileItemBase *made = nullptr;
    if (old) {
        made = manager->createFileItem(m_guid, m_media, m_sharedCore, m_layer, old->destinationRect(), 0, false, false,
                                       false);
        if (!made)
            return setResult(none);
        made->copySettingsFrom(old, m_keepCloneAndModes, m_keepClone, false);
        if (ZProgramLayerItem *layer = made->layer())
            layer->insertFileItem(made, layer->indexOf(old) + 1);
        ZMsgEngine::instance()->postMessage(1259, static_cast<QObject *>(made), false);
    } else {
        made = manager->createFileItem(m_guid, m_media, nullptr, m_layer, m_dstRect, 0, false, true, true);
    }
    m_result = made;
    return setResult(QVariant::fromValue(made));
}

} // namespace ProgramFile
} // namespace CmdImpl
