#include "model/stage/st_pushstreamstru.h"

#include <QStringList>

void st_PushStreamStru::pack(ZDataPack pack) const
{
    pack.setValue(QStringLiteral("address"), address);
    pack.setValue(QStringLiteral("enable"), enable);
    pack.setValue(QStringLiteral("fps"), fps);
    pack.setValue(QStringLiteral("monitor"), monitor);
    pack.setValue(QStringLiteral("resolution"), resolution);
    pack.setValue(QStringLiteral("videoRate"), videoRate);
}

void st_PushStreamStru::unpack(const ZDataPack &pack)
{
    address = pack.value(QStringLiteral("address"), QString()).toString();
    enable = pack.value(QStringLiteral("enable"), false).toBool();
    fps = pack.value(QStringLiteral("fps"), 0).toInt();
    monitor = pack.value(QStringLiteral("monitor"), QString()).toString();
    resolution = pack.value(QStringLiteral("resolution"), QString()).toString();
    videoRate = pack.value(QStringLiteral("videoRate"), 0).toInt();
}

bool st_PushStreamStru::isAcceptedRate(int rate)
{
    static const int rates[] = {256, 512, 1024, 2048, 3072, 4096, 6144};
    for (int accepted : rates) {
        if (accepted == rate)
            return true;
    }
    return false;
}

int st_PushStreamStru::normalisedRate(int rate)
{
    return isAcceptedRate(rate) ? rate : 256;
}

bool st_PushStreamStru::parseResolution(const QString &text, int *width, int *height)
{
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return false;
    bool wOk = false;
    bool hOk = false;
    const int w = parts[0].toInt(&wOk, 10);
    const int h = parts[1].toInt(&hOk, 10);
    if (!wOk || !hOk || w <= 0 || h <= 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

bool st_PushStreamStru::acceptableAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("rtmp://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("rtmps://"), Qt::CaseInsensitive);
}

QString st_PushStreamStru::maskedAddress(const QString &address)
{
    const int schemeEnd = address.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return address;
    const QString scheme = address.left(schemeEnd);
    QString rest = address.mid(schemeEnd + 3);
    QString query;
    const int queryAt = rest.indexOf(QLatin1Char('?'));
    if (queryAt >= 0) {
        query = QStringLiteral("?***");
        rest.truncate(queryAt);
    }
    int slash = rest.indexOf(QLatin1Char('/'));
    QString authority = slash < 0 ? rest : rest.left(slash);
    QString path = slash < 0 ? QString() : rest.mid(slash);
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority = QStringLiteral("***@") + authority.mid(at + 1);
    // The last path part of a stream address is its key
    if (scheme.startsWith(QLatin1String("rtmp"), Qt::CaseInsensitive) || scheme.startsWith(QLatin1String("srt"), Qt::CaseInsensitive)) {
        const int last = path.lastIndexOf(QLatin1Char('/'));
        if (last > 0 && last + 1 < path.size())
            path = path.left(last + 1) + QStringLiteral("***");
    }
    return scheme + QStringLiteral("://") + authority + path + query;
}
