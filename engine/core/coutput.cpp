#include "coutput.h"

#include "coutputregistry.h"

#include "inputreferences.h"
#include "cthreadsignalstack.h"

#include "engine/playback/caudiomixer.h"
#include "cbstr.h"
#include "engine/playback/cmediasample.h"
#include "ccallrecord.h"
#include "cenginelog.h"
#include "crendertargetcapture.h"
#include "ctextconv.h"
#include "engine/render/ffmediaaudioencoder.h"
#include "engine/render/ffmediah264encoder.h"
#include "engine/render/ffmediah265encoder.h"
#include "engine/render/ffmuxer.h"
#include "engine/render/ffrtmpmuxer.h"
#include "engine/render/fftcpmuxer.h"
#include "ivideorender.h"
#include "izorvanefile.h"
#include "izorvanemedia.h"
#include "izorvaneplaylist.h"
#include "engine/render/streamurlmask.h"
#include "engine/render/tcpportprobe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <strings.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {
template <typename T>
void outputReplaceReference(T *&slot, T *object)
{
    if (slot == object)
        return;
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}
} // namespace

COutput::COutput(std::shared_ptr<IVideoRender> renderer) : CUnknownImpl(u"Output"), m_renderer(std::move(renderer)) {}

COutput::COutput(const OutputServices &services) : COutput(services.renderer)
{
    SetAudioMixer(services.mixer);
}

COutput::~COutput()
{
    // The mixer must not hand blocks to a destroyed output
    SetAudioMixer(nullptr);
    m_stop = true;
    m_queueWake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    teardown();
    dropReferences(m_pending);
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        dropReferences(m_working);
    }
    if (m_renderer) {
        if (m_compositionTexture)
            m_renderer->ReleaseTexture(m_compositionTexture);
        std::lock_guard<std::mutex> queueGuard(m_queueLock);
        for (const CapturedFrame &frame : m_queue)
            m_renderer->ReleaseTexture(frame.texture);
        std::lock_guard<std::mutex> freeGuard(m_freeLock);
        for (int64_t texture : m_freeTextures)
            m_renderer->ReleaseTexture(texture);
    }
    m_queue.clear();
    m_freeTextures.clear();
    sws_freeContext(m_scaler);
    if (CRenderTargetCapture *old = m_capture.exchange(nullptr))
        old->Release();
}

void COutput::attachCapture(CRenderTargetCapture *capture)
{
    if (CRenderTargetCapture *old = m_capture.exchange(capture))
        old->Release();
}

CRenderTargetCapture *COutput::detachCapture()
{
    // The worker reads from the capture: it ends before the capture is handed back
    std::lock_guard<std::mutex> stopGuard(m_stopLock);
    stopPipeline();
    return m_capture.exchange(nullptr);
}

void COutput::forwardToCapture()
{
    CRenderTargetCapture *target = capture();
    if (!target)
        return;
    OutputConfig config;
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        config = m_working;
        holdReferences(config);
    }
    // Each placement selects the part of its input; the picture fills the whole output
    PointRect whole[OutputConfig::kMaxInputs];
    for (PointRect &rect : whole) {
        rect.pt[0] = PointD{0, 0};
        rect.pt[1] = PointD{static_cast<double>(config.width), 0};
        rect.pt[2] = PointD{0, static_cast<double>(config.height)};
        rect.pt[3] = PointD{static_cast<double>(config.width), static_cast<double>(config.height)};
    }
    target->SetCaptureInput(config.videoInputs, config.placements, whole, static_cast<uint32_t>(config.inputCount));
    target->SetTargetTextureSize(config.width, config.height);
    target->SetCaptureFPS(config.frameRate >= 1.0 ? static_cast<int32_t>(config.frameRate) : 1);
    if (config.referFile)
        target->SetPtsReferFile(config.referFile);
    dropReferences(config);
}

void COutput::holdReferences(const OutputConfig &config)
{
    InputReferences::hold(config.videoInputs, config.inputCount, config.referFile, config.audioInput);
}

void COutput::dropReferences(OutputConfig &config)
{
    InputReferences::drop(config.videoInputs, config.inputCount, config.referFile, config.audioInput);
}

