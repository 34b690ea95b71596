#pragma once

#include <QPointer>
#include <QString>

#include "reelboxtypes.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

class IZorvaneMedia;
class ZMediaItemBase;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Makes the replacement of one file item: a file item of the new media under the builder's GUID,
// right after the old one, taking over its settings; hidden until the fade shows it.
class ZV_EXPORT ReplaceBegin : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 505;
    int type() const override { return TypeId; }

    ReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer, ZMediaItemBase *media,
                 const QString &programGuid, const PointRect &dstRect, bool builderFlag, IZorvaneMedia *sharedCore,
                 bool keepCloneAndModes, bool keepClone);
    explicit ReplaceBegin(const ZDataPack &pack);
    ZProgramFileItemBase *result() const { return m_result.data(); }
    // GUID of the media item a tool entrance makes, the same on every host (made by the builder).
    QString instanceGuid() const { return m_instanceGuid; }
    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override { return QVariant::fromValue(m_result.data()); }
    // Nothing without media, layer or program, or while switches are refused.
    void redo() override;

private:
    QString m_guid;
    QString m_oldGuid;
    ZMediaItemBase *m_media = nullptr;
    QPointer<ZProgramFileItemBase> m_result;
    QString m_program;
    ZProgramLayerItem *m_layer = nullptr;
    PointRect m_dstRect{};
    bool m_builderFlag = false;
    IZorvaneMedia *m_sharedCore = nullptr;
    bool m_keepCloneAndModes = false;
    bool m_keepClone = false;
    QString m_instanceGuid;
};

} // namespace ProgramFile
} // namespace CmdImpl
