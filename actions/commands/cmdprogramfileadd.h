#pragma once

#include <QPointer>
#include <QString>

#include "reelboxtypes.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

// Places a media item on a layer as a new file item under the builder's GUID and plays or pauses
// it at the clock agreed with the other hosts.
class ZV_EXPORT Add : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 501;
    int type() const override { return TypeId; }

    Add(const QString &guid, const QString &mediaGuid, const QString &layerGuid, const PointRect &dstRect,
        int creationValue, bool independent);
    explicit Add(const ZDataPack &pack);

    QString guid() const { return m_guid; }
    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override;
    // Nothing when the media or the layer is gone; waits up to 5000 ms for the item to load.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_guid;
    QString m_media;
    QString m_layer;
    QPointer<ZProgramFileItemBase> m_result;
    PointRect m_dstRect{};
    int m_creationValue = 0;
    bool m_independent = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
