#include "captureengine.h"

#include "engine/core/ccapturehub.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/creelboxtesthooks.h"
#include "engine/core/cvideoplayercom.h"
#include "engine/core/ivideorender.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <xcb/xcb.h>

CaptureTestOutput::CaptureTestOutput(std::shared_ptr<IVideoRender> renderer)
    : m_renderer(std::move(renderer)), m_reader([this] { readerLoop(); })
{
}

CaptureTestOutput::~CaptureTestOutput()
{
    m_stopReader = true;
    m_reader.join();
    if (m_renderer) {
        for (int64_t texture : m_queue.takeAll())
            m_renderer->ReleaseTexture(texture);
        if (m_renderTexture)
            m_renderer->ReleaseTexture(m_renderTexture);
    }
}

int64_t CaptureTestOutput::RenderTexture(int32_t *width, int32_t *height)
{
    *width = m_textureWidth;
    *height = m_textureHeight;
    return m_renderTexture;
}

void CaptureTestOutput::SetRenderTexture(int64_t texture, int32_t width, int32_t height)
{
    m_renderTexture = texture;
    m_textureWidth = width;
    m_textureHeight = height;
}

bool CaptureTestOutput::ApplyPendingSettings()
{
    std::lock_guard<std::mutex> guard(m_settingsLock);
    m_current = m_pending;
    return true;
}

HRESULT CaptureTestOutput::StartOutput()
{
    ++m_starts;
    const HRESULT result = m_startResult.load();
    m_running = result == S_OK;
    return result;
}

HRESULT CaptureTestOutput::StopOutput()
{
    ++m_stops;
    m_running = false;
    return S_OK;
}

void CaptureTestOutput::setSettings(const EncodeOutputSettings &settings)
{
    {
        std::lock_guard<std::mutex> guard(m_settingsLock);
        m_pending = settings;
    }
    // Outputs also take their settings over in the frame cycle; this one only when a run starts
    // and here, before the engine knows it
    ApplyPendingSettings();
}

std::vector<CaptureTestOutput::Received> CaptureTestOutput::received()
{
    std::lock_guard<std::mutex> guard(m_receivedLock);
    return m_received;
}

bool CaptureTestOutput::waitForFrames(size_t count)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (received().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void CaptureTestOutput::QueueFrame(int64_t texture, int64_t pts)
{
    if (m_readAtOnce.load())
        readFrame(texture, pts, m_queuePixels);
    else
        m_queue.push(texture, pts);
}

void CaptureTestOutput::readFrame(int64_t texture, int64_t pts, std::vector<uint8_t> &pixels)
{
    Received got{pts, 0, 0, 0};
    if (m_renderer && m_renderer->GetTextureSize(texture, &got.width, &got.height) && got.width > 0 &&
        got.height > 0) {
        pixels.assign(static_cast<size_t>(got.width) * got.height * 4, 0);
        auto size = static_cast<int32_t>(pixels.size());
        if (m_renderer->ReadTexture(texture, nullptr, pixels.data(), 0, &size)) {
            const size_t at = (static_cast<size_t>(got.height / 2) * got.width + got.width / 2) * 4;
            got.centre = static_cast<uint32_t>(pixels[at + 2]) << 16 | static_cast<uint32_t>(pixels[at + 1]) << 8 |
                         pixels[at];
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_receivedLock);
        m_received.push_back(got);
    }
    m_queue.giveBack(texture);
}

void CaptureTestOutput::readerLoop()
{
    std::vector<uint8_t> pixels;
    while (!m_stopReader.load()) {
        COutputFrameQueue::Frame frame;
        if (!m_queue.pop(&frame)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        readFrame(frame.texture, frame.pts, pixels);
    }
}

CaptureTestMedia::CaptureTestMedia(int32_t width, int32_t height, uint32_t color)
    : m_width(width), m_height(height), m_color(color)
{
}

HRESULT CaptureTestMedia::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneMedia *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CaptureTestMedia::Release()
{
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

bool CaptureTestMedia::Draw(IZorvaneRenderItem *, int64_t, const RenderItemProperties *, CRenderTarget *)
{
    ++m_draws;
    return m_renderer && m_renderer->ClearTarget(m_color);
}

size_t CaptureTestMedia::QueuedThumbnailCount()
{
    std::lock_guard<std::mutex> guard(m_thumbLock);
    return m_thumbs.size();
}

void CaptureTestMedia::PushThumbnail(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_thumbLock);
    m_thumbs.push_back(texture);
}

bool CaptureTestMedia::takeThumbnail(std::vector<uint32_t> *pixels, int32_t *width, int32_t *height)
{
    int64_t texture = 0;
    {
        std::lock_guard<std::mutex> guard(m_thumbLock);
        if (m_thumbs.empty())
            return false;
        texture = m_thumbs.front();
        m_thumbs.pop_front();
    }
    if (!m_renderer || !m_renderer->GetTextureSize(texture, width, height))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(*width) * *height * 4);
    auto size = static_cast<int32_t>(bytes.size());
    const bool read = m_renderer->ReadTexture(texture, nullptr, bytes.data(), 0, &size);
    m_renderer->ReleaseTexture(texture);
    pixels->assign(static_cast<size_t>(*width) * *height, 0);
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 | static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
                       bytes[i * 4];
    return read;
}

bool CaptureTestMedia::CaptureVideoSize(int32_t *width, int32_t *height)
{
    *width = m_width;
    *height = m_height;
    return m_width > 0 && m_height > 0;
}

CapturePicture CapturePicture::load(const std::string &path)
{
    CapturePicture picture;
    int channels = 0;
    unsigned char *data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data)
        return CapturePicture{};
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<uint32_t>(data[i * 3]) << 16 | static_cast<uint32_t>(data[i * 3 + 1]) << 8 |
                            data[i * 3 + 2];
    stbi_image_free(data);
    return picture;
}