void COutput::applyPendingConfig()
{
    if (!TryBeginRead())
        return;
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        dropReferences(m_working);
        m_working = m_pending;
        holdReferences(m_working);
    }
    EndRead();
    forwardToCapture();
}

bool COutput::ApplyPending()
{
    if (!isPending())
        return false;
    applyPendingConfig();
    return true;
}

OutputConfig COutput::workingConfig()
{
    std::lock_guard<std::mutex> guard(m_configLock);
    OutputConfig copy = m_working;
    // The copy holds no references of its own
    return copy;
}

HRESULT COutput::SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements, const PointRect *,
                               uint32_t count)
{
    ENGINE_TRACE_ARGS("COutput::SetVideoInput", "Count[%u]", count);
    if (!inputs || !placements || count > OutputConfig::kMaxInputs)
        return E_FAIL;
    for (uint32_t i = 0; i < count; ++i)
        if (inputs[i])
            inputs[i]->AddRef();
    BeginWrite();
    for (int32_t i = 0; i < m_pending.inputCount; ++i)
        if (m_pending.videoInputs[i])
            m_pending.videoInputs[i]->Release();
    for (uint32_t i = 0; i < OutputConfig::kMaxInputs; ++i) {
        m_pending.videoInputs[i] = i < count ? inputs[i] : nullptr;
        m_pending.placements[i] = i < count ? placements[i] : PointRect{};
    }
    m_pending.inputCount = static_cast<int32_t>(count);
    EndWrite();
    return S_OK;
}

HRESULT COutput::SetAudioInput(IZorvaneMedia *media)
{
    ENGINE_TRACE("COutput::SetAudioInput");
    writePending([&] { outputReplaceReference(m_pending.audioInput, media); });
    {
        std::lock_guard<std::mutex> guard(m_audioLock);
        if (!m_audio.empty())
            attachAudioSource(m_audio.front().get(), media);
    }
    return S_OK;
}

HRESULT COutput::SetReferFile(IZorvaneMedia *media)
{
    ENGINE_TRACE("COutput::SetReferFile");
    writePending([&] { outputReplaceReference(m_pending.referFile, media); });
    return S_OK;
}

HRESULT COutput::SetEncodeDuration(int32_t milliseconds)
{
    ENGINE_TRACE_ARGS("COutput::SetEncodeDuration", "Duration[%d]", milliseconds);
    writePending([&] { m_pending.encodeDuration = milliseconds; });
    return S_OK;
}

HRESULT COutput::SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate, int32_t bitRate)
{
    return SetVideoEncodeParamEx(codec, width, height, frameRate, bitRate, 0);
}

HRESULT COutput::SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate,
                                       int32_t bitRate, int32_t quality)
{
    ENGINE_TRACE_ARGS("COutput::SetVideoEncodeParamEx", "Codec[%d] Size[%dx%d] FPS[%f] BitRate[%d] Quality[%d]",
                      codec, width, height, frameRate, bitRate, quality);
    // Frame rates below 1 cannot pace an encoder
    if (width > kMaxSize || height > kMaxSize || !(frameRate >= 1.0))
        return E_FAIL;
    BeginWrite();
    m_pending.videoCodec = codec;
    m_pending.width = width & ~1;
    m_pending.height = height & ~1;
    m_pending.frameRate = frameRate;
    m_pending.videoBitRate = bitRate;
    m_pending.quality = quality;
    EndWrite();
    return S_OK;
}

HRESULT COutput::SetAudioEncodeParam(int32_t codec, int32_t channels, int32_t bitsPerSample, int32_t sampleRate,
                                     int32_t bitRate)
{
    ENGINE_TRACE_ARGS("COutput::SetAudioEncodeParam", "Codec[%d] Channels[%d] Bits[%d] Rate[%d] BitRate[%d]", codec,
                      channels, bitsPerSample, sampleRate, bitRate);
    BeginWrite();
    m_pending.audioCodec = codec;
    m_pending.channels = channels <= 0 ? 2 : channels;
    m_pending.bitsPerSample = bitsPerSample;
    m_pending.sampleRate = sampleRate;
    m_pending.audioBitRate = bitRate;
    EndWrite();
    return S_OK;
}

