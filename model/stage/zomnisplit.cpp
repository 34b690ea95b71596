#include "model/stage/zomnisplit.h"

#include <QByteArray>
#include <functional>

namespace zomnisplit {

QList<OmniRegion> wholeDisplay(const QSize &s)
{
    return {{QRectF(0, 0, s.width(), s.height()), QStringLiteral("all")}};
}

QList<OmniRegion> twoHalves(const QSize &s)
{
    const int w = s.width(), h = s.height();
    return {{QRectF(0, 0, w / 2, h), QStringLiteral("1/3")}, {QRectF(w / 2, 0, w / 2, h), QStringLiteral("2/4")}};
}

QList<OmniRegion> fourStrips(const QSize &s)
{
    const qint64 w = s.width(), h = s.height();
    QList<OmniRegion> regions;
    for (int k = 0; k < 4; ++k)
        regions.append({QRectF(qreal(k * w / 4), 0, qreal(w / 4), qreal(h)), QString::number(k + 1)});
    return regions;
}

QList<OmniRegion> fourQuadrants(const QSize &s)
{
    const int w = s.width(), h = s.height();
    const qreal hw = w / 2, hh = h / 2;
    // Listed row by row, named down the left column first
    return {{QRectF(0, 0, hw, hh), QStringLiteral("1")},
            {QRectF(hw, 0, hw, hh), QStringLiteral("3")},
            {QRectF(0, hh, hw, hh), QStringLiteral("2")},
            {QRectF(hw, hh, hw, hh), QStringLiteral("4")}};
}

} // namespace zomnisplit

namespace ZOmniSplit {

QList<OmniRegion> splitRegions(const QSize &size)
{
    struct Rule
    {
        bool (*accepts)(const QSize &);
        QList<OmniRegion> (*split)(const QSize &);
    };
    static const Rule rules[] = {
        {[](const QSize &s) { return s.width() == 1920 && s.height() == 1080; }, zomnisplit::wholeDisplay},
        {[](const QSize &s) { return s.width() == 3840 && s.height() == 1080; }, zomnisplit::twoHalves},
        {[](const QSize &s) { return s.height() <= 1200; }, zomnisplit::fourStrips},
        {[](const QSize &s) { return s.height() > 1200; }, zomnisplit::fourQuadrants},
    };
    for (const Rule &rule : rules) {
        if (rule.accepts(size))
            return rule.split(size);
    }
    return {};
}

bool isOmniEdid(const unsigned char *edid, int length)
{
    if (!edid || length < 128)
        return false;
    const QByteArray text(reinterpret_cast<const char *>(edid) + 113, 13);
    return text.startsWith("PSOmni") || text.startsWith("Omni");
}

QString omniEdidName(const unsigned char *edid, int length)
{
    if (!isOmniEdid(edid, length))
        return QString();
    QByteArray text(reinterpret_cast<const char *>(edid) + 113, 13);
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    // The device's spelling "PSOmni" with the separator and the digit as the device gives them
    const QString name = QString::fromLocal8Bit(text);
    const int at = name.indexOf(QLatin1String("PSOmni"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        return QStringLiteral("PSOmni") + name.mid(at + 6, 2);
    return QStringLiteral("Omni");
}

int omniEdidIndex(const unsigned char *edid, int length)
{
    const QString name = omniEdidName(edid, length);
    if (name.isEmpty() || !name.toUpper().contains(QLatin1String("OMNI")))
        return -1;
    const int at = name.indexOf(QLatin1String("PSOmni"));
    if (at < 0)
        return 0;
    // The digit after the separator
    const int digitAt = at + 7;
    if (digitAt >= name.size())
        return -1;
    const QChar c = name.at(digitAt);
    const int digit = c.isDigit() ? c.digitValue() : 0;
    return qMax(digit - 1, 1);
}

} // namespace ZOmniSplit
