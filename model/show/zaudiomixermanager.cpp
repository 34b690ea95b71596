#include "model/show/zaudiomixermanager.h"

#include <QEvent>

#include <cstdlib>
#include <cstring>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneplaylist.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"

namespace zaudiomixermanager {
constexpr int MaxChannels = 32;

QString indexKey(int cardNumber)
{
    return QStringLiteral("SoundCard%1Index").arg(cardNumber + 1);
}

QString nameKey(int cardNumber)
{
    return QStringLiteral("SoundCard%1Name").arg(cardNumber + 1);
}

QString textOf(const BSTR text)
{
    return text ? QString::fromUtf16(text) : QString();
}
} // namespace zaudiomixermanager

ZAudioMixerManager::ZAudioMixerManager() : m_noneText(tr("无")), m_defaultText(tr("默认"))
{
    autoRelease = true;
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::SettingsChanged);
    messages->subscribe(this, ZMsg::FileDeleted);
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
    m_knownMixer = current;
    learnDevices(current);
    return current;
}

void ZAudioMixerManager::learnDevices(IZorvaneAudioMixer *engineMixer) const
{
    m_devices.clear();
    if (!engineMixer)
        return;
    int32_t count = 0;
    if (engineMixer->GetDeviceCount(&count) != 0 || count < 0)
        count = 0;
    for (int index = 0; index < count; ++index) {
        AUDIO_DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (engineMixer->GetDeviceInfo(index, &info) != 0)
            continue;
        m_devices.insert(index, qMakePair(zaudiomixermanager::textOf(info.name), int(info.format.nChannels)));
        freeDeviceInfo(info);
    }
    // No device, no default device
    m_hasDefaultDevice = false;
    if (count > 0) {
        AUDIO_DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (engineMixer->GetDeviceInfo(DefaultDevice, &info) == 0) {
            m_devices.insert(DefaultDevice,
                             qMakePair(zaudiomixermanager::textOf(info.name), int(info.format.nChannels)));
            m_hasDefaultDevice = true;
            freeDeviceInfo(info);
        }
    }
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
    mixer();
    return m_hasDefaultDevice;
}

QString ZAudioMixerManager::deviceName(int index) const
{
    mixer();
    return m_devices.value(index).first;
}

void ZAudioMixerManager::releaseBindings()
{
    m_items.clear();
    m_streams.clear();
    m_devices.clear();
    m_knownMixer = nullptr;
}

void ZAudioMixerManager::initOutputs()
{
    ZConfiger *config = ZConfiger::instance();
    IZorvaneAudioMixer *engineMixer = mixer();
    learnDevices(engineMixer);
    // The engine's count, not the learnt records': a device after an unreadable one keeps its index
    int32_t count = 0;
    if (!engineMixer || engineMixer->GetDeviceCount(&count) != 0 || count < 0)
        count = 0;
    bool allNone = true;
    for (int k = 0; k < 3; ++k) {
        const int index = config->getConfigInt(zaudiomixermanager::indexKey(k));
        const QString name = config->getConfigString(zaudiomixermanager::nameKey(k));
        bool stays = false;
        if (index <= count - 1) {
            if (index == DefaultDevice)
                stays = name == m_defaultText && m_hasDefaultDevice;
            else if (index == NoDevice)
                stays = name == m_noneText;
            else if (index >= 0 && count > 0)
                stays = m_devices.contains(index) && name == m_devices.value(index).first;
        } else if (index == NoDevice) {
            stays = name == m_noneText;
        }
        if (!stays) {
            config->setConfigValue(zaudiomixermanager::indexKey(k), NoDevice);
            config->setConfigValue(zaudiomixermanager::nameKey(k), m_noneText);
        }
        if (stays && index != NoDevice)
            allNone = false;
    }
    if (count > 0 && allNone) {
        config->setConfigValue(zaudiomixermanager::indexKey(0), DefaultDevice);
        config->setConfigValue(zaudiomixermanager::nameKey(0), m_defaultText);
    }
    for (int k = 0; k < 3; ++k)
        m_cardIndexes[k] = config->getConfigInt(zaudiomixermanager::indexKey(k));
    openCardStreams(engineMixer);
}