HRESULT COutput::SetMuxFormat(const char16_t *name)
{
    ENGINE_TRACE("COutput::SetMuxFormat");
    writePending([&] { m_pending.muxFormat = name ? std::u16string(name) : std::u16string(); });
    return S_OK;
}

HRESULT COutput::SetOutputUrl(const char16_t *url)
{
    const std::string masked = maskStreamUrl(url ? CTextConv::toUtf8(url) : std::string());
    ENGINE_TRACE_ARGS("COutput::SetOutputUrl", "Url[%s]", masked.c_str());
    writePending([&] { m_pending.url = url ? std::u16string(url) : std::u16string(); });
    return S_OK;
}

HRESULT COutput::SetAudioCaptureDeviceIndex(int32_t index)
{
    ENGINE_TRACE_ARGS("COutput::SetAudioCaptureDeviceIndex", "Index[%d]", index);
    writePending([&] { m_pending.audioDevice = index; });
    return S_OK;
}

HRESULT COutput::GetTcpUrl(const char16_t *host, BSTR *url)
{
    ENGINE_TRACE("COutput::GetTcpUrl");
    if (!url)
        return E_POINTER;
    if (m_tcpUrl.empty()) {
        if (probeFreeTcpPort() < 0)
            return 1;
        const int port = probeFreeTcpPort();
        if (port < 0)
            return -1;
        char text[512];
        std::snprintf(text, sizeof(text), "tcp://%s:%d", host ? CTextConv::toUtf8(host).c_str() : "", port);
        m_tcpUrl = text;
    }
    *url = CBstr::fromUtf8(m_tcpUrl.c_str());
    return S_OK;
}

void COutput::attachAudioSource(EncodeStreamEntry *entry, IZorvaneMedia *media)
{
    if (!entry)
        return;
    if (entry->audioSource)
        entry->audioSource->Release();
    entry->audioSource = nullptr;
    // Files and playlists are kept; the samples themselves come from the audio mixer
    if (media && (dynamic_cast<IZorvaneFile *>(media) || dynamic_cast<IZorvanePlaylist *>(media))) {
        media->AddRef();
        entry->audioSource = media;
    }
}

int COutput::openPipeline()
{
    OutputConfig &config = m_working;
    std::string url = CTextConv::toUtf8(config.url);
    if (url.size() > 1023)
        url.resize(1023);
    if (!m_audioFrame && !(m_audioFrame = av_frame_alloc()))
        return -1;
    if (!m_scaledFrame && !(m_scaledFrame = av_frame_alloc()))
        return -1;

    if (url.compare(0, 4, "rtmp") == 0) {
        m_muxer.reset(new FFRtmpMuxer(url));
        m_muxer->setOption("rw_timeout", "10000000");
        config.videoCodec = FFMediaEncoder::kCodecH264;
        config.encodeDuration = -1;
    } else if (url.compare(0, 3, "tcp") == 0) {
        m_muxer.reset(new FFTcpMuxer(url + "?listen=1"));
        m_muxer->setOption("rw_timeout", "10000000");
        m_muxer->setOption("timeout", "10000000");
    } else {
        m_muxer.reset(new FFMuxer(url, "mp4"));
        // Fragments carry their own index: a recording of hours keeps no growing index in memory,
        // and a file cut short by a crash still plays up to its last fragment. The header waits for
        // the first fragment, so its edit list can tell players the sound encoder's leading delay
        // (with an empty header the delay would play before the sound and lag it behind the pictures)
        m_muxer->setOption("movflags", kFileMovFlags);
    }
    m_muxer->setThreaded();
    int ret = m_muxer->open();
    if (ret < 0) {
        CEngineLog::logDebug("open output %s failed, ret=%d\n", maskStreamUrl(url).c_str(), ret);
        return ret;
    }

    if (config.videoCodec == 0)
        config.videoCodec = (config.width >= 3840 || config.height >= 2160) ? FFMediaEncoder::kCodecHevc
                                                                              : FFMediaEncoder::kCodecH264;
    m_video.reset(new EncodeStreamEntry);
    if (config.videoCodec == FFMediaEncoder::kCodecHevc)
        m_video->encoder.reset(new FFMediaH265Encoder);
    else
        m_video->encoder.reset(new FFMediaH264Encoder);
    m_videoCodecInUse = config.videoCodec == FFMediaEncoder::kCodecHevc ? FFMediaEncoder::kCodecHevc
                                                                         : FFMediaEncoder::kCodecH264;
    FFMediaEncoder *video = m_video->encoder.get();
    video->setBitRate(static_cast<int64_t>(config.videoBitRate) * 1024);
    video->setFrameRate(config.frameRate);
    video->setSize(config.width, config.height);
    video->setThreaded();
    static const char *const crfValues[] = {"25", "20", "15"};
    if (config.quality >= 1 && config.quality <= 3)
        video->setOption("crf", crfValues[config.quality - 1]);
    if (m_muxer->needsGlobalHeader())
        video->setGlobalHeader();
    if (video->open() < 0) {
        m_video.reset();
        return -1;
    }
    video->addReceiver(m_muxer.get());
    m_muxer->addStream(video, AVRational{1, 1000});

    if (config.audioDevice >= -1) {
        std::unique_ptr<EncodeStreamEntry> entry(new EncodeStreamEntry);
        entry->encoder.reset(new FFMediaAudioEncoder(FFMediaEncoder::toAvCodecId(FFMediaEncoder::kCodecMp3)));
        FFMediaEncoder *audio = entry->encoder.get();
        audio->setBitRate(static_cast<int64_t>(config.audioBitRate) * 1024);
        audio->setChannels(config.channels);
        audio->setSampleRate(config.sampleRate);
        audio->setThreaded();
        if (m_muxer->needsGlobalHeader())
            audio->setGlobalHeader();
        if (audio->open() < 0)
            return -1;
        audio->addReceiver(m_muxer.get());
        // Sound keeps its sample-exact times
        m_muxer->addStream(audio, audio->codecContext()->time_base);
        attachAudioSource(entry.get(), config.audioInput);
        std::lock_guard<std::mutex> guard(m_audioLock);
        m_audio.push_back(std::move(entry));
    }
    m_muxer->setOwner(this);
    return 0;
}

