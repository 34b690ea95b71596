#pragma once

#include <QPointer>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Places a copy of a file item under the builder's GUID; when the source is gone, places the
// media item as Add does and gives it the clone identity.
class ZV_EXPORT Clone : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Clone, 526)

public:
    Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &dstRect,
          const QString &layerGuid = QStringLiteral("invalid"), bool visible = true,
          const QString &cloneId = QStringLiteral("invalid"));
    // The destination is the source's moved by 100 right and down; nothing is written when the
    // source is no file item, so a forwarded copy does nothing.
    Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const QString &layerGuid,
          bool visible, const QString &cloneId);
    explicit Clone(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Clone::m_guid), ZCMD::arg(1, &Clone::m_source),
                               ZCMD::arg(2, &Clone::m_media), ZCMD::arg(3, &Clone::m_dstRectText),
                               ZCMD::arg(4, &Clone::m_visible), ZCMD::arg(5, &Clone::m_layer),
                               ZCMD::arg(6, &Clone::m_cloneId));
    }

    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override { return QVariant::fromValue(m_made.data()); }
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_guid;
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_source;
    QString m_media;
    QString m_dstRectText;
    bool m_visible = true;
    QPointer<ZProgramFileItemBase> m_made;
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    QString m_cloneId;
};

} // namespace ProgramFile
} // namespace CmdImpl
