#pragma once

#include <QBitArray>

class ZMediaItemBase;
class ZProgramFileItemBase;
class ZFileItemShared;

// The sound of a file item: its volume on the engine object, its sound card and the matrix of
// media channels to card channels it is routed by, and the single-audio rule of its program.
// Main thread.
class ZFileItemSound
{
public:
    ZFileItemSound(ZProgramFileItemBase &file, ZFileItemShared &shared) : m_file(file), m_shared(shared) {}

    static int mediaChannelsOf(const ZMediaItemBase *media);
    // Drops the item's sound-card binding (ZAudioMixerManager::unbindItemAudio).
    static void dropAudioBinding(ZProgramFileItemBase *item);

    // The volume last set (100 until then).
    int volume() const { return m_volume; }
    bool setVolume(int volume, bool sync);
    // The record's volume, applied whatever volume the item took as applied before (a file
    // placed from a record, on an engine object that may have played at another volume).
    void applyRecordVolume();
    bool applyEngineVolume(int *volume);
    void setSoundCard(int card, bool sync);
    void setSoundChannels(const QBitArray &bits, bool sync);
    QBitArray channelMaskFor(int card, bool defaults) const;
    QBitArray fitChannelMatrix(int card, const QBitArray &matrix, int rows, bool defaults) const;
    void applySingleAudioRule(ZProgramFileItemBase *reference);
    // Binds the stored card and channel bits again, fitted with defaults or as stored.
    void reapplyRouting(bool withDefaults);

private:
    using File = ZProgramFileItemBase;
    // Stores the volume in the record and the item; the engine object and the rectangle's effect
    // volume take it unless the program is a pre-edit program. False when the engine refused it.
    bool applyVolume(int volume);

    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
    int m_volume = 100;
};
