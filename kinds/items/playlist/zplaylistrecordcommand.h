#pragma once

#include <QPixmap>

#include "model/media/st_playlistparam.h"
#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace Media {

// A command on a play list: its GUID (key 0), its settings (key 1, in a child pack) and the cover
// made from them when the command is built (key 2, PNG bytes: a picture value would not pass the
// readers of stored and received packs), so every host stores the same picture.
class ZV_EXPORT PlaylistRecordCommand : public ZCMD::ZCommandAction
{
public:
    PlaylistRecordCommand(const QString &guid, const st_PlayListParam &record, const QPixmap &cover);
    explicit PlaylistRecordCommand(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &PlaylistRecordCommand::m_guid), ZCMD::record(1, &PlaylistRecordCommand::m_record),
                               ZCMD::argVia<&coverBytes, &coverOf>(2, &PlaylistRecordCommand::m_cover));
    }

    QString guid() const { return m_guid; }
    const st_PlayListParam &record() const { return m_record; }
    const QPixmap &cover() const { return m_cover; }

protected:
    static QVariant coverBytes(const QPixmap &cover);
    static QPixmap coverOf(const QVariant &bytes);

    QString m_guid;
    st_PlayListParam m_record;
    QPixmap m_cover;
};

} // namespace Media
} // namespace CmdImpl
