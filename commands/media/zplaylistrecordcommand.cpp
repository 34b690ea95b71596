#include "zplaylistrecordcommand.h"

#include <QBuffer>
#include <QImageReader>

namespace CmdImpl {
namespace Media {

PlaylistRecordCommand::PlaylistRecordCommand(const QString &guid, const st_PlayListParam &record, const QPixmap &cover)
    : m_guid(guid), m_record(record), m_cover(cover)
{
    writeArg(0, m_guid);
    ZDataPack child = writeRecordArg(1);
    m_record.pack(child);
    writeArg(2, coverBytes(m_cover));
}

PlaylistRecordCommand::PlaylistRecordCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack child = readRecordArg(1);
    if (child.isValid())
        m_record.unpack(child);
    QByteArray bytes;
    readArg(2, bytes);
    m_cover = coverOf(bytes);
}

QByteArray PlaylistRecordCommand::coverBytes(const QPixmap &cover)
{
    QByteArray bytes;
    if (cover.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    return bytes;
}

QPixmap PlaylistRecordCommand::coverOf(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QPixmap();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // The size is read from the header before any pixel is allocated
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 4096 || size.height() > 4096)
        return QPixmap();
    return QPixmap::fromImage(reader.read());
}

} // namespace Media
} // namespace CmdImpl
