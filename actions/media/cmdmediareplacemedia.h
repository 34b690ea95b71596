#pragma once

#include <QMap>

#include "base/core/zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Puts an item for a new file in the old item's place in playlists, pre-plans and programs.
// The constructor makes the new item's GUID and a fresh GUID per program file showing the old
// item, so every host gives the copies the same GUIDs.
class ZV_EXPORT ReplaceMedia : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ReplaceMedia, 208)

public:
    ReplaceMedia(const QString &itemGuid, const QString &path);

    explicit ReplaceMedia(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = ReplaceMedia;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_item), ZCMD::arg(1, &C::m_path), ZCMD::arg(2, &C::m_newGuid),
                               ZCMD::map(3, &C::m_fileGuids));
    }

    void redo() override;
    QString newGuid() const { return m_newGuid; }
    QMap<QString, QString> fileGuids() const { return m_fileGuids; }

protected:
    int attributes() const override { return 0x21; }

private:
    ZCMD::ZObjectRef<ZMediaItemBase> m_item;
    QString m_path;
    QString m_newGuid;
    QMap<QString, QString> m_fileGuids;
};

} // namespace Media
} // namespace CmdImpl
