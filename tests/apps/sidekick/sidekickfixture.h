#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A private folder with clips made by the ffmpeg program.
class SidekickFixture : public ::testing::Test
{
protected:
    // A clip of the given seconds from ffmpeg's test pattern (and a tone unless noAudio), encoded
    // with the given video arguments; empty when ffmpeg failed.
    QString makeClip(const QString &name, int seconds, const QStringList &videoArgs, bool withAudio = true,
                     const QString &size = QStringLiteral("320x240"));
    // An audio-only clip.
    QString makeAudioClip(const QString &name, int seconds);
    // A regular file with text content.
    QString makeTextFile(const QString &name, const QByteArray &content);
    // Writes an executable shell script into a folder of its own and returns that folder.
    QString makeFakeProgram(const QString &name, const QByteArray &script);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};
