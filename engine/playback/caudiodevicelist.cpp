#include "caudiodevicelist.h"

#include "engine/core/cbstr.h"
#include "csdlaudiorender.h"
#include "engine/core/izorvaneaudiomixer.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace {
struct AudioDeviceListEntry
{
    std::string id;
    std::string name;
    WAVEFORMATEX format;
    int32_t isDefault;
};

struct AudioDeviceListState
{
    std::vector<AudioDeviceListEntry> entries;
    bool built = false;
    int defaultIndex = -1;
};

AudioDeviceListState &audioDeviceList()
{
    static AudioDeviceListState state;
    return state;
}
} // namespace

bool CAudioDeviceList::rebuildDeviceList()
{
    AudioDeviceListState &list = audioDeviceList();
    list.built = true;
    clearDeviceList();
    if (!CSDLAudioRender::ensureAudioInit())
        return true;
    char *defaultName = nullptr;
    SDL_AudioSpec defaultSpec;
    const bool haveDefault = SDL_GetDefaultAudioInfo(&defaultName, &defaultSpec, 0) == 0 && defaultName;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char *name = SDL_GetAudioDeviceName(i, 0);
        if (!name)
            continue;
        SDL_AudioSpec spec;
        SDL_zero(spec);
        if (SDL_GetAudioDeviceSpec(i, 0, &spec) != 0)
            continue;
        // Drivers that cannot tell a device's format open it in stereo at 48 kHz
        const int rate = spec.freq > 0 ? spec.freq : 48000;
        const int channels = spec.channels > 0 ? spec.channels : 2;
        AudioDeviceListEntry entry;
        entry.id = name;
        entry.name = name;
        entry.format.wFormatTag = 1;
        entry.format.nChannels = static_cast<uint16_t>(channels);
        entry.format.nSamplesPerSec = static_cast<uint32_t>(rate);
        entry.format.wBitsPerSample = 16;
        entry.format.nBlockAlign = static_cast<uint16_t>(channels * 2);
        entry.format.nAvgBytesPerSec = static_cast<uint32_t>(rate * channels * 2);
        entry.format.cbSize = 0;
        entry.isDefault = haveDefault && entry.id == defaultName ? 1 : 0;
        if (entry.isDefault && list.defaultIndex < 0)
            list.defaultIndex = static_cast<int>(list.entries.size());
        list.entries.push_back(entry);
    }
    // A driver that names no default opens its first device for the default
    if (!haveDefault && !list.entries.empty()) {
        list.entries.front().isDefault = 1;
        list.defaultIndex = 0;
    }
    SDL_free(defaultName);
    return true;
}

int CAudioDeviceList::deviceListSize()
{
    AudioDeviceListState &list = audioDeviceList();
    if (!list.built)
        rebuildDeviceList();
    return static_cast<int>(list.entries.size());
}

bool CAudioDeviceList::copyDeviceInfo(int index, AUDIO_DEVICE_INFO *info)
{
    AudioDeviceListState &list = audioDeviceList();
    if (!info || index < 0 || index >= static_cast<int>(list.entries.size()))
        return false;
    const AudioDeviceListEntry &entry = list.entries[static_cast<size_t>(index)];
    info->id = CBstr::fromUtf8(entry.id.c_str());
    info->name = CBstr::fromUtf8(entry.name.c_str());
    info->format = entry.format;
    info->isDefault = entry.isDefault;
    return true;
}

int CAudioDeviceList::defaultDeviceIndex()
{
    return audioDeviceList().defaultIndex;
}

void CAudioDeviceList::clearDeviceList()
{
    AudioDeviceListState &list = audioDeviceList();
    list.entries.clear();
    list.defaultIndex = -1;
}
