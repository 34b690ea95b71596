#include "zaudiomixermanager.h"

#include "zconfiger.h"

namespace zaudiomixermanager {
constexpr int NoDevice = -100;
}

ZAudioMixerManager::ZAudioMixerManager()
{
    autoRelease = true;
}

int ZAudioMixerManager::deviceOfCard(int card) const
{
    if (card < 0 || card > 2)
        return zaudiomixermanager::NoDevice;
    return ZConfiger::instance()->getConfigInt(QStringLiteral("SoundCard%1Index").arg(card + 1));
}

int ZAudioMixerManager::cardChannelCount(int card) const
{
    const int device = deviceOfCard(card);
    if (device == zaudiomixermanager::NoDevice)
        return 0;
    return m_deviceChannels.value(device, 0);
}

void ZAudioMixerManager::setDeviceChannels(int device, int channels)
{
    if (channels > 0)
        m_deviceChannels.insert(device, channels);
    else
        m_deviceChannels.remove(device);
}

void ZAudioMixerManager::setItemCard(ZProgramFileItemBase *item, int card)
{
    const int device = deviceOfCard(card);
    if (!item || device == zaudiomixermanager::NoDevice)
        return;
    unbindItemAudio(item);
    Binding binding;
    binding.device = device;
    m_items.insert(item, binding);
}

void ZAudioMixerManager::setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits)
{
    auto found = m_items.find(item);
    if (found != m_items.end())
        found->channels = bits;
}

void ZAudioMixerManager::unbindItemAudio(ZProgramFileItemBase *item)
{
    m_items.remove(item);
}

bool ZAudioMixerManager::hasItem(ZProgramFileItemBase *item) const
{
    return m_items.contains(item);
}

int ZAudioMixerManager::itemDevice(ZProgramFileItemBase *item) const
{
    return m_items.value(item).device;
}

QBitArray ZAudioMixerManager::itemChannels(ZProgramFileItemBase *item) const
{
    return m_items.value(item).channels;
}
