#include "base/toolkit/uilib/zavplayer.h"

#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include "engine/playback/ibaseplayer.h"
#include "base/core/iengineaccess.h"

namespace ZUILIB {

namespace {

using CreatePlayerFunc = IBasePlayer *(*)();

CreatePlayerFunc createPlayerFunction()
{
    static CreatePlayerFunc function = []() -> CreatePlayerFunc {
        static QLibrary library(defaultEngineLibraryPath());
        if (!library.load())
            return nullptr;
        return reinterpret_cast<CreatePlayerFunc>(library.resolve("CreatePlayer"));
    }();
    return function;
}

} // namespace

ZAVPlayer::ZAVPlayer(QObject *parent)
    : QObject(parent)
    , endTimer(new QTimer(this))
{
    if (CreatePlayerFunc create = createPlayerFunction())
        core = create();
    endTimer->setInterval(40);
    connect(endTimer, &QTimer::timeout, this, &ZAVPlayer::checkEnd);
}

ZAVPlayer::~ZAVPlayer()
{
    endTimer->stop();
    if (core) {
        core->Close();
        core->Release();
    }
}

bool ZAVPlayer::isAvailable() const
{
    return core != nullptr;
}

void ZAVPlayer::setRenderer(QWidget *widget)
{
    target = widget;
}

void ZAVPlayer::setState(State state)
{
    if (state == playState)
        return;
    playState = state;
    if (state == PlayingState)
        endTimer->start();
    else
        endTimer->stop();
    emit stateChanged(state);
}

void ZAVPlayer::closeFile()
{
    if (core && opened)
        core->Close();
    opened = false;
}

void ZAVPlayer::play(const QString &path)
{
    closeFile();
    currentFile = path;
    if (!core) {
        emit error(tr("视频引擎不可用"));
        return;
    }
    const HWND window = target ? HWND(target->winId()) : HWND(0);
    if (target)
        core->SetVideoPostion(0, 0, target->width(), target->height());
    if (!window || !core->Open(path.toUtf8().constData(), window, 0)) {
        setState(StoppedState);
        emit error(tr("无法打开文件: %1").arg(path));
        return;
    }
    opened = true;
    rewinding = false;
    length = core->GetDuration();
    emit durationChanged(length);
    applyVolume();
    core->Play();
    setState(PlayingState);
}

void ZAVPlayer::play()
{
    if (currentFile.isEmpty())
        return;
    if (!opened) {
        play(currentFile);
        return;
    }
    core->Seek(0);
    core->Play();
    rewinding = true;
    setState(PlayingState);
}

void ZAVPlayer::pause(bool paused)
{
    if (!opened)
        return;
    if (paused && playState == PlayingState) {
        core->Pause();
        setState(PausedState);
    } else if (!paused && playState == PausedState) {
        core->Play();
        setState(PlayingState);
    }
}

void ZAVPlayer::stop()
{
    closeFile();
    setState(StoppedState);
}

void ZAVPlayer::seek(double fraction)
{
    if (!opened)
        return;
    const qint64 to = qint64(qBound(0.0, fraction, 1.0) * double(length));
    core->Seek(to);
    // The engine seeks asynchronously; the position is reported once the call is back
    QTimer::singleShot(0, this, [this, to]() { emit seekFinished(to); });
}

qint64 ZAVPlayer::position() const
{
    if (!opened)
        return 0;
    return qBound<qint64>(0, core->GetCurrentPosition(), length > 0 ? length : core->GetCurrentPosition());
}

void ZAVPlayer::checkEnd()
{
    // The engine keeps the last frame at the end; the clock runs on past the length
    if (!opened || length <= 0)
        return;
    const qint64 now = core->GetCurrentPosition();
    // After a rewind the clock reads the old end until the seek has landed
    if (rewinding) {
        rewinding = now >= length;
        return;
    }
    if (now >= length) {
        core->Pause();
        setState(StoppedState);
    }
}

void ZAVPlayer::setMute(bool mute)
{
    muted = mute;
    applyVolume();
}

void ZAVPlayer::setVolume(double value)
{
    level = qBound(0.0, value, 1.0);
    applyVolume();
}

void ZAVPlayer::applyVolume()
{
    // The engine has no mute of its own: a muted player plays at volume 0
    if (core && opened)
        core->SetVolume(muted ? 0 : int(level * 100 + 0.5));
}

} // namespace ZUILIB
