#include "zaudiomixermanager.h"

#include <cstdlib>
#include <cstring>

#include "ivideoplayercom.h"
#include "izorvaneaudiomixer.h"
#include "izorvanefile.h"
#include "izorvaneplaylist.h"
#include "zconfiger.h"
#include "zprogramfileitembase.h"
#include "zshowengine.h"

namespace zaudiomixermanager {
constexpr int NoDevice = -100;
constexpr int MaxChannels = 32;
} // namespace zaudiomixermanager

ZAudioMixerManager::ZAudioMixerManager()
{
    autoRelease = true;
}

void ZAudioMixerManager::freeDeviceInfo(AUDIO_DEVICE_INFO &info)
{
    // An engine text is a length-prefixed block of the process's allocator.
    for (BSTR *text : {&info.id, &info.name}) {
        if (*text)
            std::free(reinterpret_cast<char *>(*text) - sizeof(uint32_t));
        *text = nullptr;
    }
}

IZorvaneAudioMixer *ZAudioMixerManager::mixer() const
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneAudioMixer *current = nullptr;
    if (engine)
        engine->GetAudioMixer(&current);
    if (current == m_knownMixer)
        return current;
    // Another engine: its devices are learnt anew; streams and bindings were the old engine's.
    auto *self = const_cast<ZAudioMixerManager *>(this);
    self->m_items.clear();
    self->m_streams.clear();
    m_deviceChannels.clear();
    m_knownMixer = current;
    if (!current)
        return nullptr;
    int32_t count = 0;
    if (current->GetDeviceCount(&count) != 0)
        count = 0;
    for (int index = count > 0 ? -1 : 0; index < count; ++index) {
        AUDIO_DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (current->GetDeviceInfo(index, &info) != 0)
            continue;
        m_deviceChannels.insert(index, info.format.nChannels);
        freeDeviceInfo(info);
    }
    return current;
}

int ZAudioMixerManager::deviceCount() const
{
    IZorvaneAudioMixer *current = mixer();
    int32_t count = 0;
    if (!current || current->GetDeviceCount(&count) != 0)
        return 0;
    return count > 0 ? count : 0;
}

bool ZAudioMixerManager::deviceInfo(int index, AUDIO_DEVICE_INFO &info) const
{
    std::memset(&info, 0, sizeof info);
    IZorvaneAudioMixer *current = mixer();
    return current && current->GetDeviceInfo(index, &info) == 0;
}

bool ZAudioMixerManager::hasDefaultDevice() const
{
    AUDIO_DEVICE_INFO info;
    if (!deviceInfo(-1, info))
        return false;
    freeDeviceInfo(info);
    return true;
}

void ZAudioMixerManager::releaseBindings()
{
    m_items.clear();
    m_streams.clear();
    m_deviceChannels.clear();
    m_knownMixer = nullptr;
}

void ZAudioMixerManager::matchSoundCards()
{
    ZConfiger *config = ZConfiger::instance();
    const int count = deviceCount();
    for (int card = 0; card < 3; ++card) {
        const QString name = config->getConfigString(QStringLiteral("SoundCard%1Name").arg(card + 1));
        const QString indexKey = QStringLiteral("SoundCard%1Index").arg(card + 1);
        const int stored = config->getConfigInt(indexKey);
        if (name.isEmpty() || stored == -100 || stored == -1)
            continue;
        for (int index = 0; index < count; ++index) {
            AUDIO_DEVICE_INFO info;
            if (!deviceInfo(index, info))
                continue;
            const QString found = QString::fromUtf16(info.name ? info.name : u"");
            freeDeviceInfo(info);
            if (found != name)
                continue;
            if (index != stored)
                config->setConfigValue(indexKey, index);
            break;
        }
    }
}

void ZAudioMixerManager::closeAllOutputs()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneAudioMixer *current = nullptr;
    if (engine)
        engine->GetAudioMixer(&current);
    if (current && current == m_knownMixer) {
        for (auto stream = m_streams.constBegin(); stream != m_streams.constEnd(); ++stream)
            current->OutputStreamClose(stream.key());
    }
    m_streams.clear();
    m_deviceChannels.clear();
    m_knownMixer = nullptr;
}

int ZAudioMixerManager::deviceOfCard(int card) const
{
    if (card < 0 || card > 2)
        return zaudiomixermanager::NoDevice;
    return ZConfiger::instance()->getConfigInt(QStringLiteral("SoundCard%1Index").arg(card + 1));
}

