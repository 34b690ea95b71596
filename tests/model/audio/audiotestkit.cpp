#include "audiotestkit.h"

#include <QFile>
#include <cstdlib>

#include "zvtestenv.h"

namespace audiotest {

const Media &media()
{
    static QTemporaryDir dir;
    static const Media made = [] {
        Media m;
        m.folder = dir.path();
        m.tone2Mp3 = zvtest::makeToneClip(dir.path(), QStringLiteral("tone2.mp3"), 2.0);
        m.tone2Wav = zvtest::makeToneClip(dir.path(), QStringLiteral("tone2.wav"), 2.0, 660);
        m.tone2Mp4 = zvtest::makeToneClip(dir.path(), QStringLiteral("tone2.mp4"), 2.0, 550);
        m.tone6Wav = zvtest::makeToneClip(dir.path(), QStringLiteral("tone6.wav"), 6.0, 330);
        m.shortMp3 = zvtest::makeToneClip(dir.path(), QStringLiteral("short.mp3"), 0.3);
        m.shortWav = zvtest::makeToneClip(dir.path(), QStringLiteral("short.wav"), 0.3, 880);
        m.brokenMp3 = dir.filePath(QStringLiteral("broken.mp3"));
        QFile broken(m.brokenMp3);
        if (broken.open(QIODevice::WriteOnly))
            broken.write(QByteArray(4096, '\x5a'));
        return m;
    }();
    return made;
}

void useDiskAudio(const QString &file)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", QFile::encodeName(file).constData(), 1);
}

} // namespace audiotest
