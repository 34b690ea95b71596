#pragma once

#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CAudioRender;
class CBaseInputSource;
class CQueue;
class IClock;
class IZorvaneAudioMixer;
class IZorvaneFile;
struct RenderItemProperties;

// The sound of a media file object: its audio renderer, the stream it plays from the source, its
// place on the engine's mixer, the sound format, the volumes and the binding to a sound device.
// The open thread opens and closes the stream; the render thread plays it and sets the volumes.
class CFileSound
{
public:
    // A binding asked for by the host, copied on its thread and stored on the render thread.
    struct Binding
    {
        int32_t device = 0;
        std::shared_ptr<uint8_t> descriptor;
    };

    CFileSound();
    // The mixer is released.
    ~CFileSound();

    // The renderer the play control drives (play, pause, seek, ends and positions).
    CAudioRender *render() const { return m_render.get(); }
    // True while a stream of sound is open.
    bool active() const { return m_queue.load() != nullptr; }
    // The stream is forgotten (its renderer closed or never opened).
    void forget() { m_queue = nullptr; }

    // The engine's mixer; held while this object holds it, also past the engine's end.
    void setMixer(IZorvaneAudioMixer *mixer);
    bool hasMixer() const { return m_mixer != nullptr; }
    // Opens the sound of the source (queue) on the mixer and the renderer, clocked by clock;
    // owner and file name the media object. False, with no stream, when the source gives no
    // format or the renderer refuses it.
    bool open(CBaseInputSource *source, CQueue *queue, const void *owner, IZorvaneFile *file, int32_t sourceType,
              bool withVideo, const std::u16string &path, IClock *clock);
    // Takes the stream off the mixer and closes the renderer (the stream itself stays known).
    void close(IZorvaneFile *file);
    // Channels, sample rate and sample size of the stream; E_FAIL before a format is known.
    HRESULT info(int32_t *channels, int32_t *sampleRate, int32_t *bits) const;

    // The volume the host set (SetAudioProperty), which the host's render notification applies;
    // -1 leaves the renderer's.
    void setHostVolume(int32_t volume) { m_hostVolume = volume; }
    void applyHostVolume(bool completedLive);
    // A volume set now (SetAudioVolume), also the program's volume.
    void setVolume(int32_t volume);
    int32_t programVolume() const { return m_programVolume.load(); }
    // Whether the program item's volume scales the item's.
    void setVolumeByProgram(int32_t flag) { m_volumeByProgram = flag; }
    // The item's volume (-1: none), scaled by the program item's when asked.
    void applyItemVolume(int32_t itemVolume, const RenderItemProperties *parentItem);
    // A live stream played to its end without a program keeps sounding muted; restore brings
    // back the volume it had.
    void silence();
    void restore();

    // The copy of the host's binding (descriptor: 4096 bytes, null: zeros; no copy to unbind).
    static bool makeBinding(int32_t device, const void *descriptor, Binding *binding);
    void storeBinding(const Binding &binding);
    // A stored binding takes effect on the mixer once a stream is open. Render thread.
    void applyBinding(IZorvaneFile *file);

private:
    std::unique_ptr<CAudioRender> m_render;
    std::atomic<CQueue *> m_queue{nullptr};
    IZorvaneAudioMixer *m_mixer = nullptr;
    int32_t m_sampleFormat = -1;
    int64_t m_channelLayout = 0;
    int32_t m_channels = 0;
    int32_t m_sampleRate = 0;
    // Set by the open thread too (full volume after an open)
    std::atomic<int32_t> m_hostVolume{100};
    std::atomic<int32_t> m_programVolume{0};
    int32_t m_volumeByProgram = 1;
    int32_t m_savedVolume = 0;
    int32_t m_boundDevice;
    std::unique_ptr<uint8_t[]> m_deviceDescriptor;
    bool m_bindPending = false;
};
