#include "mediafileclips.h"

#include "playbackmedia.h"
#include "zvtestenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace mediafileclips {
namespace {
// Makes name in the media folder unless it is there (written under a temporary name first).
std::string makeClip(const char *name, const char *arguments)
{
    QDir().mkpath(zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR)));
    const QString path = zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR)) + QLatin1Char('/') + QString::fromUtf8(name);
    if (QFileInfo::exists(path))
        return path.toStdString();
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')));
    const QString temporary = path + QStringLiteral(".%1.part").arg(::getpid()) + suffix;
    QProcess process;
    process.setProgram(QString::fromStdString(playbackmedia::ffmpegProgram()));
    process.setArguments(QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                     QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                         QString::fromUtf8(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                         QStringList{temporary});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (!ok || !QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (!QFileInfo::exists(path))
            return std::string();
    }
    return path.toStdString();
}
} // namespace

std::string videoOneSecond()
{
    return makeClip("mediafile_video_1s.mp4", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx264 "
                                              "-g 5 -pix_fmt yuv420p -an");
}

std::string picture()
{
    return makeClip("mediafile_picture.png", "-f lavfi -i testsrc2=size=64x48 -frames:v 1");
}
} // namespace mediafileclips
