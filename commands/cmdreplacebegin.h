#pragma once

#include <QPointer>
#include <QString>

#include "reelboxtypes.h"
#include "zcommandaction.h"

class IZorvaneMedia;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Makes the replacement of one file item: a file item of the new media under a given GUID, placed
// right after the old one and taking over its settings.
class ZV_EXPORT ReplaceBegin : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 505;
    int type() const override { return TypeId; }

    ReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer, ZMediaItemBase *media,
                 const QString &programGuid, const PointRect &dstRect, bool builderFlag, IZorvaneMedia *sharedCore,
                 bool keepCloneAndModes, bool keepClone);
    ZProgramFileItemBase *result() const { return m_result.data(); }
    // The new file item (ZProgramFileItemBase *), null when none was made.
    void redo() override;

private:
    QString m_guid;
    QString m_oldGuid;
    QPointer<ZProgramLayerItem> m_layer;
    QPointer<ZMediaItemBase> m_media;
    QString m_program;
    PointRect m_dstRect{};
    bool m_builderFlag = false;
    IZorvaneMedia *m_sharedCore = nullptr;
    bool m_keepCloneAndModes = false;
    bool m_keepClone = false;
    QPointer<ZProgramFileItemBase> m_result;
};

} // namespace ProgramFile
} // namespace CmdImpl
