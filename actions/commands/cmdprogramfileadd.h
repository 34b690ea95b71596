#pragma once

#include <QPointer>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "actions/commands/cmdfilelookup.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

class ZMediaItemBase;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Places a media item on a layer as a new file item under the builder's GUID and plays or pauses
// it at the clock agreed with the other hosts.
class ZV_EXPORT Add : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Add, 501)

public:
    Add(const QString &guid, const QString &mediaGuid, const QString &layerGuid, const PointRect &dstRect,
        int creationValue, bool independent);
    explicit Add(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Add::m_guid), ZCMD::arg(1, &Add::m_media), ZCMD::arg(2, &Add::m_layer),
                               ZCMD::argVia<&pointRectArg, &pointRectOfArg>(3, &Add::m_dstRect),
                               ZCMD::arg(4, &Add::m_creationValue), ZCMD::arg(5, &Add::m_independent));
    }

    QString guid() const { return m_guid; }
    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override;
    // Nothing when the media or the layer is gone; waits up to 5000 ms for the item to load.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_guid;
    ZCMD::ZObjectRef<ZMediaItemBase> m_media;
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    QPointer<ZProgramFileItemBase> m_made;
    PointRect m_dstRect{};
    int m_creationValue = 0;
    bool m_independent = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
