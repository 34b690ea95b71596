#include "model/stage/st_monitorinfostru.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"

namespace stmonitorinfo {

const char *const SplicingTexts[] = {"1x1", "1x2", "1x3", "1x4", "2x1", "2x2", "3x1", "4x1"};
constexpr int SplicingCount = int(sizeof(SplicingTexts) / sizeof(SplicingTexts[0]));

// A size the editor can make: a number from 0 to the largest.
bool saneSize(float value, int largest)
{
    return std::isfinite(value) && value >= 0.0f && value <= float(largest);
}

// A place on the canvas the editor can make: every corner a number within twice the largest
// output each way, the whole (turned any way) no wider or taller than the largest output's two
// sides together.
bool sanePlace(const PointRect &place)
{
    constexpr double W = st_MonitorInfoStru::MaxWidth;
    constexpr double H = st_MonitorInfoStru::MaxHeight;
    double left = place.pt[0].x, right = left, top = place.pt[0].y, bottom = top;
    for (const PointD &corner : place.pt) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || std::abs(corner.x) > 2 * W || std::abs(corner.y) > 2 * H)
            return false;
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return right - left <= W + H && bottom - top <= W + H;
}

} // namespace stmonitorinfo

bool st_MonitorNDIConfig::operator==(const st_MonitorNDIConfig &other) const
{
    return ndi_on == other.ndi_on && ndi_w == other.ndi_w && ndi_h == other.ndi_h && ndi_fps == other.ndi_fps;
}

QString st_MonitorInfoStru::splicingText(int value)
{
    if (value < 0 || value >= stmonitorinfo::SplicingCount)
        return QString();
    return QString::fromLatin1(stmonitorinfo::SplicingTexts[value]);
}

int st_MonitorInfoStru::splicingFromText(const QString &text)
{
    for (int i = 0; i < stmonitorinfo::SplicingCount; ++i) {
        if (text == QLatin1String(stmonitorinfo::SplicingTexts[i]))
            return i;
    }
    return 0;
}

st_MonitorNDIConfig st_MonitorInfoStru::ndiConfig() const
{
    return st_MonitorNDIConfig{ndi_on, ndi_w, ndi_h, ndi_fps};
}

void st_MonitorInfoStru::setNdiConfig(const st_MonitorNDIConfig &config)
{
    ndi_on = config.ndi_on;
    ndi_w = config.ndi_w;
    ndi_h = config.ndi_h;
    ndi_fps = config.ndi_fps;
}

void st_MonitorInfoStru::pack(ZDataPack pack) const
{
    pack.setValue("guid", guid);
    pack.setValue("splicing", splicingText(splicing));
    pack.setValue("virtualID", virtualID);
    pack.setValue("name", name);
    pack.setValue("width", width);
    pack.setValue("height", height);
    pack.setValue("bNameHidden", bNameHidden);
    pack.setValue("bClosed", bClosed);
    pack.setValue("angle", angle);
    pack.setValue("transform", transform);
    pack.setValue("position", pointRectToString(position));
    pack.setValue("posInSrceenMangeDlg", pointRectToString(posInSrceenMangeDlg));
    pack.setValue("originalrect", rectToString(originalrect));
    pack.setValue("iBindPort", iBindPort);
    pack.setValue("edid", edid);
    pack.setValue("address", address);
    pack.setValue("deformation", deformation);
    pack.setValue("merge", merge);
    pack.setValue("spcialShaped", spcialShaped);
    pack.setValue("darkCompensate", darkCompensate);
    pack.setValue("userName", userName);
    pack.setValue("ndi_on", ndi_on);
    pack.setValue("ndi_w", ndi_w);
    pack.setValue("ndi_h", ndi_h);
    pack.setValue("ndi_fps", ndi_fps);
    pack.setValue("omni", omni);
}

void st_MonitorInfoStru::unpack(const ZDataPack &pack)
{
    guid = pack.value("guid", ZSafeObjectRegistry::createGuid()).toString();
    virtualID = pack.value("virtualID", ZSafeObjectRegistry::createGuid()).toString();
    splicing = splicingFromText(pack.value("splicing", QStringLiteral("1x1")).toString());
    name = pack.value("name").toString();
    edid = pack.value("edid").toString();
    address = pack.value("address").toString();
    deformation = pack.value("deformation").toString();
    merge = pack.value("merge").toString();
    spcialShaped = pack.value("spcialShaped").toString();
    userName = pack.value("userName").toString();
    // Sizes are stored as floats; a fractional size must not be cut to a whole number.
    width = pack.value("width").toFloat();
    height = pack.value("height").toFloat();
    angle = pack.value("angle").toFloat();
    bNameHidden = pack.value("bNameHidden").toBool();
    bClosed = pack.value("bClosed").toBool();
    transform = pack.value("transform").toInt();
    // A monitor written without a binding or an Omni index is unbound and no Omni output.
    iBindPort = pack.value("iBindPort", -1).toInt();
    omni = pack.value("omni", -1).toInt();
    darkCompensate = pack.value("darkCompensate").toInt();
    posInSrceenMangeDlg = pointRectFromString(pack.value("posInSrceenMangeDlg").toString());
    position = pointRectFromString(pack.value("position").toString());
    originalrect = rectFromString(pack.value("originalrect").toString());
    ndi_on = pack.value("ndi_on", false).toBool();
    ndi_w = pack.value("ndi_w", 1920).toInt();
    ndi_h = pack.value("ndi_h", 1080).toInt();
    ndi_fps = pack.value("ndi_fps", 25).toInt();
    boundedFields = boundToSaneRange();
}

QStringList st_MonitorInfoStru::boundToSaneRange()
{
    using stmonitorinfo::saneSize;
    using stmonitorinfo::sanePlace;
    QStringList fields;
    if (!saneSize(width, MaxWidth)) {
        width = 0.0f;
        fields << QStringLiteral("width");
    }
    if (!saneSize(height, MaxHeight)) {
        height = 0.0f;
        fields << QStringLiteral("height");
    }
    if (!sanePlace(position)) {
        position = PointRect{};
        fields << QStringLiteral("position");
    }
    if (!sanePlace(posInSrceenMangeDlg)) {
        posInSrceenMangeDlg = PointRect{};
        fields << QStringLiteral("posInSrceenMangeDlg");
    }
    // X holds window places in 16 bits
    const auto inX = [](qint64 start, qint64 length) {
        return length >= 0 && length <= MaxDesktopSide && start >= -32768 && start + length <= 32767;
    };
    if (!inX(originalrect.x(), originalrect.width()) || !inX(originalrect.y(), originalrect.height())) {
        originalrect = QRect(0, 0, 0, 0);
        fields << QStringLiteral("originalrect");
    }
    return fields;
}

QString rectToString(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height());
}

QRect rectFromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4)
        return QRect(0, 0, 0, 0);
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const double v = parts.at(i).trimmed().toFloat();
        // Truncated toward zero; non-numbers give 0 and values are held far enough inside the
        // int range that the rectangle's edges cannot overflow.
        constexpr double Limit = 1 << 28;
        values[i] = std::isfinite(v) ? int(qBound(-Limit, v, Limit)) : 0;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}