bool CapturePicture::near(int x, int y, uint32_t color, int tolerance) const
{
    const uint32_t got = at(x, y);
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

struct CaptureTestWindows::Connection
{
    xcb_connection_t *xcb = nullptr;
};

CaptureTestWindows::CaptureTestWindows()
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    xcb_connection_t *xcb = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(xcb)) {
        xcb_disconnect(xcb);
        return;
    }
    m_connection = new Connection{xcb};
}

CaptureTestWindows::~CaptureTestWindows()
{
    if (!m_connection)
        return;
    for (uint32_t window : m_windows)
        xcb_destroy_window(m_connection->xcb, window);
    xcb_flush(m_connection->xcb);
    xcb_disconnect(m_connection->xcb);
    delete m_connection;
}

uint32_t CaptureTestWindows::create(uint16_t width, uint16_t height)
{
    if (!m_connection)
        return 0x7400001 + m_fake++;
    xcb_connection_t *xcb = m_connection->xcb;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
    const uint32_t window = xcb_generate_id(xcb);
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(xcb, window);
    xcb_flush(xcb);
    free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    m_windows.push_back(window);
    return window;
}

void CaptureEngineTest::SetUp()
{
    hooks = CReelboxTestHooks::instance();
    hooks->UseDefaultRenderer();
    hooks->UseManualClock(1700000000000LL);
    hooks->SetFrameStepping(true);
    com = CVideoPlayerCOM::instance();
    ASSERT_NE(com, nullptr);
    IVideoPlayerEx *ex = nullptr;
    ASSERT_EQ(com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex)), S_OK);
    ex->SetCallback(&callback);
    ex->Release();
    int32_t adapters = 0;
    com->GetAdapterCount(&adapters);
    if (adapters == 0)
        GTEST_SKIP() << "no renderer in this engine";
    ASSERT_EQ(com->SetAdapter(0), S_OK);
    engine = static_cast<CVideoPlayerCOM *>(com)->engine();
    ASSERT_NE(engine, nullptr);
    const char *root = std::getenv("ZV_TEST_TMP");
    std::string base = (root && *root) ? root : std::filesystem::temp_directory_path().string();
    base += "/capture-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    folder = base;
}

void CaptureEngineTest::TearDown()
{
    for (IUnknown *object : objects)
        object->Release();
    objects.clear();
    hooks->SetFrameStepping(false);
    if (com) {
        com->Close();
        com->Release();
        com = nullptr;
    }
    hooks->UseRealClock();
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

IZorvaneRenderTarget *CaptureEngineTest::newTarget(int kind, int32_t width, int32_t height, uint32_t backColor)
{
    IZorvaneRenderTarget *target = nullptr;
    EXPECT_EQ(com->CreateRenderTarget(&target), S_OK);
    if (kind == 2)
        target->BindCanvas();
    else if (kind == 3)
        target->BindRealTexture();
    else
        target->BindWindow(windows.create(static_cast<uint16_t>(width), static_cast<uint16_t>(height)));
    target->SetSize(width, height);
    target->SetBackColor(backColor);
    objects.push_back(target);
    return target;
}

IZorvaneRenderItem *CaptureEngineTest::newItem(IZorvaneRenderObject *source, const PointRect &from,
                                               IZorvaneRenderObject *destination, const PointRect &to)
{
    IZorvaneRenderItem *item = nullptr;
    EXPECT_EQ(com->CreateRenderItem(&item), S_OK);
    item->SetMedia(source, &from, destination, &to);
    objects.push_back(item);
    return item;
}

CaptureTestOutput *CaptureEngineTest::newOutput(const EncodeOutputSettings &settings)
{
    auto *output = new CaptureTestOutput(engine->captureHub()->sharedRenderer());
    output->setSettings(settings);
    // One reference for the engine's list, one for the test
    output->AddRef();
    EXPECT_EQ(engine->AddOutput(output), S_OK);
    objects.push_back(static_cast<IZorvaneOutput *>(output));
    return output;
}

void CaptureEngineTest::runFrames(int count)
{
    ASSERT_TRUE(hooks->RunFrames(count));
}

HRESULT CaptureEngineTest::callWithFrames(const std::function<HRESULT()> &call)
{
    // No cap on the frames: cheap frames could pass the cap before a busy machine had started the
    // call's thread, and the call then waited for a frame that never came
    return callWithSteppedFrames(hooks, call);
}

std::string CaptureEngineTest::tempPath(const std::string &name) const
{
    return folder + "/" + name;
}

std::vector<EnginePlayStatus> CaptureEngineTest::encodeStatuses()
{
    std::vector<EnginePlayStatus> found;
    for (const EnginePlayStatus &status : callback.statuses())
        if (status.category == PSC_ENCODE)
            found.push_back(status);
    return found;
}

PointRect CaptureEngineTest::box(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}
