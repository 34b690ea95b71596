#include "zdecklinkformat.h"

namespace zdecklinkformat {
ZDeckLinkDetector &detector()
{
    static ZDeckLinkDetector installed;
    return installed;
}
} // namespace zdecklinkformat

bool detectDeckLinkInputFormat(const QString &deviceName, int &displayMode, QString &pixelFormat)
{
    const ZDeckLinkDetector &detect = zdecklinkformat::detector();
    if (!detect)
        return false;
    return detect(deviceName, displayMode, pixelFormat);
}

QString deckLinkModeName(int displayMode)
{
    if (displayMode < 0)
        return QString();
    // The driver's mode codes are four characters packed big-endian.
    QString name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((quint32(displayMode) >> shift) & 0xff);
        if (c < 0x20 || c > 0x7e)
            return QString();
        name.append(QLatin1Char(c));
    }
    return name;
}

void setDeckLinkDetector(const ZDeckLinkDetector &detector)
{
    zdecklinkformat::detector() = detector;
}
