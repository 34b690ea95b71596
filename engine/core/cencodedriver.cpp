#include "cencodedriver.h"

#include "ccapturehub.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "coutput.h"
#include "coutputencodefeed.h"
#include "cplaystatusevent.h"
#include "crendertarget.h"
#include "crendertargetcapture.h"
#include "cscenecomposer.h"
#include "ccapturemediaview.h"
#include "iencodeoutput.h"
#include "itimesource.h"
#include "ivideorender.h"
#include "izorvanerenderobject.h"
#include "scenegeometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {
constexpr int32_t kEncodeProgressKind = 21;
constexpr int32_t kEncodeEndKind = 22;

void encodeDriverPost(int32_t kind, uint64_t object)
{
    EnginePlayStatus status{kind, PSC_ENCODE, static_cast<intptr_t>(object), 0};
    CPlayStatusEvent::postRecord(status, true);
}

// Whether an output of these settings composes the picture another output already read back at
// width x height: the same inputs in the same order, each from the same region.
bool encodeDriverSamePicture(const EncodeOutputSettings &read, const EncodeOutputSettings &settings, int32_t width,
                             int32_t height)
{
    if (read.width != width || read.height != height || read.inputCount != settings.inputCount)
        return false;
    const int32_t count = std::min<int32_t>(settings.inputCount, EncodeOutputSettings::kMaxInputs);
    for (int32_t i = 0; i < count; ++i) {
        if (read.inputs[i] != settings.inputs[i])
            return false;
        for (int p = 0; p < 4; ++p) {
            if (read.inputRects[i].pt[p].x != settings.inputRects[i].pt[p].x ||
                read.inputRects[i].pt[p].y != settings.inputRects[i].pt[p].y)
                return false;
        }
    }
    return true;
}
} // namespace

CEncodeDriver::CEncodeDriver(const CaptureScene &scene) : m_scene(scene) {}

CEncodeDriver::~CEncodeDriver()
{
    if (m_referMedia)
        m_referMedia->Release();
}

void CEncodeDriver::setListeners(std::function<void(int32_t, int64_t)> started, std::function<void(int32_t)> ended)
{
    m_started = std::move(started);
    m_ended = std::move(ended);
}

void CEncodeDriver::setSoundClock(std::function<int64_t()> soundClock)
{
    m_soundClock = std::move(soundClock);
}

