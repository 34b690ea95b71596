#pragma once

// An engine inside the test process on the real renderer (Mesa llvmpipe), stepped frame by
// frame on a manual clock, with the objects the capture and encoding tests feed it: an encoder
// output whose own thread reads every frame back, and a test media that paints one colour.

#include "enginehost.h"

#include "engine/core/coutput.h"
#include "engine/core/coutputframequeue.h"
#include "engine/core/icapturemedia.h"
#include "engine/core/iencodeoutput.h"
#include "engine/core/ifilerender.h"
#include "engine/core/izorvanemedia.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CProgramListRender;
class IVideoRender;
class IZorvaneRenderItem;
class IZorvaneRenderTarget;

// An encoder output as the engine sees it. Its thread takes each frame, reads its pixels back
// and gives the texture back, as a real encoder does.
class CaptureTestOutput : public COutput, public IEncodeOutput
{
public:
    struct Received
    {
        int64_t pts;
        uint32_t centre; // 0xRRGGBB of the frame's centre pixel
        int32_t width;
        int32_t height;
    };

    explicit CaptureTestOutput(std::shared_ptr<IVideoRender> renderer);
    ~CaptureTestOutput() override;

    bool IsOutputRunning() override { return m_running.load(); }
    int64_t RenderTexture(int32_t *width, int32_t *height) override;
    void SetRenderTexture(int64_t texture, int32_t width, int32_t height) override;
    const EncodeOutputSettings &EncodeSettings() override { return m_current; }
    int64_t LastFrameTime() override { return m_lastFrameTime; }
    void SetLastFrameTime(int64_t time) override { m_lastFrameTime = time; }
    int64_t TakeFreeTexture() override { return m_queue.takeFree(); }
    size_t QueuedFrameCount() override { return m_queue.size(); }
    void QueueFrame(int64_t texture, int64_t pts) override;
    bool ApplyPendingSettings() override;
    HRESULT StartOutput() override;
    HRESULT StopOutput() override;

    // Test side.
    void setSettings(const EncodeOutputSettings &settings);
    void failStartWith(HRESULT result) { m_startResult = result; }
    // Reads each frame as it is handed over (an encoder that never falls behind).
    void readAtOnce(bool on) { m_readAtOnce = on; }
    // Frames read so far, in order.
    std::vector<Received> received();
    // Waits (bounded) until count frames arrived.
    bool waitForFrames(size_t count);
    int startCalls() const { return m_starts.load(); }
    int stopCalls() const { return m_stops.load(); }

private:
    void readerLoop();
    void readFrame(int64_t texture, int64_t pts, std::vector<uint8_t> &pixels);

    std::shared_ptr<IVideoRender> m_renderer;
    std::mutex m_settingsLock;
    EncodeOutputSettings m_pending;
    EncodeOutputSettings m_current;
    std::atomic<bool> m_running{false};
    std::atomic<HRESULT> m_startResult{S_OK};
    std::atomic<int> m_starts{0};
    std::atomic<int> m_stops{0};
    int64_t m_renderTexture = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int64_t m_lastFrameTime = 0;
    COutputFrameQueue m_queue;
    std::mutex m_receivedLock;
    std::vector<Received> m_received;
    std::atomic<bool> m_stopReader{false};
    std::atomic<bool> m_readAtOnce{false};
    std::vector<uint8_t> m_queuePixels;
    std::thread m_reader;
};

// A media object that paints the whole target in one colour at a given picture size.
class CaptureTestMedia : public IZorvaneMedia, public IFileRender, public ICaptureMedia
{
public:
    CaptureTestMedia(int32_t width, int32_t height, uint32_t color);

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override;

