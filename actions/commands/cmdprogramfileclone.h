#pragma once

#include <QPointer>
#include <QString>

#include "reelboxtypes.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

// Places a copy of a file item under the builder's GUID; when the source is gone, places the
// media item as Add does and gives it the clone identity.
class ZV_EXPORT Clone : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 526;
    int type() const override { return TypeId; }

    Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &dstRect,
          const QString &layerGuid = QStringLiteral("invalid"), bool visible = true,
          const QString &cloneId = QStringLiteral("invalid"));
    // The destination is the source's moved by 100 right and down; nothing is written when the
    // source is no file item, so a forwarded copy does nothing.
    Clone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid, const QString &layerGuid,
          bool visible, const QString &cloneId);
    explicit Clone(const ZDataPack &pack);

    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override { return QVariant::fromValue(m_result.data()); }
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    void write();

    QString m_guid;
    QString m_source;
    QString m_media;
    QString m_dstRectText;
    bool m_visible = true;
    QPointer<ZProgramFileItemBase> m_result;
    QString m_layer;
    QString m_cloneId;
};

} // namespace ProgramFile
} // namespace CmdImpl
