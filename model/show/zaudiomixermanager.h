#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "base/core/zinstance.h"

class IZorvaneAudioMixer;
class IZorvaneMedia;
class QEvent;
class ZProgramFileItemBase;
struct AUDIO_DEVICE_INFO;

// Routes the sound of file items to up to three sound cards through the engine's audio mixer.
// Sound cards 1 to 3 ("SoundCard1Index" .. "SoundCard3Index") hold a card index: -100 none, -1 the
// default output device, 0 .. n-1 a device in the mixer's order. One output stream is open per
// used card index; each item's engine object is bound to it with a 32 x 32 matrix of the item's
// routing bits. Follows setting changes (message 1102) and deleted items (1261). Main thread.
class ZV_EXPORT ZAudioMixerManager : public QObject, public Instance<ZAudioMixerManager>
{
    Q_OBJECT
    friend class Instance<ZAudioMixerManager>;

public:
    static constexpr int NoDevice = -100;
    static constexpr int DefaultDevice = -1;

    // Learns the devices, checks the stored cards against them (a card that no longer matches
    // becomes none; all none makes card 1 the default device; resets are written back), then opens
    // the streams of the three cards with "Mute" and "Volume". Once after the main window shows.
    void initOutputs();
    // Closes every open stream and forgets the streams and devices; the items' cards stay noted.
    void closeAllOutputs();
    // Lists the item under the card index of its sound card number (0..2; any other number: none)
    // and its engine object, opening the stream on first use, and binds the object with the item's
    // routing bits. The item stays unbound when the stream does not open.
    void setItemSoundCard(ZProgramFileItemBase *item, int cardNumber);
    // Binds the item's engine object again with a matrix of the bits; nothing for an unlisted item.
    void setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits);
    // Unlists the item; the engine binding of its object is cancelled when no other item of that
    // card index uses the object. Nothing for an item the manager does not hold.
    void unbindItemAudio(ZProgramFileItemBase *item);
    // Whether the item is listed under a card index.
    bool hasItem(ZProgramFileItemBase *item) const;
    // Output channels of the device of sound card 0..2; 0 for none, an unknown device, another
    // number or without an engine mixer.
    int soundCardChannelCount(int cardNumber) const;
    // Card index of sound card 0..2 as stored in the settings (NoDevice for another number).
    static int soundCardIndex(int cardNumber);
    // The card index an item is listed under (NoDevice when it is not) and its last bound bits.
    int itemDevice(ZProgramFileItemBase *item) const;
    QBitArray itemChannels(ZProgramFileItemBase *item) const;
    // The card indexes with an open stream (NoDevice listed once a card was set to none).
    QList<int> streamIndexes() const { return m_streams.keys(); }
    // Forgets every binding, stream and device (the engine went); cancels nothing in the engine.
    void releaseBindings();
    // Sets mute of every open stream; in the display variant the kiosk page being shown
    // ("RT_VisibleClickPlayPage") forces mute.
    void applyMute(bool mute);
    // Sets the volume (0..100) of every open stream.
    void applyVolume(int volume);
    // The last levels of the left and right channel of sound card 1's stream; unchanged when
    // there is no mixer or card 1 is none.
    void outputLevels(int &left, int &right) const;
    // Frees the texts of a device record the mixer filled.
    static void freeDeviceInfo(AUDIO_DEVICE_INFO &info);
    // The engine mixer's output devices: their number (0 without an engine mixer), a device's
    // record (false for an unknown index or without a mixer; the caller frees it with
    // freeDeviceInfo) and whether the mixer reports a default device (index -1).
    int deviceCount() const;
    bool deviceInfo(int index, AUDIO_DEVICE_INFO &info) const;
    bool hasDefaultDevice() const;
    // Friendly name of a learnt device (-1 the default); empty when unknown.
    QString deviceName(int index) const;

protected:
    void customEvent(QEvent *event) override;

private:
    ZAudioMixerManager();
    // The engine's mixer; learns its devices when it is new. Null without an engine.
    IZorvaneAudioMixer *mixer() const;
    void learnDevices(IZorvaneAudioMixer *mixer) const;
    // Opens the stream of a card index not yet in the table (NoDevice only gets its entry);
    // false when the open fails.
    bool openStream(IZorvaneAudioMixer *mixer, int index);
    void openCardStreams(IZorvaneAudioMixer *mixer);
    void bind(ZProgramFileItemBase *item, const QBitArray &bits);
    void onSettingsChanged(const QStringList &keys);

    struct Listing
    {
        int card = NoDevice;
        IZorvaneMedia *core = nullptr;
        QBitArray channels;
    };
    // Item to the card index and engine object it is listed under.
    QHash<ZProgramFileItemBase *, Listing> m_items;
    // Card index with an open stream to the items listed under each engine object.
    QHash<int, QHash<IZorvaneMedia *, QList<ZProgramFileItemBase *>>> m_streams;
    // Device index (-1 the default device) to friendly name and channel count.
    mutable QHash<int, QPair<QString, int>> m_devices;
    mutable bool m_hasDefaultDevice = true;
    int m_cardIndexes[3] = {NoDevice, NoDevice, NoDevice};
    const QString m_noneText;
    const QString m_defaultText;
    // The mixer the devices and streams belong to; compared, never used after its engine went.
    mutable const void *m_knownMixer = nullptr;
};
