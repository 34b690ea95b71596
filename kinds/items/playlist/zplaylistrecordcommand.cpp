#include "kinds/items/playlist/zplaylistrecordcommand.h"

#include "base/core/zcommandpacks.h"

namespace CmdImpl {
namespace Media {

PlaylistRecordCommand::PlaylistRecordCommand(const QString &guid, const st_PlayListParam &record, const QPixmap &cover)
    : m_guid(guid), m_record(record), m_cover(cover)
{
    writeArg(0, m_guid);
    ZDataPack child = writeRecordArg(1);
    m_record.pack(child);
    // A picture value would not pass the readers of stored and received packs
    writeArg(2, ZCMD::pictureBytes(m_cover));
}

PlaylistRecordCommand::PlaylistRecordCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack child = readRecordArg(1);
    if (child.isValid())
        m_record.unpack(child);
    QByteArray bytes;
    readArg(2, bytes);
    m_cover = ZCMD::pictureFromBytes(bytes);
}

} // namespace Media
} // namespace CmdImpl
