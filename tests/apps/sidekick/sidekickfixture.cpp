#include "sidekickfixture.h"
#include "zvtestenv.h"

#include <QDir>
#include <QFile>

namespace {
bool runFfmpeg(const QStringList &args)
{
    return zvtest::runFfmpeg(args);
}
} // namespace

QString SidekickFixture::makeClip(const QString &name, int seconds, const QStringList &videoArgs, bool withAudio,
                                  const QString &size)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=s=%1:r=25:d=%2").arg(size).arg(seconds)};
    if (withAudio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=d=%1").arg(seconds) << QStringLiteral("-c:a") << QStringLiteral("aac");
    args << videoArgs << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << path(name);
    return runFfmpeg(args) ? path(name) : QString();
}

QString SidekickFixture::makeAudioClip(const QString &name, int seconds)
{
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=d=%1").arg(seconds), QStringLiteral("-c:a"), QStringLiteral("aac"), path(name)})
        ? path(name)
        : QString();
}

QString SidekickFixture::makeTextFile(const QString &name, const QByteArray &content)
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path(name);
}

QString SidekickFixture::makeFakeProgram(const QString &name, const QByteArray &script)
{
    const QString folder = path(QStringLiteral("bin-") + name);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + script);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}
