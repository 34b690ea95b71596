#pragma once

#include <QMap>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Puts an item for a new file in the old item's place in playlists, pre-plans and programs.
// The constructor makes the new item's GUID and a fresh GUID per program file showing the old
// item, so every host gives the copies the same GUIDs.
class ZV_EXPORT ReplaceMedia : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 208;
    int type() const override { return TypeId; }

    ReplaceMedia(const QString &itemGuid, const QString &path);

    explicit ReplaceMedia(const ZDataPack &pack);

    void redo() override;
    QString newGuid() const { return m_newGuid; }
    QMap<QString, QString> fileGuids() const { return m_fileGuids; }

protected:
    int attributes() const override { return 0x21; }

private:
    QString m_itemGuid;
    QString m_path;
    QString m_newGuid;
    QMap<QString, QString> m_fileGuids;
};

} // namespace Media
} // namespace CmdImpl
