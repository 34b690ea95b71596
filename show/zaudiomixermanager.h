#pragma once

#include <QBitArray>
#include <QHash>
#include <QObject>

#include "zinstance.h"

class ZProgramFileItemBase;

// Keeps which output sound card and channel matrix each file item's sound goes to. Cards 0, 1 and 2
// name the mixer devices of "SoundCard1Index" .. "SoundCard3Index" (-100 none).
class ZV_EXPORT ZAudioMixerManager : public QObject, public Instance<ZAudioMixerManager>
{
    Q_OBJECT
    friend class Instance<ZAudioMixerManager>;

public:
    void setItemCard(ZProgramFileItemBase *item, int card);
    void setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits);
    void unbindItemAudio(ZProgramFileItemBase *item);
    bool hasItem(ZProgramFileItemBase *item) const;
    // Channel count of the mixer device configured for the card; 0 for none or an unknown device.
    int cardChannelCount(int card) const;
    // The channel count of a mixer device, as the device list reports it.
    void setDeviceChannels(int device, int channels);
    int itemDevice(ZProgramFileItemBase *item) const;
    QBitArray itemChannels(ZProgramFileItemBase *item) const;

private:
    ZAudioMixerManager();
    int deviceOfCard(int card) const;

    struct Binding
    {
        int device = -100;
        QBitArray channels;
    };
    QHash<ZProgramFileItemBase *, Binding> m_items;
    QHash<int, int> m_deviceChannels;
};