    void SetFlag(bool) override {}
    void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *) override { m_renderer = renderer; }
    void SetCallback(IVideoPlayerCallback *) override {}
    void SetAcceptCalls(bool) override {}
    bool GetAcceptCalls() override { return true; }
    void RunPendingCalls(bool *hadCalls) override { *hadCalls = false; }
    void Update(IZorvaneRenderItem *, int64_t, int32_t, int32_t, const RenderItemProperties *, bool *, int64_t,
                int32_t) override {}
    void EndFrame() override {}
    bool OnDeviceLost() override { return true; }
    bool OnDeviceReset() override { return true; }
    void ShiftClocks(int64_t) override {}
    void UpdateFPS() override {}
    void EnableDecode(bool) override {}
    void EnableRender(bool) override {}
    bool Draw(IZorvaneRenderItem *item, int64_t, const RenderItemProperties *, CRenderTarget *) override;

    bool CaptureVideoSize(int32_t *width, int32_t *height) override;
    bool IsAudioOnlyMedia() override { return false; }
    int64_t PresentationTime() override { return m_presentation.load(); }
    int64_t PlayLength() override { return m_length.load(); }
    int32_t PlayStatus() override { return m_status.load(); }
    int64_t CurrentPosition() override { return m_position.load(); }
    bool RealThumbnailWanted() override { return m_thumbWanted.load(); }
    void RealThumbnailSize(int32_t *width, int32_t *height) override
    {
        *width = m_thumbWidth.load();
        *height = m_thumbHeight.load();
    }
    int64_t ThumbnailTexture(int32_t *width, int32_t *height) override
    {
        *width = m_thumbTextureSize[0];
        *height = m_thumbTextureSize[1];
        return m_thumbTexture;
    }
    void SetThumbnailTexture(int64_t texture, int32_t width, int32_t height) override
    {
        m_thumbTexture = texture;
        m_thumbTextureSize[0] = width;
        m_thumbTextureSize[1] = height;
        if (texture)
            ++m_thumbTextures;
    }
    size_t QueuedThumbnailCount() override;
    void PushThumbnail(int64_t texture) override;

    // Host side: the oldest thumbnail as 0xRRGGBB pixels with its size; false when none waits.
    bool takeThumbnail(std::vector<uint32_t> *pixels, int32_t *width, int32_t *height);
    void wantThumbnails(bool on, int32_t width, int32_t height)
    {
        m_thumbWidth = width;
        m_thumbHeight = height;
        m_thumbWanted = on;
    }
    // Thumbnail render textures made so far.
    int thumbnailTexturesMade() const { return m_thumbTextures.load(); }
    std::atomic<bool> m_thumbWanted{false};
    std::atomic<int32_t> m_thumbWidth{0};
    std::atomic<int32_t> m_thumbHeight{0};

    void setRenderer(std::shared_ptr<IVideoRender> renderer) { m_renderer = std::move(renderer); }
    int draws() const { return m_draws.load(); }
    std::atomic<int64_t> m_presentation{-1};
    std::atomic<int64_t> m_length{0};
    std::atomic<int32_t> m_status{0};
    std::atomic<int64_t> m_position{0};

private:
    std::atomic<uint32_t> m_refs{1};
    std::shared_ptr<IVideoRender> m_renderer;
    int32_t m_width;
    int32_t m_height;
    uint32_t m_color;
    std::atomic<int> m_draws{0};
    int64_t m_thumbTexture = 0;
    int32_t m_thumbTextureSize[2] = {0, 0};
    std::atomic<int> m_thumbTextures{0};
    std::mutex m_thumbLock;
    std::deque<int64_t> m_thumbs;
};

// A JPEG file read back: size and 0xRRGGBB pixels, top row first.
struct CapturePicture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static CapturePicture load(const std::string &path);
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Every channel within tolerance.
    bool near(int x, int y, uint32_t color, int tolerance = 12) const;
};

// Output windows: real X windows on the test server when there is one, else ids that the
// headless renderer draws for without a window.
class CaptureTestWindows
{
public:
    CaptureTestWindows();
    ~CaptureTestWindows();
    uint32_t create(uint16_t width, uint16_t height);

private:
    struct Connection;
    Connection *m_connection = nullptr;
    std::vector<uint32_t> m_windows;
    uint32_t m_fake = 0;
};

class CaptureEngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Render targets and items, released at the end.
    IZorvaneRenderTarget *newTarget(int kind, int32_t width, int32_t height, uint32_t backColor = 0xFF000000u);
    IZorvaneRenderItem *newItem(IZorvaneRenderObject *source, const PointRect &from, IZorvaneRenderObject *destination,
                                const PointRect &to);
    CaptureTestOutput *newOutput(const EncodeOutputSettings &settings);
    void runFrames(int count);
    HRESULT callWithFrames(const std::function<HRESULT()> &call);
    std::string tempPath(const std::string &name) const;
    std::vector<EnginePlayStatus> encodeStatuses();
    static PointRect box(double x, double y, double w, double h);

    IReelboxTestHooks *hooks = nullptr;
    IVideoPlayerCOM *com = nullptr;
    CProgramListRender *engine = nullptr;
    RecordingCallback callback;
    std::vector<IUnknown *> objects;
    std::string folder;
    CaptureTestWindows windows;
};
