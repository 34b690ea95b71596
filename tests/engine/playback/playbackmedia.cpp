#include "playbackmedia.h"
#include "zvtestenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <string>

#include <unistd.h>

namespace playbackmedia {
namespace {
QString mediaDir()
{
    static const QString dir = [] {
        QDir().mkpath(zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR)));
        return zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR));
    }();
    return dir;
}

bool runList(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QString::fromStdString(ffmpegProgram()));
    process.setArguments(QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                     QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                         arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForFinished(120000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes name in the media folder with the arguments (output path last) unless it is there.
std::string make(const QString &name, const QStringList &arguments, bool pipe = false)
{
    const QString path = mediaDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path.toStdString();
    const QString temporary = path + QStringLiteral(".%1.part").arg(::getpid()) +
                              (name.contains(QLatin1Char('.')) ? name.mid(name.lastIndexOf(QLatin1Char('.'))) : QString());
    bool ok;
    if (pipe) {
        // Written through a pipe, so the muxer cannot go back to store the duration
        QProcess process;
        process.setProgram(QString::fromStdString(ffmpegProgram()));
        process.setArguments(QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                         QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                             arguments + QStringList{QStringLiteral("pipe:1")});
        process.setStandardOutputFile(temporary);
        process.start();
        ok = process.waitForFinished(120000) && process.exitCode() == 0;
    } else {
        ok = runList(arguments + QStringList{temporary});
    }
    if (!ok || !QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (!QFileInfo::exists(path))
            return std::string();
    }
    return path.toStdString();
}

QStringList split(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

std::string ffmpegProgram()
{
    return "/usr/bin/ffmpeg";
}

bool runFfmpeg(const std::initializer_list<std::string> &arguments)
{
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    return runList(list);
}

std::string h264Aac()
{
    return make(QStringLiteral("h264_aac.mp4"),
                split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 -f lavfi -i "
                      "sine=frequency=440:sample_rate=48000:duration=2 -ac 2 -c:v libx264 -g 25 -pix_fmt yuv420p "
                      "-c:a aac -shortest"));
}

std::string hevc()
{
    return make(QStringLiteral("hevc.mkv"), split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx265 "
                                                  "-x265-params log-level=error -pix_fmt yuv420p"));
}

std::string mp3()
{
    return make(QStringLiteral("tone.mp3"),
                split("-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:a libmp3lame"));
}

std::string mp3Cover()
{
    const std::string cover = make(QStringLiteral("cover.png"), split("-f lavfi -i color=c=red:size=64x64 -frames:v 1"));
    return make(QStringLiteral("cover.mp3"),
                QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), QStringLiteral("-i"),
                            QString::fromStdString(cover)} +
                    split("-map 0:a -map 1:v -c:a libmp3lame -c:v png -disposition:v attached_pic -id3v2_version 3"));
}

std::string twoTracks(const char *second)
{
    return make(QStringLiteral("tracks_eng_%1.mkv").arg(QString::fromUtf8(second)),
                split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 "
                      "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
                      "-f lavfi -i sine=frequency=880:sample_rate=48000:duration=2 "
                      "-map 0:v -map 1:a -map 2:a -c:v libx264 -g 25 -c:a aac -metadata:s:a:0 language=eng") +
                    QStringList{QStringLiteral("-metadata:s:a:1"),
                                QStringLiteral("language=%1").arg(QString::fromUtf8(second))});
}

std::string noDuration()
{
    return make(QStringLiteral("noduration.m2v"),
                split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 -c:v mpeg2video -f mpeg2video"));
}

std::string noDurationAudio()
{
    return make(QStringLiteral("noduration_audio.mkv"),
                split("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -c:a aac -f matroska"), true);
}

std::string withDataStream()
{
    return make(QStringLiteral("timecode.mov"),
                split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx264 -timecode 01:00:00:00"));
}

std::string mpeg4()
{
    return make(QStringLiteral("mpeg4.avi"),
                split("-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v mpeg4"));
}

std::string pictureFolder()
{
    const QString folder = mediaDir() + QStringLiteral("/pictures");
    const QString last = folder + QStringLiteral("/img5.png");
    if (!QFileInfo::exists(last)) {
        QDir().mkpath(folder);
        for (int i = 1; i <= 5; ++i)
            make(QStringLiteral("pictures/img%1.png").arg(i),
                 split("-f lavfi -i testsrc2=size=64x48 -frames:v 1"));
    }
    return folder.toStdString();
}

std::string hap(const char *format, const char *compressor, int chunks)
{
    return make(QStringLiteral("hap_%1_%2_%3.mov").arg(QString::fromUtf8(format), QString::fromUtf8(compressor)).arg(chunks),
                split("-f lavfi -i testsrc2=size=64x48:rate=25 -frames:v 5 -c:v hap") +
                    QStringList{QStringLiteral("-format"), QString::fromUtf8(format), QStringLiteral("-compressor"),
                                QString::fromUtf8(compressor), QStringLiteral("-chunks"), QString::number(chunks)});
}

std::string toneClip(const char *container, const char *soundCodec)
{
    const QString name = QStringLiteral("tone_%1.%2").arg(QString::fromUtf8(soundCodec), QString::fromUtf8(container));
    // Inputs first: options before an -i belong to that input
    const QStringList toneInput = split("-f lavfi -i aevalsrc=0.5*sin(2*PI*1000*t):s=48000:d=2");
    const QStringList toneOutput = split("-ac 2") + QStringList{QStringLiteral("-c:a"), QString::fromUtf8(soundCodec)};
    if (std::string(container) == "m4a")
        return make(name, toneInput + toneOutput);
    return make(name, split("-f lavfi -i color=c=gray:size=64x48:rate=25:duration=2") + toneInput +
                          split("-c:v libx264 -g 25 -pix_fmt yuv420p") + toneOutput);
}

std::string fullHd(const char *codec, int frames)
{
    const QString name = QStringLiteral("fullhd_%1_%2.mkv").arg(QString::fromUtf8(codec)).arg(frames);
    QStringList args = split("-f lavfi -i testsrc2=size=1920x1080:rate=25") +
                       QStringList{QStringLiteral("-frames:v"), QString::number(frames), QStringLiteral("-c:v"),
                                   QString::fromUtf8(codec), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
    if (QString::fromUtf8(codec) == QStringLiteral("libx265"))
        args << QStringLiteral("-x265-params") << QStringLiteral("log-level=error");
    return make(name, args);
}
} // namespace playbackmedia