HRESULT COutput::Start()
{
    ENGINE_TRACE("COutput::Start");
    std::lock_guard<std::mutex> stopGuard(m_stopLock);
    // A running pipeline is replaced by a new one
    if (m_running.load() || m_muxer) {
        m_running = false;
        m_stop = true;
        m_queueWake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
        teardown();
    }
    applyPendingConfig();
    m_writeResult = S_FALSE;
    int ret;
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        ret = openPipeline();
    }
    if (ret < 0) {
        teardown();
        m_writeResult = E_FAIL;
        return E_FAIL;
    }
    m_outputTimeBase = 0;
    m_lastVideoOutputTime = 0;
    {
        std::u16string url;
        int32_t audioDevice;
        {
            std::lock_guard<std::mutex> guard(m_configLock);
            url = m_working.url;
            audioDevice = m_working.audioDevice;
        }
        registerWithMixer(url, audioDevice);
    }
    forwardToCapture();
    if (CRenderTargetCapture *target = capture())
        target->SetEnable(1);
    if (!m_worker.joinable()) {
        m_stop = false;
        m_worker = std::thread([this] {
            CThreadSignalStack::prepare();
            workerLoop();
        });
    }
    m_running = true;
    return S_OK;
}

HRESULT COutput::Stop()
{
    ENGINE_TRACE("COutput::Stop");
    std::lock_guard<std::mutex> stopGuard(m_stopLock);
    stopPipeline();
    return S_OK;
}

void COutput::stopPipeline()
{
    if (CRenderTargetCapture *target = capture())
        target->SetEnable(0);
    m_running = false;
    m_stop = true;
    m_queueWake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    unregisterFromMixer();
    teardown();
}

void COutput::SetAudioMixer(CAudioMixer *mixer)
{
    unregisterFromMixer();
    std::lock_guard<std::mutex> guard(m_mixerLock);
    m_audioMixer = mixer;
}

