#pragma once

// Media and sound output for the background-audio tests: tones made by the ffmpeg program, a
// broken file, and SDL's disk driver, whose file the tests read back as 16-bit samples.

#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "zvtestenv.h"

namespace audiotest {

// The process's media folder: 2-s and 0.3-s tones (mp3, wav, mp4) and a broken mp3.
struct Media
{
    QString tone2Mp3;
    QString tone2Wav;
    QString tone2Mp4;
    QString tone6Wav;
    QString shortMp3;
    QString shortWav;
    QString brokenMp3;
    QString folder;
};
const Media &media();

// Points SDL at the disk driver for the whole process (the next device open writes there).
void useDiskAudio(const QString &file);
// The disk file's samples from the byte offset on, their peak, the file's size
using zvtest::fileSize;
using zvtest::peak;
using zvtest::samplesFrom;

} // namespace audiotest
