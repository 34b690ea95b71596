#include "cfilesound.h"

#include "engine/playback/caudiomixer.h"
#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "izorvaneaudiomixer.h"
#include "filerenderutils.h"
#include "engine/playback/playbacktypes.h"

#include <cstring>
#include <new>

using namespace filerender;

CFileSound::CFileSound() : m_render(new CAudioRender), m_boundDevice(kNoDevice), m_deviceDescriptor(new uint8_t[4096])
{
    std::memset(m_deviceDescriptor.get(), 0, 4096);
}

CFileSound::~CFileSound()
{
    if (m_mixer) {
        m_mixer->Release();
        m_mixer = nullptr;
    }
}

void CFileSound::setMixer(IZorvaneAudioMixer *mixer)
{
    if (mixer == m_mixer)
        return;
    if (mixer)
        mixer->AddRef();
    IZorvaneAudioMixer *previous = m_mixer;
    m_mixer = mixer;
    if (previous)
        previous->Release();
}

bool CFileSound::open(CBaseInputSource *source, CQueue *queue, const void *owner, IZorvaneFile *file,
                      int32_t sourceType, bool withVideo, const std::u16string &path, IClock *clock)
{
    m_queue = queue;
    if (!queue)
        return false;
    // Without a mixer nothing would take the sound: the stream is left out.
    if (!m_mixer) {
        CEngineLog::logDebug("CFileRender: no audio mixer, sound of %s left out", narrow(path).c_str());
        m_queue = nullptr;
        return false;
    }
    if (!source->GetAudioFormat(&m_sampleFormat, &m_channelLayout, &m_channels, &m_sampleRate)) {
        m_queue = nullptr;
        return false;
    }
    auto *mixer = static_cast<CAudioMixer *>(m_mixer);
    // A pending device binding is the render thread's (applyBinding), before the renderers start
    mixer->InputStreamOpen(file, m_render.get());
    m_render->SetOwner(owner, sourceType, withVideo, narrow(path));
    m_render->SetQueue(queue);
    if (m_render->Open(m_sampleFormat, static_cast<uint64_t>(m_channelLayout), m_channels, m_sampleRate)) {
        m_render->SetFileClock(clock);
    } else {
        mixer->InputStreamClose(file);
        m_queue = nullptr;
    }
    if (path.compare(0, 7, u"DEVICE:") == 0)
        m_render->SetCatchUp(false);
    return active();
}

void CFileSound::close(IZorvaneFile *file)
{
    if (m_mixer)
        static_cast<CAudioMixer *>(m_mixer)->InputStreamClose(file);
    m_render->Close();
}

HRESULT CFileSound::info(int32_t *channels, int32_t *sampleRate, int32_t *bits) const
{
    if (m_channelLayout == 0)
        return E_FAIL;
    if (channels)
        *channels = m_channels;
    if (sampleRate)
        *sampleRate = m_sampleRate;
    if (bits)
        *bits = 0x41800000;
    return S_OK;
}

void CFileSound::applyHostVolume(bool completedLive)
{
    if (active() && m_hostVolume != -1 && !completedLive && m_hostVolume != m_render->GetVolume())
        m_render->SetVolume(m_hostVolume);
}

void CFileSound::setVolume(int32_t volume)
{
    m_hostVolume = volume;
    m_programVolume = volume;
    if (active() && volume >= 0)
        m_render->SetVolume(volume);
}

void CFileSound::applyItemVolume(int32_t itemVolume, const RenderItemProperties *parentItem)
{
    if (!active() || itemVolume == -1)
        return;
    int32_t volume = itemVolume;
    if (m_volumeByProgram && parentItem && parentItem->reserved >= 0)
        volume = volume * parentItem->reserved / 100;
    if (volume >= 0 && volume != m_render->GetVolume())
        m_render->SetVolume(volume);
}

void CFileSound::silence()
{
    m_savedVolume = m_render->GetVolume();
    m_render->SetVolume(0);
}

void CFileSound::restore()
{
    m_render->SetVolume(m_savedVolume);
}

bool CFileSound::makeBinding(int32_t device, const void *descriptor, Binding *binding)
{
    binding->device = device;
    if (device == kNoDevice)
        return true;
    binding->descriptor.reset(new (std::nothrow) uint8_t[4096], std::default_delete<uint8_t[]>());
    if (!binding->descriptor)
        return false;
    if (descriptor)
        std::memcpy(binding->descriptor.get(), descriptor, 4096);
    else
        std::memset(binding->descriptor.get(), 0, 4096);
    return true;
}

void CFileSound::storeBinding(const Binding &binding)
{
    m_boundDevice = binding.device;
    if (binding.descriptor)
        std::memcpy(m_deviceDescriptor.get(), binding.descriptor.get(), 4096);
    m_bindPending = true;
}

void CFileSound::applyBinding(IZorvaneFile *file)
{
    if (!m_bindPending || !active() || !m_mixer)
        return;
    auto *mixer = static_cast<CAudioMixer *>(m_mixer);
    if (m_boundDevice == kNoDevice)
        mixer->InputCancelBind(file);
    else
        mixer->InputBindOutputStream(file, m_boundDevice,
                                     reinterpret_cast<const float(*)[32]>(m_deviceDescriptor.get()));
    m_bindPending = false;
}