void COutput::registerWithMixer(const std::u16string &url, int32_t audioDevice)
{
    unregisterFromMixer();
    std::lock_guard<std::mutex> guard(m_mixerLock);
    EncodeStreamEntry *entry = audioStreamEntry();
    if (!m_audioMixer || !entry)
        return;
    const bool rtmp = url.size() >= 4 && strncasecmp(CTextConv::toUtf8(url.substr(0, 4)).c_str(), "rtmp", 4) == 0;
    m_mixerHandle = entry;
    if (rtmp) {
        // Several push streams may take the same device's sound at once
        m_audioMixer->AddEncodeStreamGetter(this, entry, audioDevice);
        m_mixerRegistration = 2;
    } else {
        // Every recording output gets the device's whole sound, beside any other
        if (!m_audioMixer->AddEncode(entry, this, audioDevice))
            CEngineLog::logDebug("COutput: no sound device %d is open for the recording", audioDevice);
        m_mixerRegistration = 1;
    }
}

void COutput::unregisterFromMixer()
{
    std::lock_guard<std::mutex> guard(m_mixerLock);
    const int32_t registration = m_mixerRegistration.exchange(0);
    if (!m_audioMixer || registration == 0)
        return;
    if (registration == 2) {
        m_audioMixer->RemoveEncodeStreamGetter(this, m_mixerHandle);
    } else {
        // A waiting call: once it returns, no device callback still holds this output; the
        // other recording outputs keep their sound
        m_audioMixer->RemoveEncode(this, m_mixerHandle);
    }
    m_mixerHandle = nullptr;
}

void COutput::SendAudioSample(CMediaSample *sample, void *handle)
{
    if (!sample)
        return;
    if (AVFrame *frame = sample->frame())
        encodeAudioFrame(static_cast<EncodeStreamEntry *>(handle), 0, frame, sample->pts());
    delete sample;
}

int64_t COutput::GetVideoEncodeTime()
{
    return lastVideoOutputTime();
}

void COutput::teardown()
{
    const bool network = dynamic_cast<FFRtmpMuxer *>(m_muxer.get()) || dynamic_cast<FFTcpMuxer *>(m_muxer.get());
    std::vector<FFMediaEncoder *> encoders;
    {
        std::lock_guard<std::mutex> guard(m_audioLock);
        for (auto &entry : m_audio)
            if (entry->encoder)
                encoders.push_back(entry->encoder.get());
    }
    if (m_video && m_video->encoder)
        encoders.push_back(m_video->encoder.get());
    if (m_muxer) {
        if (network) {
            // A stream does not wait: closing aborts a blocked write, so no encoder stays
            // waiting on the muxer while its receivers are removed
            m_muxer->close();
        } else {
            // A recording keeps the frames still queued in its encoders
            for (FFMediaEncoder *encoder : encoders)
                encoder->stop();
        }
        for (FFMediaEncoder *encoder : encoders)
            encoder->removeReceiver(m_muxer.get());
        m_muxer->close();
        m_writeResult = m_muxer->closeResult() == 0 ? S_OK : E_FAIL;
        m_muxer.reset();
    }
    {
        std::lock_guard<std::mutex> guard(m_audioLock);
        for (auto &entry : m_audio) {
            if (entry->encoder)
                entry->encoder->stop();
            entry->encoder.reset();
            if (entry->audioSource)
                entry->audioSource->Release();
            entry->audioSource = nullptr;
        }
        m_audio.clear();
    }
    if (m_video) {
        if (m_video->encoder)
            m_video->encoder->stop();
        m_video.reset();
    }
    av_frame_free(&m_audioFrame);
    av_frame_free(&m_scaledFrame);
}

size_t COutput::pendingFrameCount()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queue.size();
}

void COutput::compositionSize(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_compositionWidth.load();
    if (height)
        *height = m_compositionHeight.load();
}

void COutput::setCompositionSize(int32_t width, int32_t height)
{
    m_compositionWidth = width;
    m_compositionHeight = height;
}

int64_t COutput::takeFreeTexture()
{
    std::lock_guard<std::mutex> guard(m_freeLock);
    if (m_freeTextures.empty())
        return 0;
    const int64_t texture = m_freeTextures.front();
    m_freeTextures.pop_front();
    return texture;
}

void COutput::queueCapturedFrame(int64_t texture, int64_t timeMs)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.push_back(CapturedFrame{texture, timeMs});
    }
    m_queueWake.notify_one();
}