void ZAudioMixerManager::openCardStreams(IZorvaneAudioMixer *engineMixer)
{
    for (int index : m_cardIndexes) {
        if (m_streams.contains(index))
            continue;
        if (index != NoDevice && !engineMixer)
            continue;
        openStream(engineMixer, index);
    }
}

bool ZAudioMixerManager::openStream(IZorvaneAudioMixer *engineMixer, int index)
{
    if (m_streams.contains(index))
        return true;
    if (index == NoDevice) {
        m_streams.insert(index, {});
        return true;
    }
    if (!engineMixer || engineMixer->OutputStreamOpen(index) != 0)
        return false;
    m_streams.insert(index, {});
    ZConfiger *config = ZConfiger::instance();
    engineMixer->OutputSetMute(index, config->getConfigBool(QStringLiteral("Mute")) ? 1 : 0);
    engineMixer->OutputSetVolume(index, config->getConfigInt(QStringLiteral("Volume")));
    return true;
}

void ZAudioMixerManager::closeAllOutputs()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneAudioMixer *current = nullptr;
    if (engine)
        engine->GetAudioMixer(&current);
    if (current && current == m_knownMixer) {
        for (auto stream = m_streams.constBegin(); stream != m_streams.constEnd(); ++stream) {
            if (stream.key() != NoDevice)
                current->OutputStreamClose(stream.key());
        }
    }
    m_streams.clear();
    m_devices.clear();
    // The devices are learnt again on the next use
    m_knownMixer = nullptr;
}

int ZAudioMixerManager::soundCardIndex(int cardNumber)
{
    if (cardNumber < 0 || cardNumber > 2)
        return NoDevice;
    return ZConfiger::instance()->getConfigInt(zaudiomixermanager::indexKey(cardNumber));
}

int ZAudioMixerManager::soundCardChannelCount(int cardNumber) const
{
    if (cardNumber < 0 || cardNumber > 2 || !mixer())
        return 0;
    const int index = soundCardIndex(cardNumber);
    if (index == NoDevice)
        return 0;
    return m_devices.value(index, qMakePair(QString(), 0)).second;
}

void ZAudioMixerManager::outputLevels(int &left, int &right) const
{
    IZorvaneAudioMixer *engineMixer = mixer();
    const int index = m_cardIndexes[0];
    if (!engineMixer || index == NoDevice)
        return;
    int16_t levels[2] = {0, 0};
    if (engineMixer->GetOutputLevel(index, levels) != 0)
        return;
    left = levels[0];
    right = levels[1];
}

void ZAudioMixerManager::applyMute(bool mute)
{
    ZConfiger *config = ZConfiger::instance();
    // The display variant stays silent while its kiosk page is shown
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display")
        && config->getConfigBool(QStringLiteral("RT_VisibleClickPlayPage")))
        mute = true;
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer)
        return;
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it) {
        if (it.key() != NoDevice)
            engineMixer->OutputSetMute(it.key(), mute ? 1 : 0);
    }
}

void ZAudioMixerManager::applyVolume(int volume)
{
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer)
        return;
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it) {
        if (it.key() != NoDevice)
            engineMixer->OutputSetVolume(it.key(), volume);
    }
}

void ZAudioMixerManager::setItemSoundCard(ZProgramFileItemBase *item, int cardNumber)
{
    if (!item)
        return;
    const int index = soundCardIndex(cardNumber);
    unbindItemAudio(item);
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!openStream(engineMixer, index))
        return;
    Listing listing;
    listing.card = index;
    listing.core = item->coreObj();
    m_items.insert(item, listing);
    m_streams[index][listing.core].append(item);
    if (index != NoDevice)
        bind(item, item->soundChannels());
}

void ZAudioMixerManager::setItemChannels(ZProgramFileItemBase *item, const QBitArray &bits)
{
    const auto found = m_items.constFind(item);
    if (found == m_items.constEnd() || found->card == NoDevice || found->card != soundCardIndex(item->soundCard()))
        return;
    bind(item, bits);
}

