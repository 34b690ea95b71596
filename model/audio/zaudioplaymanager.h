#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "model/audio/audioplayitem.h"
#include "model/audio/zaudioplayer.h"
#include "base/core/zinstance.h"

class ZFileWatcher;
#include <QWidget>

// The show's background music: the ordered play list, the one player of the current entry, the
// play modes, the global volume and mute, the hot keys 0-9 and A-Z of the main window and the
// project's "AudioPlay" pack. Changes from hosts, hot keys and the panel arrive as audio commands
// whose redo steps call the operations here. Main thread.
class ZV_EXPORT ZAudioPlayManager : public QObject, public Instance<ZAudioPlayManager>
{
    Q_OBJECT
    friend class Instance<ZAudioPlayManager>;

public:
    // What the command layer hands in: running the add command and the hot-key commands.
    struct CommandRunners
    {
        std::function<void(const QStringList &guids, const QStringList &paths)> addItems;
        std::function<void(const QString &guid)> hotKey;
    };
    static void setCommandRunners(const CommandRunners &runners);
    // Most files one addAudioFiles call takes (folders are walked up to it).
    static constexpr int kMaxFilesPerAdd = 10000;

    ~ZAudioPlayManager() override;

    QList<AudioPlayItem__> playList() const { return m_list; }
    // A copy of the entry; a default entry for a bad index.
    AudioPlayItem__ audioPlayItem(int index) const;
    int currentIndex() const { return m_current; }
    int playingIndex() const { return m_playing; }
    int progressMaximum() const { return m_progressMaximum; }
    int progress() const { return m_progress; }
    int globalVolume() const { return m_globalVolume; }
    bool isGlobalMuted() const { return m_globalMute; }
    ZAudioPlayer::State playState() const { return m_player->state(); }
    // The player's "Duration" (ms).
    qint64 duration() const;
    bool isSeekable() const { return m_player->isSeekable(); }
    // Whether an entry has this hot key; only 0-9 and A-Z count.
    bool isShortCutUsed(char key) const;
    QStringList supportedSuffixes() const { return m_supported; }
    QStringList audioSuffixes() const { return m_audio; }
    QStringList videoSuffixes() const { return m_video; }
    ZAudioPlayer *player() const { return m_player; }
    // The first index whose entry bears the GUID; -1 when none does.
    int positionOf(const QString &guid) const;
    void setAudioPlayWidget(QWidget *widget) { m_panel = widget; }
    // The window whose key presses are the hot keys (the main window).
    void setHotKeyWindow(QObject *window) { m_hotKeyWindow = window; }

    // Files and folders (walked without following links) as one add command; emits playListChanged.
    // False when the files were more than kMaxFilesPerAdd and the rest was left out.
    bool addAudioFiles(const QStringList &paths);
    // Appends an entry for a supported file (case-sensitive suffix): volume 100, mode 1, duration
    // from the probe (-1 unknown), missing when absent.
    void addAudioItem(const QString &guid, const QString &path);
    void removeAudioItems(const QList<int> &indexes);
    // Deletes one entry without signal.
    void removeAudioItem(int index);
    // Moves the entries before insertIndex (<= 0 the front, >= count the end); the new indexes in
    // the given order. No command.
    QList<int> moveItems(int insertIndex, const QList<int> &indexes);
    void setAudioPlayItem(int index, const AudioPlayItem__ &item);
    // Clears the played mark of every entry but the playing one.
    void resetPlayedState();

    // Loads the entry (not playing yet).
    void playAudio(int index);
    // Plays the current entry, loading the first when none is current.
    void startAudio();
    void pauseAudio();
    void stopAudio();
    // Thousandths of the duration; only while seekable and for another progress.
    void seekAudio(int progress);
    void unloadAudio();
    // 0 mutes, any other volume unmutes.
    void setGlobalVolume(int volume);
    void setGlobalMute(bool muted);
    void applyItemVolume(int volume);
    // Project closed: stops, empties the list, global volume 100.
    void stop();

    ZDataPack saveToPack() const;
    // Rebuilds the list and the playing state from an "AudioPlay" pack; another pack is ignored.
    void loadFromPack(const ZDataPack &pack);

signals:
    void playListChanged();
    void playListItemChanged(int index);
    void playingChanged(int index);
    void globalVolumeChanged(int volume);
    void globalMuteChanged(bool muted);
    void playPositionChanged(qint64 ms);
    void playProgressChanged(int progress);
    void playDurationChanged(qint64 ms);
    void playStateChanged(ZAudioPlayer::State state);
    void playVolumeChanged(int volume);
    void playMuteChanged(bool muted);
    // The entry could not be opened or played: its sound device would not open, or its file
    // cannot be read.
    void playFailed(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZAudioPlayManager();
    bool isValid(int index) const { return index >= 0 && index < m_list.size(); }
    void ensureWindow();
    void onPositionChanged(qint64 ms);
    void onStateChanged(ZAudioPlayer::State state);
    void onMediaChanged();
    void onMediaStateChanged(ZAudioPlayer::MediaStatus status);
    void onItemFailed();
    void failOnce();
    void onFileChanged(const QString &path, bool exists);
    void onHotKey(int key);

    ZAudioPlayer *m_player = nullptr;
    QList<AudioPlayItem__> m_list;
    ZFileWatcher *m_watcher = nullptr;
    int m_current = -1;
    int m_playing = -1;
    int m_progress = 0;
    int m_globalVolume = 100;
    bool m_globalMute = false;
    int m_progressMaximum = 1000;
    QStringList m_supported;
    QStringList m_audio;
    QStringList m_video;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_window;
    QPointer<QObject> m_hotKeyWindow;
    bool m_inFailure = false;
    bool m_failurePending = false;
};