bool COutput::waitForFrame(const uint8_t **pixels, int64_t *held, int64_t *timeMs, int32_t *width, int32_t *height)
{
    *held = 0;
    while (!m_stop.load()) {
        const int32_t w = m_compositionWidth.load();
        const int32_t h = m_compositionHeight.load();
        if (CRenderTargetCapture *target = capture()) {
            // The engine's capture composes at the working size
            int32_t cw = 0;
            int32_t ch = 0;
            {
                std::lock_guard<std::mutex> guard(m_configLock);
                cw = m_working.width;
                ch = m_working.height;
            }
            const size_t captureBytes = cw > 0 && ch > 0 ? static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4 : 0;
            if (captureBytes > 0 && target->QueuedFrameCount() > 0) {
                if (m_captureBuffer.size() != captureBytes)
                    m_captureBuffer.assign(captureBytes, 0);
                int32_t size = static_cast<int32_t>(captureBytes);
                int64_t pts = 0;
                int32_t fw = 0;
                int32_t fh = 0;
                if (target->ReadFrame(m_captureBuffer.data(), &size, &pts, &fw, &fh) && fw == cw && fh == ch) {
                    *pixels = m_captureBuffer.data();
                    *timeMs = pts;
                    *width = fw;
                    *height = fh;
                    return true;
                }
                continue;
            }
        }
        CapturedFrame frame{0, 0};
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            if (m_queue.empty()) {
                m_queueWake.wait_for(lock, std::chrono::milliseconds(capture() ? 5 : 20));
                continue;
            }
            frame = m_queue.front();
            m_queue.pop_front();
        }
        // The render thread's read-back is encoded where it lies; the texture stays out of the
        // free list until then
        const uint8_t *read = nullptr;
        if (m_renderer && w > 0 && h > 0) {
            int32_t rw = 0;
            int32_t rh = 0;
            read = m_renderer->ReadbackPixels(frame.texture, &rw, &rh);
            if (rw != w || rh != h)
                read = nullptr;
        }
        if (!read) {
            giveBackTexture(frame.texture);
            continue;
        }
        *pixels = read;
        *held = frame.texture;
        *timeMs = frame.timeMs;
        *width = w;
        *height = h;
        return true;
    }
    return false;
}

void COutput::giveBackTexture(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_freeLock);
    m_freeTextures.push_back(texture);
}

void COutput::workerLoop()
{
    while (!m_stop.load()) {
        const uint8_t *pixels = nullptr;
        int64_t held = 0;
        int64_t timeMs = 0;
        int32_t width = 0;
        int32_t height = 0;
        if (waitForFrame(&pixels, &held, &timeMs, &width, &height) && m_video)
            encodeVideoFrame(pixels, width, height, timeMs);
        if (held)
            giveBackTexture(held);
        applyPendingConfig();
    }
}