void ZAudioMixerManager::bind(ZProgramFileItemBase *item, const QBitArray &bits)
{
    // First: a new engine empties the tables
    IZorvaneAudioMixer *engineMixer = mixer();
    Listing &listing = m_items[item];
    listing.channels = bits;
    const int width = m_devices.value(listing.card, qMakePair(QString(), 0)).second;
    // A card of no channels binds nothing (and is never divided by)
    if (!engineMixer || !listing.core || width <= 0)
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
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(listing.core))
        playlist->BindAudioDevice(listing.card, weights);
    else if (auto *file = dynamic_cast<IZorvaneFile *>(listing.core))
        engineMixer->InputBindOutputStream(file, listing.card, weights);
}

void ZAudioMixerManager::unbindItemAudio(ZProgramFileItemBase *item)
{
    const auto found = m_items.constFind(item);
    if (found == m_items.constEnd())
        return;
    const Listing listing = found.value();
    m_items.erase(found);
    auto stream = m_streams.find(listing.card);
    if (stream == m_streams.end())
        return;
    auto users = stream->find(listing.core);
    if (users == stream->end())
        return;
    users->removeAll(item);
    if (!users->isEmpty())
        return;
    stream->erase(users);
    if (listing.card == NoDevice)
        return;
    IZorvaneAudioMixer *engineMixer = mixer();
    if (!engineMixer || !listing.core)
        return;
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(listing.core))
        playlist->CancelBindAudioDevice();
    else if (auto *file = dynamic_cast<IZorvaneFile *>(listing.core))
        engineMixer->InputCancelBind(file);
}

bool ZAudioMixerManager::hasItem(ZProgramFileItemBase *item) const
{
    return m_items.contains(item);
}

int ZAudioMixerManager::itemDevice(ZProgramFileItemBase *item) const
{
    return m_items.value(item).card;
}

QBitArray ZAudioMixerManager::itemChannels(ZProgramFileItemBase *item) const
{
    return m_items.value(item).channels;
}

void ZAudioMixerManager::onSettingsChanged(const QStringList &keys)
{
    bool changed[3] = {false, false, false};
    bool any = false;
    for (int k = 0; k < 3; ++k) {
        changed[k] = keys.contains(zaudiomixermanager::indexKey(k));
        any = any || changed[k];
    }
    if (!any)
        return;
    // The items of each changed card, under its former index, in list order
    QList<ZProgramFileItemBase *> moved[3];
    for (int k = 0; k < 3; ++k) {
        if (!changed[k])
            continue;
        const auto stream = m_streams.constFind(m_cardIndexes[k]);
        if (stream == m_streams.constEnd())
            continue;
        for (const QList<ZProgramFileItemBase *> &users : *stream) {
            for (ZProgramFileItemBase *item : users) {
                if (!moved[k].contains(item))
                    moved[k].append(item);
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        m_cardIndexes[k] = soundCardIndex(k);
    IZorvaneAudioMixer *engineMixer = mixer();
    openCardStreams(engineMixer);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (int k = 0; k < 3; ++k) {
        for (ZProgramFileItemBase *item : qAsConst(moved[k])) {
            // An item gone without telling is only forgotten
            if (!registry->isAlive(item)) {
                unbindItemAudio(item);
                continue;
            }
            if (item->soundCard() != k)
                continue;
            // The routing that fits the new card, kept across the card's reset to its diagonal
            const QBitArray fitted = item->channelMaskFor(k, true);
            item->setSoundCard(k, false);
            item->setSoundChannels(fitted, false);
        }
    }
    // Streams that no card and no item uses any more
    for (auto stream = m_streams.begin(); stream != m_streams.end();) {
        const int index = stream.key();
        bool used = index == NoDevice;
        for (int card : m_cardIndexes)
            used = used || card == index;
        for (const QList<ZProgramFileItemBase *> &users : qAsConst(*stream))
            used = used || !users.isEmpty();
        if (!used && engineMixer && engineMixer->OutputStreamClose(index) == 0)
            stream = m_streams.erase(stream);
        else
            ++stream;
    }
}

void ZAudioMixerManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged:
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            onSettingsChanged(*keys);
        break;
    case ZMsg::FileDeleted: {
        if (ZProgramFileItemBase *item = zmsg::read<ZMsg::FileDeleted>(event))
            unbindItemAudio(item);
        break;
    }
    default:
        QObject::customEvent(event);
        break;
    }
}