void CEncodeDriver::waitForSound(int64_t timeMs)
{
    if (!m_soundClock || timeMs < 0)
        return;
    if (m_soundStalled) {
        // Given up while the sound stands still; a sound that moves on again (a busy machine's
        // mixer that started late) is waited for again, so the rest of the run keeps its sound
        const int64_t sound = m_soundClock();
        if (sound == INT64_MIN || sound <= m_stalledSound)
            return;
        m_soundStalled = false;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSoundWaitMs);
    while (!(m_scene.stop && m_scene.stop->load())) {
        const int64_t sound = m_soundClock();
        // No sound recorded, or it has caught up
        if (sound == INT64_MIN || sound >= timeMs)
            return;
        if (std::chrono::steady_clock::now() >= giveUp) {
            CEngineLog::logToHost("CEncodeDriver: the sound of the recording stays at %lld ms behind the picture at %lld ms",
                                  static_cast<long long>(sound), static_cast<long long>(timeMs));
            m_soundStalled = true;
            m_stalledSound = sound;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<IEncodeOutput *> CEncodeDriver::outputs()
{
    std::vector<IEncodeOutput *> resolved;
    if (!m_scene.outputs)
        return resolved;
    const std::vector<COutput *> listed = m_scene.outputs();
    // Feeds of outputs no longer listed go
    for (auto it = m_feeds.begin(); it != m_feeds.end();) {
        if (std::find(listed.begin(), listed.end(), it->first) == listed.end())
            it = m_feeds.erase(it);
        else
            ++it;
    }
    for (COutput *output : listed) {
        if (auto *own = dynamic_cast<IEncodeOutput *>(output)) {
            resolved.push_back(own);
            continue;
        }
        std::unique_ptr<COutputEncodeFeed> &feed = m_feeds[output];
        if (!feed)
            feed = std::make_unique<COutputEncodeFeed>(output);
        resolved.push_back(feed.get());
    }
    return resolved;
}

IEncodeOutput *CEncodeDriver::firstOutput()
{
    const std::vector<IEncodeOutput *> listed = outputs();
    return listed.empty() ? nullptr : listed.front();
}

void CEncodeDriver::drainOutput(IEncodeOutput *output)
{
    while (output->QueuedFrameCount() > 0 && output->IsOutputRunning() && !(m_scene.stop && m_scene.stop->load())) {
        CEngineClock::timeSource()->sleepMs(10);
        std::this_thread::yield();
    }
}

int64_t CEncodeDriver::frameInterval() const
{
    return m_fps > 0.0 ? static_cast<int64_t>(std::floor(1000.0 / m_fps)) : 40;
}

HRESULT CEncodeDriver::startEncode(int32_t type, int64_t renderClock)
{
    if (m_encoding.load()) {
        CEngineLog::logToHost("CEncodeDriver::startEncode: an encoding runs already");
        return E_FAIL;
    }
    const std::vector<IEncodeOutput *> listed = outputs();
    if (listed.size() != 1 || !listed.front())
        return E_FAIL;
    IEncodeOutput *output = listed.front();
    output->ApplyPendingSettings();
    const EncodeOutputSettings &settings = output->EncodeSettings();
    IZorvaneRenderObject *refer = settings.referFile;
    if (!refer && settings.durationMs <= 0)
        return E_FAIL;
    // A frame-stepped run advances by whole encoder frames
    if (type == ET_OFFLINE && !(settings.fps > 0.0))
        return E_FAIL;
    int64_t duration = settings.durationMs;
    if (refer)
        duration = CCaptureMediaView(refer).playLength();
    // The run starts only when its output does: a failed start changes nothing
    const HRESULT started = output->StartOutput();
    if (started != S_OK)
        return started;
    if (refer)
        refer->AddRef();
    if (m_referMedia)
        m_referMedia->Release();
    m_referMedia = refer;
    m_type = type == ET_OFFLINE ? ET_OFFLINE : type;
    m_fps = settings.fps;
    m_duration = duration;
    m_soundStalled = false;
    m_firstSteppedStamp = -1;
    m_lastSteppedStamp = -1;
    m_encoding = true;
    if (type == ET_OFFLINE) {
        output->SetLastFrameTime(0);
        if (m_scene.setRenderClock)
            m_scene.setRenderClock(0);
    } else {
        m_startClock = renderClock;
    }
    if (m_started)
        m_started(type, duration);
    return S_OK;
}

void CEncodeDriver::endRun()
{
    const int32_t type = m_type.load();
    m_encoding = false;
    IEncodeOutput *output = firstOutput();
    // A frame-stepped recording keeps every frame it composed, and the sound up to its last one
    if (type == ET_OFFLINE && output) {
        drainOutput(output);
        if (m_lastSteppedStamp >= 0)
            waitForSound(m_lastSteppedStamp - m_firstSteppedStamp);
    }
    if (m_ended)
        m_ended(type);
    if (output)
        output->StopOutput();
    if (m_referMedia) {
        m_referMedia->Release();
        m_referMedia = nullptr;
    }
}

HRESULT CEncodeDriver::cancelEncode()
{
    endRun();
    return S_OK;
}

bool CEncodeDriver::encodeStep(int64_t renderClock, int64_t *nextClock)
{
    if (!m_encoding.load())
        return false;
    const bool stepped = m_type.load() == ET_OFFLINE;
    IEncodeOutput *first = firstOutput();
    bool ended = false;
    double progress = 0.0;
    if (m_referMedia) {
        const CCaptureMediaView media(m_referMedia);
        if (media.valid() && media.playStatus() == PS_PLAY_COMPLETE) {
            ended = true;
        } else if (media.valid()) {
            const int64_t length = media.playLength();
            if (length > 0)
                progress = static_cast<double>(media.currentPosition()) * 100.0 / static_cast<double>(length);
        }
    } else {
        const int64_t elapsed = stepped ? (first ? first->LastFrameTime() : 0) : renderClock - m_startClock;
        // A frame-stepped run ends with the last frame that starts inside its length
        if (m_duration > 0)
            ended = stepped ? elapsed + frameInterval() >= m_duration : elapsed > m_duration;
        if (m_duration > 0)
            progress = static_cast<double>(elapsed) * 100.0 / static_cast<double>(m_duration);
    }
    if (ended) {
        encodeDriverPost(kEncodeEndKind, 0);
        endRun();
    } else {
        const auto value = static_cast<float>(progress);
        encodeDriverPost(kEncodeProgressKind, value > 0.0f ? static_cast<uint64_t>(value) : 0);
    }
    if (!stepped)
        return false;
    const int64_t next = (first ? first->LastFrameTime() : renderClock) + frameInterval();
    if (first)
        first->SetLastFrameTime(next);
    *nextClock = next;
    return true;
}

bool CEncodeDriver::prepareRenderTexture(IEncodeOutput *output, int64_t *texture, int32_t *width, int32_t *height)
{
    IVideoRender *render = m_scene.composer->device().renderer();
    const EncodeOutputSettings &settings = output->EncodeSettings();
    *texture = output->RenderTexture(width, height);
    if (settings.width > 0 && settings.height > 0 && (settings.width != *width || settings.height != *height)) {
        if (*texture)
            render->ReleaseTexture(*texture);
        output->SetRenderTexture(0, 0, 0);
        *texture = 0;
        *width = 0;
        *height = 0;
        int64_t made = 0;
        if (render->CreateTexture(static_cast<uint32_t>(settings.width), static_cast<uint32_t>(settings.height), 1, 1,
                                  &made)) {
            output->SetRenderTexture(made, settings.width, settings.height);
            *texture = made;
            *width = settings.width;
            *height = settings.height;
        }
    }
    return *texture != 0 && *width > 0 && *height > 0;
}

void CEncodeDriver::composeCanvases(const EncodeOutputSettings &settings, int64_t texture, int32_t width,
                                    int32_t height)
{
    IVideoRender *render = m_scene.composer->device().renderer();
    if (!m_scene.composer->device().selectTexture(texture, width, height))
        return;
    render->ClearTarget(0xFF000000u);
    const int32_t count = std::min(settings.inputCount, EncodeOutputSettings::kMaxInputs);
    for (int32_t i = 0; i < count; ++i) {
        auto *canvas = settings.inputs[i] ? dynamic_cast<CRenderTarget *>(settings.inputs[i]) : nullptr;
        if (!canvas || canvas->Kind() != CRenderTarget::KindCanvas)
            continue;
        render->SetViewport(RenderViewport{0, 0, width, height});
        render->SetViewTransform(SceneGeometry::CameraForRect(settings.inputRects[i]));
        render->SetDrawMode(2);
        m_scene.composer->drawCanvasItems(canvas, settings.inputRects[i], true);
        m_scene.composer->drawPrograms(canvas, &settings.inputRects[i], true);
    }
}

int64_t CEncodeDriver::freeFrame(IEncodeOutput *output, int32_t width, int32_t height)
{
    IVideoRender *render = m_scene.composer->device().renderer();
    int64_t frame = output->TakeFreeTexture();
    int32_t w = 0;
    int32_t h = 0;
    if (frame && (!render->GetTextureSize(frame, &w, &h) || w != width || h != height)) {
        render->ReleaseTexture(frame);
        frame = 0;
    }
    if (!frame && !render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 1, &frame))
        return 0;
    return frame;
}

int64_t CEncodeDriver::frameCopy(IEncodeOutput *output, int64_t texture, int32_t width, int32_t height)
{
    IVideoRender *render = m_scene.composer->device().renderer();
    const int64_t frame = freeFrame(output, width, height);
    if (!frame)
        return 0;
    // The composed picture is read back once, into the queued frame; the output reads only that
    if (!render->PrepareReadFrom(texture, frame)) {
        render->ReleaseTexture(frame);
        return 0;
    }
    return frame;
}

int64_t CEncodeDriver::frameStamp(const EncodeOutputSettings &settings, int64_t fallback) const
{
    return referStamp(settings.referFile, fallback);
}

int64_t CEncodeDriver::referStamp(IZorvaneRenderObject *refer, int64_t fallback) const
{
    const CCaptureMediaView media(refer);
    if (media.valid() && !media.audioOnly()) {
        const int64_t shown = media.presentationTime();
        if (shown >= 0)
            return shown;
    }
    return fallback;
}

void CEncodeDriver::feedOutputs(int64_t renderClock)
{
    if (!m_scene.outputs || !m_scene.composer || !m_scene.composer->device().renderer())
        return;
    IVideoRender *render = m_scene.composer->device().renderer();
    const std::vector<IEncodeOutput *> listed = outputs();
    if (frameStepped()) {
        feedSteppedOutput(listed.empty() ? nullptr : listed.front(), renderClock);
        feedTargetCapturesStepped(renderClock);
        return;
    }
    // The pictures read back in this pass: an output taking the same picture at the same size
    // shares its read-back
    struct ReadPicture
    {
        EncodeOutputSettings settings;
        int64_t frame;
    };
    std::vector<ReadPicture> read;
    for (IEncodeOutput *output : listed) {
        if (!output || !output->IsOutputRunning())
            continue;
        // An output with a target capture of its own takes its real-time frames from it
        auto *feed = dynamic_cast<COutputEncodeFeed *>(output);
        if (feed && feed->output()->capture())
            continue;
        const EncodeOutputSettings &settings = output->EncodeSettings();
        if (!(settings.fps > 0.0))
            continue;
        const auto interval = static_cast<int64_t>(1000.0 / settings.fps);
        const int64_t last = output->LastFrameTime();
        int64_t scheduled = renderClock;
        if (last != 0) {
            int64_t elapsed = renderClock - last;
            if (renderClock < last)
                elapsed += 2147483647;
            if (elapsed < interval)
                continue;
            scheduled = last + interval;
        }
        output->SetLastFrameTime(scheduled);
        if (output->QueuedFrameCount() > kMaxQueuedFrames)
            continue;
        int64_t texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        if (!prepareRenderTexture(output, &texture, &width, &height))
            continue;
        const int64_t stamp = frameStamp(settings, scheduled);
        auto *first = settings.inputCount > 0 && settings.inputs[0] ? dynamic_cast<CRenderTarget *>(settings.inputs[0])
                                                                    : nullptr;
        if (!first)
            continue;
        const auto same = std::find_if(read.begin(), read.end(), [&](const ReadPicture &r) {
            return encodeDriverSamePicture(r.settings, settings, width, height);
        });
        if (same != read.end()) {
            const int64_t frame = freeFrame(output, width, height);
            if (frame && render->ShareReadback(same->frame, frame))
                output->QueueFrame(frame, stamp);
            else if (frame)
                render->ReleaseTexture(frame);
            continue;
        }
        if (first->Kind() == CRenderTarget::KindCanvas)
            composeCanvases(settings, texture, width, height);
        else if (first->Kind() == CRenderTarget::KindWindow && first->swapChain())
            render->CopySwapChainToTexture(first->swapChain(), texture);
        const int64_t frame = frameCopy(output, texture, width, height);
        if (!frame)
            continue;
        read.push_back(ReadPicture{settings, frame});
        read.back().settings.width = width;
        read.back().settings.height = height;
        output->QueueFrame(frame, stamp);
    }
}

void CEncodeDriver::feedTargetCapturesStepped(int64_t renderClock)
{
    if (!m_scene.targetCaptures)
        return;
    IVideoRender *render = m_scene.composer->device().renderer();
    for (CRenderTargetCapture *capture : m_scene.targetCaptures()) {
        // The captures of stream outputs: the run's output already took this frame
        bool ownedByOutput = false;
        for (const auto &feed : m_feeds)
            ownedByOutput = ownedByOutput || feed.first->capture() == capture;
        if (ownedByOutput)
            continue;
        const CaptureSettings &settings = capture->CurrentSettings();
        const int32_t width = settings.textureWidth;
        const int32_t height = settings.textureHeight;
        if (!settings.enabled || width <= 0 || height <= 0 || settings.inputCount <= 0)
            continue;
        int64_t texture = capture->CaptureTexture();
        int32_t w = 0;
        int32_t h = 0;
        if (texture && (!render->GetTextureSize(texture, &w, &h) || w != width || h != height)) {
            render->ReleaseTexture(texture);
            capture->SetCaptureTexture(0);
            texture = 0;
        }
        if (!texture) {
            if (!render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
                continue;
            capture->SetCaptureTexture(texture);
        }
        auto *first = settings.inputs[0] ? dynamic_cast<CRenderTarget *>(settings.inputs[0]) : nullptr;
        if (!first)
            continue;
        if (first->Kind() == CRenderTarget::KindCanvas) {
            if (!m_scene.composer->device().selectTexture(texture, width, height))
                continue;
            render->ClearTarget(0xFF000000u);
            const int32_t count = std::min<int32_t>(settings.inputCount, CaptureSettings::kMaxInputs);
            for (int32_t i = 0; i < count; ++i) {
                auto *canvas = settings.inputs[i] ? dynamic_cast<CRenderTarget *>(settings.inputs[i]) : nullptr;
                if (!canvas || canvas->Kind() != CRenderTarget::KindCanvas)
                    continue;
                const PointRect &to = settings.inputDestinationRects[i];
                const auto x = static_cast<int32_t>(std::lround(to.pt[0].x));
                const auto y = static_cast<int32_t>(std::lround(to.pt[0].y));
                render->SetViewport(RenderViewport{x, y, static_cast<int32_t>(std::lround(to.pt[1].x)) - x,
                                                   static_cast<int32_t>(std::lround(to.pt[2].y)) - y});
                render->SetViewTransform(SceneGeometry::CameraForRect(settings.inputSourceRects[i]));
                render->SetDrawMode(2);
                m_scene.composer->drawCanvasItems(canvas, settings.inputSourceRects[i], true);
                m_scene.composer->drawPrograms(canvas, &settings.inputSourceRects[i], true);
            }
        } else if (first->Kind() == CRenderTarget::KindWindow) {
            if (!first->swapChain() || !render->CopySwapChainToTexture(first->swapChain(), texture))
                continue;
        } else if (first->texture()) {
            render->CopyTexture(first->texture(), texture);
        }
        int64_t frame = capture->PopFreeTexture();
        if (frame && (!render->GetTextureSize(frame, &w, &h) || w != width || h != height)) {
            render->ReleaseTexture(frame);
            frame = 0;
        }
        if (!frame && !render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 1, &frame))
            continue;
        if (!render->PrepareReadFrom(texture, frame)) {
            render->ReleaseTexture(frame);
            continue;
        }
        // The reader sets the pace; a capture nobody reads does not hold the run up for ever
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCaptureWaitMs);
        while (capture->QueuedFrameCount() > kMaxQueuedFrames && std::chrono::steady_clock::now() < giveUp &&
               !(m_scene.stop && m_scene.stop->load())) {
            CEngineClock::timeSource()->sleepMs(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (capture->QueuedFrameCount() > kMaxQueuedFrames) {
            render->ReleaseTexture(frame);
            continue;
        }
        capture->PushFrame(frame, referStamp(settings.ptsReferFile, renderClock));
    }
}

void CEncodeDriver::feedSteppedOutput(IEncodeOutput *output, int64_t renderClock)
{
    if (!output || !output->IsOutputRunning())
        return;
    int64_t texture = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!prepareRenderTexture(output, &texture, &width, &height))
        return;
    const EncodeOutputSettings &settings = output->EncodeSettings();
    auto *first = settings.inputCount > 0 && settings.inputs[0] ? dynamic_cast<CRenderTarget *>(settings.inputs[0])
                                                                : nullptr;
    if (!first || first->Kind() != CRenderTarget::KindCanvas)
        return;
    const int64_t stamp = frameStamp(settings, renderClock);
    composeCanvases(settings, texture, width, height);
    const int64_t frame = frameCopy(output, texture, width, height);
    if (!frame)
        return;
    // The encoder sets the pace of a frame-stepped run
    while (output->QueuedFrameCount() > kMaxQueuedFrames && output->IsOutputRunning() &&
           !(m_scene.stop && m_scene.stop->load())) {
        CEngineClock::timeSource()->sleepMs(10);
        std::this_thread::yield();
    }
    output->QueueFrame(frame, stamp);
    // The sound counts from the run's first frame, as the output's pictures do
    if (m_firstSteppedStamp < 0)
        m_firstSteppedStamp = stamp;
    m_lastSteppedStamp = stamp;
    // Media that start in the next frame are heard from this frame's time on, not earlier
    waitForSound(stamp - m_firstSteppedStamp);
}
