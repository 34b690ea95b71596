#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QObject>

#include "zinstance.h"

class IZorvaneAudioMixer;
class IZorvaneMedia;
class ZProgramFileItemBase;
struct AUDIO_DEVICE_INFO;

// Routes the sound of file items to the output sound cards through the engine's audio mixer.
// Cards 0, 1 and 2 name the mixer devices of "SoundCard1Index" .. "SoundCard3Index" (-100 none,
// -1 the default device); the devices and their channel counts are the mixer's. Each item's engine
// object is bound to the stream of its card's device with a matrix of its channel bits. Main thread.
class ZV_EXPORT ZAudioMixerManager : public QObject, public Instance<ZAudioMixerManager>
{
    Q_OBJECT
    friend class Instance<ZAudioMixerManager>;

public:
    // Drops the item's earlier binding, lists it under its card's device and engine object and
    // binds the object with the item's channel bits. A device used for the first time gets its
    // stream opened with "Mute" and "Volume". Nothing for a null item or a card of no device; the
    // item stays unbound when the stream does not open.
    void setItemCard(ZProgramFileItemBase *item, int card);
    // Binds the item's engine object again with a matrix of the bits; nothing for an unlisted item.
    void setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits);
    // Unlists the item; the engine binding of its object is cancelled when no other item of that
    // device uses the object. Nothing for an item the manager does not hold.
    void unbindItemAudio(ZProgramFileItemBase *item);
    bool hasItem(ZProgramFileItemBase *item) const;
    // Channel count of the mixer device configured for the card; 0 for none, an unknown device or
    // without an engine mixer.
    int cardChannelCount(int card) const;
    // The device an item is listed under (-100 when it is not) and the bits it was last bound with.
    int itemDevice(ZProgramFileItemBase *item) const;
    QBitArray itemChannels(ZProgramFileItemBase *item) const;
    // Forgets every binding, stream and device (the engine went); cancels nothing in the engine.
    void releaseBindings();
    // Finds each configured card's device again by its stored name ("SoundCard1Name" ..) and stores
    // the index the device has now ("SoundCard1Index" ..): devices come and go between runs. A card
    // without a name, set to none (-100) or the default device (-1), or whose device is gone,
    // keeps its index.
    void matchSoundCards();
    // Closes the streams this manager opened and forgets them and the devices; the items stay
    // listed until they are bound again.
    void closeAllOutputs();
    // Sets mute, or the volume (0..100), of every open sound-card stream; streams opened later
    // take "Mute" and "Volume".
    void applyMute(bool mute);
    void applyVolume(int volume);
    // The last levels (0-90) of the left and right channel of the main output stream (the first
    // card's device); nothing is written when that stream is not open.
    void outputLevels(int &left, int &right) const;
    // Frees the texts of a device record the mixer filled.
    static void freeDeviceInfo(AUDIO_DEVICE_INFO &info);
    // The engine mixer's output devices: their number (0 without an engine mixer), a device's
    // record (false for an unknown index or without a mixer; the caller frees it with
    // freeDeviceInfo) and whether the mixer reports a default device (index -1).
    int deviceCount() const;
    bool deviceInfo(int index, AUDIO_DEVICE_INFO &info) const;
    bool hasDefaultDevice() const;
    // The mixer device configured for sound card 0 to 2 ("SoundCardNIndex"); NoDevice when none is.
    static constexpr int NoDevice = -100;
    int soundCardDeviceId(int card) const { return deviceOfCard(card); }

private:
    ZAudioMixerManager();
    int deviceOfCard(int card) const;
    // The engine's mixer; learns its devices when it is new. Null without an engine.
    IZorvaneAudioMixer *mixer() const;
    bool openStream(IZorvaneAudioMixer *mixer, int device);
    void bind(ZProgramFileItemBase *item, const QBitArray &bits);

    struct Binding
    {
        int device = -100;
        IZorvaneMedia *core = nullptr;
        QBitArray channels;
    };
    QHash<ZProgramFileItemBase *, Binding> m_items;
    // Devices whose stream is open, with the items listed under each engine object.
    QHash<int, QHash<IZorvaneMedia *, QList<ZProgramFileItemBase *>>> m_streams;
    // Channel counts by device index, -1 the default device.
    mutable QHash<int, int> m_deviceChannels;
    // The mixer the devices and streams belong to; compared, never used after its engine went.
    mutable const void *m_knownMixer = nullptr;
};
