#include "transsingle.h"

#include <QDir>
#include <QFileInfo>

void TransSingle::copyParams(const TransSingle &other)
{
    objPath = other.objPath;
    encode = other.encode;
    quality = other.quality;
    size = other.size;
    fps = other.fps;
    bitrate = other.bitrate;
    keepAudio = other.keepAudio;
    autoBitrate = other.autoBitrate;
    fpsIndex = other.fpsIndex;
    sizeIndex = other.sizeIndex;
}

void TransSingle::takeChosenParams(const TransSingle &chosen)
{
    const QString kept = objPath;
    const bool sameFolder = QDir::cleanPath(targetFolder()) == QDir::cleanPath(chosen.objPath);
    copyParams(chosen);
    if (sameFolder)
        objPath = kept;
}

QString TransSingle::targetFolder() const
{
    const QFileInfo info(objPath);
    if (info.isDir())
        return objPath;
    return info.absoluteDir().absolutePath();
}

bool TransSingle::differs(const TransSingle &other) const
{
    return QDir::cleanPath(targetFolder()) != QDir::cleanPath(other.objPath) || encode != other.encode
        || quality != other.quality || size != other.size || fps != other.fps || bitrate != other.bitrate
        || keepAudio != other.keepAudio || autoBitrate != other.autoBitrate || fpsIndex != other.fpsIndex
        || sizeIndex != other.sizeIndex;
}

namespace SidekickParams {

const QVector<QSize> &commonResolutions()
{
    static const QVector<QSize> table{
        {3840, 2160}, {2560, 1600}, {2560, 1440}, {2048, 1536}, {2048, 1280}, {1920, 2160}, {1920, 1440},
        {1920, 1200}, {1920, 1080}, {1768, 992}, {1680, 1050}, {1600, 1200}, {1600, 1024}, {1600, 900},
        {1366, 768}, {1360, 768}, {1280, 1024}, {1280, 960}, {1280, 800}, {1280, 768}, {1280, 720},
        {1176, 664}, {1152, 864}, {1024, 768}, {800, 600}};
    return table;
}

int chooseVideoCodec(int encode, const QString &sourceCodec, const QSize &size)
{
    if (encode >= 1 && encode <= 3)
        return encode;
    const QString codec = sourceCodec.toLower();
    if (codec == QLatin1String("h264"))
        return 1;
    if (codec == QLatin1String("h265"))
        return 2;
    if (codec == QLatin1String("vp9"))
        return 3;
    return (size.width() > 3840 || size.height() > 2160) ? 2 : 1;
}

QString codecName(int codec)
{
    switch (codec) {
    case 2:
        return QStringLiteral("h265");
    case 3:
        return QStringLiteral("vp9");
    default:
        return QStringLiteral("h264");
    }
}

} // namespace SidekickParams
