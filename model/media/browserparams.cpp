#include "model/media/browserparams.h"

#include <QByteArray>
#include <QIODevice>

BrowserParams::BrowserParams() : urls{defaultStartPage()}, url(defaultStartPage()) {}

QString BrowserParams::defaultStartPage()
{
    return QStringLiteral("about:blank");
}

bool BrowserParams::operator==(const BrowserParams &other) const
{
    return urls == other.urls && pageSize == other.pageSize && windowRect == other.windowRect
           && fullScreen == other.fullScreen && url == other.url;
}

QString BrowserParams::toBase64() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << *this;
    return QString::fromLocal8Bit(bytes.toBase64());
}

BrowserParams BrowserParams::fromBase64(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLocal8Bit());
    QDataStream stream(bytes);
    stream.setVersion(StreamVersion);
    BrowserParams params;
    stream >> params;
    return params;
}

QDataStream &operator<<(QDataStream &stream, const BrowserParams &params)
{
    stream << params.windowRect << params.fullScreen << params.urls << params.url << params.key << params.hidden
           << params.pageSize;
    return stream;
}

namespace browserparams {
// Read as Qt reads a string list (cleared, the count, the pages; empty when the data runs out
// inside it), but without first making room for the count, which is outside input: a vast count
// made Qt's reader allocate far beyond the bytes there are.
void readPages(QDataStream &stream, QStringList &pages)
{
    pages.clear();
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count; ++i) {
        QString page;
        stream >> page;
        if (stream.status() != QDataStream::Ok) {
            pages.clear();
            return;
        }
        pages << page;
    }
}
} // namespace browserparams

QDataStream &operator>>(QDataStream &stream, BrowserParams &params)
{
    // Qt's readers leave zero values once the data has run out.
    stream >> params.windowRect >> params.fullScreen;
    browserparams::readPages(stream, params.urls);
    stream >> params.url >> params.key >> params.hidden >> params.pageSize;
    return stream;
}
