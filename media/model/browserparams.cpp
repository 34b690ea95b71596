#include "browserparams.h"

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
    stream.setVersion(QDataStream::Qt_5_12);
    stream << *this;
    return QString::fromLocal8Bit(bytes.toBase64());
}

BrowserParams BrowserParams::fromBase64(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLocal8Bit());
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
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

QDataStream &operator>>(QDataStream &stream, BrowserParams &params)
{
    // Qt's readers leave zero values once the data has run out, and an empty list when it runs
    // out inside the list.
    stream >> params.windowRect >> params.fullScreen >> params.urls >> params.url >> params.key >> params.hidden
        >> params.pageSize;
    return stream;
}