bool COutput::encodeVideoFrame(const uint8_t *bgra, int32_t width, int32_t height, int64_t timeMs)
{
    if (!m_video || !m_video->encoder || !m_scaledFrame || !bgra || width <= 0 || height <= 0)
        return false;
    FFMediaEncoder *encoder = m_video->encoder.get();
    AVCodecContext *context = encoder->codecContext();
    double frameRate;
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        frameRate = m_working.frameRate;
    }
    if (frameRate < 1.0)
        return false;
    const int64_t frameDuration = static_cast<int64_t>(1000.0 / frameRate);

    m_scaler = sws_getCachedContext(m_scaler, width, height, AV_PIX_FMT_BGRA, context->width, context->height,
                                    AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    // The encoder's queue may still hold the previous picture: never write into shared buffers
    if (!m_scaledFrame->buf[0] || m_scaledFrame->width != context->width || m_scaledFrame->height != context->height) {
        av_frame_unref(m_scaledFrame);
        m_scaledFrame->format = AV_PIX_FMT_YUV420P;
        m_scaledFrame->width = context->width;
        m_scaledFrame->height = context->height;
        if (av_frame_get_buffer(m_scaledFrame, 64) < 0)
            return false;
    }
    if (av_frame_make_writable(m_scaledFrame) < 0)
        return false;
    const uint8_t *sourcePlanes[4] = {bgra, nullptr, nullptr, nullptr};
    const int sourceStrides[4] = {width * 4, 0, 0, 0};
    const int rows = sws_scale(m_scaler, sourcePlanes, sourceStrides, 0, height, m_scaledFrame->data,
                               m_scaledFrame->linesize);
    // A picture that could not be converted is dropped
    if (rows <= 0) {
        CEngineLog::logDebug("scale video frame failed, src_pts=%lld\n", static_cast<long long>(timeMs));
        return false;
    }
    m_scaledFrame->pkt_duration = frameDuration;

    EncodeStreamEntry &entry = *m_video;
    if (entry.firstSourceTime == EncodeStreamEntry::kNone)
        entry.firstSourceTime = timeMs;
    if (entry.lastSourceTime != EncodeStreamEntry::kNone && entry.lastSourceTime >= timeMs &&
        entry.lastSourceTime - timeMs <= 100) {
        CEngineLog::logDebug("drop video frame, src_pts=%lld\n", static_cast<long long>(timeMs));
        return false;
    }
    if (entry.lastSourceTime != EncodeStreamEntry::kNone && entry.lastSourceTime - timeMs > 100) {
        m_outputTimeBase += std::max<int64_t>(0, entry.frameDuration + entry.lastSourceTime - entry.firstSourceTime);
        entry.firstSourceTime = EncodeStreamEntry::kNone;
        entry.lastSourceTime = EncodeStreamEntry::kNone;
        CEngineLog::logDebug("reset video pts base=%ld\n", static_cast<long>(m_outputTimeBase));
        entry.firstSourceTime = timeMs;
    }
    const int64_t outputTime = timeMs - entry.firstSourceTime + m_outputTimeBase;
    entry.lastSourceTime = timeMs;
    entry.frameDuration = frameDuration;
    entry.lastOutputTime = outputTime;
    m_lastVideoOutputTime = outputTime;
    const int64_t encodeTime = av_rescale_q(outputTime, AVRational{1, 1000}, context->time_base);
    m_scaledFrame->pts = encodeTime;
    CEngineLog::logDebug("send video frame to encode, src pts=%lld, fix pts = %lld, encode pts = %lld\n",
                         static_cast<long long>(timeMs), static_cast<long long>(outputTime),
                         static_cast<long long>(encodeTime));
    encoder->send(m_scaledFrame);
    return true;
}

EncodeStreamEntry *COutput::audioStreamEntry()
{
    std::lock_guard<std::mutex> guard(m_audioLock);
    return m_audio.empty() ? nullptr : m_audio.front().get();
}

int64_t COutput::lastVideoOutputTime()
{
    return m_lastVideoOutputTime.load();
}

int COutput::encodeAudioFrame(EncodeStreamEntry *entry, int64_t, AVFrame *frame, int64_t ptsSamples)
{
    if (!entry || !frame || frame->sample_rate <= 0 || ptsSamples == AV_NOPTS_VALUE)
        return -1;
    const int64_t timeMs = av_rescale_q(ptsSamples, AVRational{1, frame->sample_rate}, AVRational{1, 1000});
    CEngineLog::logDebug("send audio frame to encode, pts=%lld\n", static_cast<long long>(timeMs));
    int32_t duration;
    {
        std::lock_guard<std::mutex> guard(m_configLock);
        duration = m_working.encodeDuration;
    }
    if (duration > 0 && timeMs >= duration)
        return AVERROR_EOF;
    std::lock_guard<std::mutex> guard(m_audioLock);
    auto known = std::find_if(m_audio.begin(), m_audio.end(),
                              [entry](const std::unique_ptr<EncodeStreamEntry> &e) { return e.get() == entry; });
    if (known == m_audio.end() || !entry->encoder || !m_audioFrame)
        return -1;
    FFMediaEncoder *encoder = entry->encoder.get();
    if (av_frame_ref(m_audioFrame, frame) < 0)
        return -1;
    m_audioFrame->pts =
        av_rescale_q(ptsSamples, AVRational{1, frame->sample_rate}, encoder->codecContext()->time_base);
    const int ret = encoder->send(m_audioFrame);
    av_frame_unref(m_audioFrame);
    entry->lastSourceTime = timeMs;
    entry->frameDuration = static_cast<int64_t>(frame->nb_samples) * 1000 / frame->sample_rate;
    return ret;
}