void ZAudioMixerManager::outputLevels(int &left, int &right) const
{
    const int device = deviceOfCard(0);
    IZorvaneAudioMixer *engineMixer = m_streams.contains(device) ? mixer() : nullptr;
    int16_t levels[2] = {0, 0};
    if (!engineMixer || engineMixer->GetOutputLevel(device, levels) < 0)
        return;
    left = levels[0];
    right = levels[1];
}

int ZAudioMixerManager::cardChannelCount(int card) const
{
    const int device = deviceOfCard(card);
    if (device == zaudiomixermanager::NoDevice || !mixer())
        return 0;
    return m_deviceChannels.value(device, 0);
}

bool ZAudioMixerManager::openStream(IZorvaneAudioMixer *engineMixer, int device)
{
    if (m_streams.contains(device))
        return true;
    if (engineMixer->OutputStreamOpen(device) != 0)
        return false;
    m_streams.insert(device, {});
    ZConfiger *config = ZConfiger::instance();
    engineMixer->OutputSetMute(device, config->getConfigBool(QStringLiteral("Mute")) ? 1 : 0);
    engineMixer->OutputSetVolume(device, config->getConfigInt(QStringLiteral("Volume")));
    return true;
}

void ZAudioMixerManager::applyMute(bool mute)
{
    // The display variant's kiosk page keeps the sound off while it is shown
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display")
        && config->getConfigBool(QStringLiteral("RT_VisibleClickPlayPage")))
        mute = true;
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer)
        return;
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it)
        engineMixer->OutputSetMute(it.key(), mute ? 1 : 0);
}

void ZAudioMixerManager::applyVolume(int volume)
{
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer)
        return;
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it)
        engineMixer->OutputSetVolume(it.key(), volume);
}

void ZAudioMixerManager::setItemCard(ZProgramFileItemBase *item, int card)
{
    const int device = deviceOfCard(card);
    if (!item || device == zaudiomixermanager::NoDevice)
        return;
    unbindItemAudio(item);
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer || !openStream(engineMixer, device))
        return;
    Binding binding;
    binding.device = device;
    binding.core = item->coreObj();
    m_items.insert(item, binding);
    m_streams[device][binding.core].append(item);
    bind(item, item->soundChannels());
}

void ZAudioMixerManager::setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits)
{
    if (!m_items.contains(item) || m_items.value(item).device != deviceOfCard(item->soundCard()))
        return;
    bind(item, bits);
}

void ZAudioMixerManager::bind(ZProgramFileItemBase *item, const QBitArray &bits)
{
    Binding &binding = m_items[item];
    binding.channels = bits;
    const int width = m_deviceChannels.value(binding.device, 0);
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer || !binding.core || width <= 0)
        return;
    float weights[zaudiomixermanager::MaxChannels][zaudiomixermanager::MaxChannels];
    std::memset(weights, 0, sizeof weights);
    const int rows = int(bits.size()) / width;
    for (int row = 0; row < qMin(rows, zaudiomixermanager::MaxChannels); ++row) {
        for (int column = 0; column < qMin(width, zaudiomixermanager::MaxChannels); ++column) {
            if (bits.testBit(row * width + column))
                weights[row][column] = 1.0f;
        }
    }
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(binding.core))
        playlist->BindAudioDevice(binding.device, weights);
    else if (auto *file = dynamic_cast<IZorvaneFile *>(binding.core))
        engineMixer->InputBindOutputStream(file, binding.device, weights);
}

void ZAudioMixerManager::unbindItemAudio(ZProgramFileItemBase *item)
{
    const auto found = m_items.constFind(item);
    if (found == m_items.constEnd())
        return;
    const Binding binding = found.value();
    m_items.erase(found);
    auto stream = m_streams.find(binding.device);
    if (stream == m_streams.end())
        return;
    QList<ZProgramFileItemBase *> &users = (*stream)[binding.core];
    users.removeAll(item);
    if (!users.isEmpty())
        return;
    stream->remove(binding.core);
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer || !binding.core)
        return;
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(binding.core))
        playlist->CancelBindAudioDevice();
    else if (auto *file = dynamic_cast<IZorvaneFile *>(binding.core))
        engineMixer->InputCancelBind(file);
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
