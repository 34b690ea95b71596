#include "actions/commands/cmdprogramfileclone.h"

#include "actions/commands/cmdprogramfileadd.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

Clone::Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &dstRect,
             const QString &layerGuid, bool visible, const QString &cloneId)
    : m_guid(guid), m_source(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(sourceGuid)), m_media(mediaGuid),
      m_dstRectText(pointRectToString(dstRect)), m_visible(visible),
      m_layer(ZCMD::ZObjectRef<ZProgramLayerItem>::fromGuid(layerGuid)), m_cloneId(cloneId)
{
    writeFields(*this);
}

Clone::Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const QString &layerGuid,
             bool visible, const QString &cloneId)
    : m_guid(guid), m_source(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(sourceGuid)), m_media(mediaGuid),
      m_visible(visible), m_layer(ZCMD::ZObjectRef<ZProgramLayerItem>::fromGuid(layerGuid)), m_cloneId(cloneId)
{
    ZProgramFileItemBase *source = m_source;
    if (!source)
        return;
    PointRect place{};
    if (ZRenderRectBase *rect = source->renderRect())
        place = rect->dstRect();
    for (PointD &corner : place.pt) {
        corner.x += 100;
        corner.y += 100;
    }
    m_dstRectText = pointRectToString(place);
    writeFields(*this);
}

Clone::Clone(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Clone::redo()
{
    ZProgramLayerItem *layer = m_layer;
    if (ZProgramFileItemBase *source = m_source) {
        ZDataPack bound = source->pack();
        bound.updateBoundValuesRecursive();
        ZDataPack pack = bound.clone();
        pack.setValue(QStringLiteral("guid"), m_guid);
        pack.setValue(QStringLiteral("position"), m_dstRectText);
        // The copy is shown as the command says, on the canvas and the outputs at once
        m_made = source->clone(pack, layer, m_visible, m_cloneId);
        return;
    }
    if (!ZSafeObjectRegistry::instance()->contains(m_media))
        return;
    auto add =
        QSharedPointer<Add>::create(m_guid, m_media, m_layer.guid(), pointRectFromString(m_dstRectText), 0, false);
    add->setFlags(0);
    m_made = ZCMD::executeCommand(add).value<ZProgramFileItemBase *>();
    if (m_made)
        m_made->setCloneID(m_cloneId);
}

} // namespace ProgramFile
} // namespace CmdImpl
