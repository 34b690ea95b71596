#pragma once

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QStringList>

#include "audioplayitem.h"
#include "zinstance.h"

// The background-music play list, its player and the global volume and mute. The player here
// keeps its state (media, play state, position, volume, mute) for the commands and panels; it
// produces no sound yet. Main thread.
class ZV_EXPORT ZAudioPlayManager : public QObject, public Instance<ZAudioPlayManager>
{
    Q_OBJECT
    friend class Instance<ZAudioPlayManager>;

public:
    enum PlayerState { Stopped, Playing, Paused };
    struct Player
    {
        QString media;
        PlayerState state = Stopped;
        qint64 position = 0;
        qint64 duration = 0;
        int volume = 100;
        bool muted = false;
    };

    QList<AudioPlayItem__> playList() const { return m_list; }
    // The entry loaded into the player (-1 none) and the one whose media the player has.
    int currentIndex() const { return m_current; }
    int playingIndex() const { return m_playing; }
    int globalVolume() const { return m_globalVolume; }
    bool globalMute() const { return m_globalMute; }
    const Player &player() const { return m_player; }
    // The first position whose entry bears the GUID exactly; -1 when none does.
    int positionOf(const QString &guid) const;
    // File suffixes the player takes; compared case-sensitively.
    static QStringList supportedSuffixes();

    // Appends an entry for a supported file (volume 100, mode 1, duration -1 when unknown,
    // file-missing when absent) and emits playListChanged; other files change nothing.
    void addAudioItem(const QString &guid, const QString &path);
    // Removes the entries at the valid positions; stops the player when the playing one goes.
    void removeAudioItems(const QList<int> &positions);
    // Loads the entry into the player with volume entry × global / 100 and the global mute.
    void playAudio(int position);
    // Plays the current entry, loading the first when none is current; nothing on an empty list.
    void play();
    void pause();
    void stopCurrent();
    // Progress 0..1000 of the loaded media's duration; nothing without media or when unchanged.
    void seekProgress(int progress);
    // Stores the entry; a new path re-reads name and duration and reloads a playing entry.
    void setAudioPlayItem(int position, const AudioPlayItem__ &item);
    void setGlobalVolume(int volume);
    void setGlobalMute(bool mute);
    // Clears the played flag of every entry but the playing one.
    void resetPlayedState();
    // Empties the list and the player (project closed).
    void clear();
    // The project's "AudioPlay" pack: one "playlistItem" per entry and, as run-time values, the
    // playing entry, play state, progress, global mute and volume.
    ZDataPack saveToPack() const;
    // Rebuilds the list from an "AudioPlay" pack and restores the playing entry, its progress and
    // state, the global volume and mute; a pack of another name changes nothing.
    void loadFromPack(const ZDataPack &pack);

signals:
    void playListChanged();
    void playListItemChanged(int position);
    void playingChanged(int position);
    void globalVolumeChanged(int volume);
    void globalMuteChanged(bool mute);

private:
    ZAudioPlayManager();
    bool isValid(int position) const { return position >= 0 && position < m_list.size(); }
    void readFile(AudioPlayItem__ &item) const;
    void applyPlayerVolume();
    void onFileChanged(const QString &path);

    QList<AudioPlayItem__> m_list;
    int m_current = -1;
    int m_playing = -1;
    int m_globalVolume = 100;
    bool m_globalMute = false;
    int m_progress = -1;
    Player m_player;
    QFileSystemWatcher m_watcher;
};
