#pragma once

#include <QPointer>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "actions/commands/cmdfilelookup.h"
#include "base/core/zcommandaction.h"
#include "model/show/zprogramfileitembase.h"

class IZorvaneMedia;
class ZMediaItemBase;
class ZProgramItem;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Makes the replacement of one file item: a file item of the new media under the builder's GUID,
// right after the old one, taking over its settings; hidden until the fade shows it.
class ZV_EXPORT ReplaceBegin : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ReplaceBegin, 505)

public:
    ReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer, ZMediaItemBase *media,
                 const QString &programGuid, const PointRect &dstRect, bool builderFlag, IZorvaneMedia *sharedCore,
                 bool keepCloneAndModes, bool keepClone);
    explicit ReplaceBegin(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ReplaceBegin::m_guid), ZCMD::arg(1, &ReplaceBegin::m_old),
                               ZCMD::target(2, &ReplaceBegin::m_media), ZCMD::target(3, &ReplaceBegin::m_layer),
                               ZCMD::arg(4, &ReplaceBegin::m_program), ZCMD::arg(5, &ReplaceBegin::m_builderFlag),
                               ZCMD::argVia<&pointRectArg, &pointRectOfArg>(6, &ReplaceBegin::m_dstRect),
                               ZCMD::arg(7, &ReplaceBegin::m_keepCloneAndModes),
                               ZCMD::arg(8, &ReplaceBegin::m_keepClone), ZCMD::arg(9, &ReplaceBegin::m_instanceGuid));
    }
    ZProgramFileItemBase *result() const { return m_made.data(); }
    // GUID of the media item a tool entrance makes, the same on every host (made by the builder).
    QString instanceGuid() const { return m_instanceGuid; }
    // The new file item (ZProgramFileItemBase *), null until a redo made one.
    QVariant getResult() const override { return QVariant::fromValue(m_made.data()); }
    // Nothing without media, layer or program, or while switches are refused.
    void redo() override;

private:
    QString m_guid;
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_old;
    ZCMD::ZObjectRef<ZMediaItemBase> m_media;
    QPointer<ZProgramFileItemBase> m_made;
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    PointRect m_dstRect{};
    bool m_builderFlag = false;
    IZorvaneMedia *m_sharedCore = nullptr;
    bool m_keepCloneAndModes = false;
    bool m_keepClone = false;
    QString m_instanceGuid;
};

} // namespace ProgramFile
} // namespace CmdImpl
