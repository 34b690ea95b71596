#pragma once

#include <QPixmap>

#include "st_playlistparam.h"
#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace Media {

// A command on a play list: its GUID (key 0), its settings (key 1, in a child pack) and the cover
// made from them when the command is built (key 2), so every host stores the same picture.
class ZV_EXPORT PlaylistRecordCommand : public ZCMD::ZCommandAction
{
public:
    PlaylistRecordCommand(const QString &guid, const st_PlayListParam &record, const QPixmap &cover)
        : m_guid(guid), m_record(record), m_cover(cover)
    {
        writeArg(0, m_guid);
        ZDataPack child = writeRecordArg(1);
        m_record.pack(child);
        writeArg(2, QVariant::fromValue(m_cover));
    }
    explicit PlaylistRecordCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
    {
        readArg(0, m_guid);
        const ZDataPack child = readRecordArg(1);
        if (child.isValid())
            m_record.unpack(child);
        readArg(2, m_cover);
    }

    QString guid() const { return m_guid; }
    const st_PlayListParam &record() const { return m_record; }
    const QPixmap &cover() const { return m_cover; }

protected:
    QString m_guid;
    st_PlayListParam m_record;
    QPixmap m_cover;
};

} // namespace Media
} // namespace CmdImpl
