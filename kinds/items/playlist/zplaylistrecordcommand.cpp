#include "kinds/items/playlist/zplaylistrecordcommand.h"

#include "base/core/zcommandpacks.h"

namespace CmdImpl {
namespace Media {

PlaylistRecordCommand::PlaylistRecordCommand(const QString &guid, const st_PlayListParam &record, const QPixmap &cover)
    : m_guid(guid), m_record(record), m_cover(cover)
{
    writeFields(*this);
}

PlaylistRecordCommand::PlaylistRecordCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

QVariant PlaylistRecordCommand::coverBytes(const QPixmap &cover)
{
    return ZCMD::pictureBytes(cover);
}

QPixmap PlaylistRecordCommand::coverOf(const QVariant &bytes)
{
    return ZCMD::pictureFromBytes(bytes.toByteArray());
}

} // namespace Media
} // namespace CmdImpl
