#include <atomic>
#include "rectsengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <dlfcn.h>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"

namespace rectstest {

Probe::Probe(std::initializer_list<int> ids, QObject *sender)
{
    for (int id : ids)
        ZMsgEngine::instance()->subscribe(this, id, sender);
}

int Probe::count(int id) const
{
    int n = 0;
    for (const Message &message : messages)
        n += message.id == id ? 1 : 0;
    return n;
}

bool Probe::waitFor(int id, int n)
{
    QElapsedTimer timer;
    timer.start();
    while (count(id) < n && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return count(id) >= n;
}

namespace {
// A Value message as the probe keeps it: its sender and its value
template <int Id>
Probe::Message valueMessage(const QEvent *event)
{
    const auto value = zmsg::read<Id>(event);
    Probe::Message message{Id, zmsg::senderOf<Id>(event), nullptr, {}};
    if constexpr (std::is_pointer_v<zmsg::Payload<Id>>) {
        message.data = const_cast<void *>(static_cast<const void *>(value));
        message.payload = value;
    } else if (value) {
        message.payload = *value;
    }
    return message;
}

// A rectangle message: the rectangle it is about
template <int Id>
Probe::Message rectMessage(const QEvent *event)
{
    return Probe::Message{Id, nullptr, zmsg::read<Id>(event), {}};
}
} // namespace

void Probe::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::RectChanged:
        messages.append(rectMessage<ZMsg::RectChanged>(event));
        break;
    case ZMsg::RectVisibility:
        messages.append(rectMessage<ZMsg::RectVisibility>(event));
        break;
    case ZMsg::RectFrame:
        messages.append(rectMessage<ZMsg::RectFrame>(event));
        break;
    case ZMsg::RectRemoving:
        messages.append(rectMessage<ZMsg::RectRemoving>(event));
        break;
    case ZMsg::ProgramFileChanged:
        messages.append(valueMessage<ZMsg::ProgramFileChanged>(event));
        break;
    case ZMsg::CanvasUpdated:
        messages.append(valueMessage<ZMsg::CanvasUpdated>(event));
        break;
    case ZMsg::EditFileSelected:
        messages.append(valueMessage<ZMsg::EditFileSelected>(event));
        break;
    case ZMsg::RegionResult:
        messages.append(valueMessage<ZMsg::RegionResult>(event));
        break;
    default:
        messages.append(Message{int(event->type()), nullptr, nullptr, {}});
        break;
    }
}

PointRect box(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

// Without an X server the headless renderer draws for any window id
HWND nextWindowId()
{
    static HWND next = 0x7300001;
    return next++;
}

struct RectsEngine::Targets
{
    std::vector<IZorvaneRenderTarget *> targets;
    std::vector<std::unique_ptr<ZAbstractRenderObject>> wrappers;
    std::map<ZAbstractRenderObject *, IZorvaneRenderTarget *> windows;
    std::map<ZAbstractRenderObject *, QSize> sizes;
    std::vector<IZorvaneRenderItem *> items;
};

RectsEngine::RectsEngine() = default;
RectsEngine::~RectsEngine() = default;

void RectsEngine::SetUpTestSuite()
{
    void *library = dlopen(REELBOX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using HooksFunc = IReelboxTestHooks *(*)();
    auto hooks = reinterpret_cast<HooksFunc>(dlsym(library, "ReelboxTestHooks"));
    ASSERT_NE(hooks, nullptr);
    s_hooks = hooks();
    s_hooks->UseDefaultRenderer();
    s_hooks->UseManualClock(1700000000000LL);
    s_hooks->SetFrameStepping(false);
    // Loaded as the application loads it: the loader is the engine's callback
    s_loader = new ZVideoPlayerLoader(QStringLiteral(REELBOX_LIBRARY));
    ASSERT_NE(s_loader->engine(), nullptr);
    // The start-up waits for the render thread; on a busy machine a later call finds it running
    IZorvaneRenderTarget *probe = nullptr;
    for (int attempt = 0; attempt < 10 && s_loader->engine()->CreateRenderTarget(&probe) < 0; ++attempt)
        s_loader->engine()->SetAdapter(0);
    ASSERT_NE(probe, nullptr) << "the engine runs";
    s_loader->engine()->RemoveRenderTarget(probe);
    probe->Release();
}

void RectsEngine::TearDownTestSuite()
{
    if (s_hooks)
        s_hooks->SetFrameStepping(false);
    delete s_loader;
    s_loader = nullptr;
    if (s_hooks)
        s_hooks->UseRealClock();
}

void RectsEngine::SetUp()
{
    ASSERT_NE(s_loader, nullptr);
    m_targets = std::make_unique<Targets>();
    ZShowEngine::setPlayer(s_loader->engine());
    s_hooks->SetFrameStepping(true);
    // A frame begun while frames ran freely ends first
    runFrames(2);
    int32_t adapters = 0;
    engine()->GetAdapterCount(&adapters);
    ASSERT_GT(adapters, 0) << "the engine has its renderer";
    picture = newTarget(3, 64, 64, 0xFFFF0000u);
    canvas = newCanvas(320, 180);
}

void RectsEngine::TearDown()
{
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRects(rects->allRects());
    QCoreApplication::sendPostedEvents();
    // Removing targets waits for the render thread: frames run freely again
    s_hooks->SetFrameStepping(false);
    if (m_targets) {
        for (IZorvaneRenderItem *item : m_targets->items) {
            engine()->RemoveRenderItem(item);
            item->Release();
        }
        m_targets->items.clear();
        for (auto &wrapper : m_targets->wrappers)
            wrapper->releaseCore();
        m_targets->wrappers.clear();
        for (IZorvaneRenderTarget *target : m_targets->targets) {
            engine()->RemoveRenderTarget(target);
            target->Release();
        }
        m_targets->targets.clear();
    }
    ZShowEngine::setPlayer(nullptr);
    delete m_placedFile;
    m_placedFile = nullptr;
    m_placedMedia.reset();
}

ZRenderRectBase *RectsEngine::showCanvasOn(ZAbstractRenderObject *window)
{
    st_RenderRectInfo info;
    info.srcObj = canvas->coreObject();
    info.srcType = 1;
    info.srcRect = box(0, 0, 320, 180);
    info.dstObj = window;
    info.dstRect = box(0, 0, 320, 180);
    return ZRenderRectManager::instance()->addRenderRect(info);
}

ZRenderRectBase *RectsEngine::placeFileRect(IZorvaneRenderObject *source, const PointRect &destination)
{
    auto info = std::make_unique<st_MediaInfoStru>();
    info->type = MT_Video;
    info->name = QStringLiteral("clip");
    m_placedMedia = std::make_unique<ZFileMediaItem>(*info);
    delete m_placedFile;
    m_placedFile = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), m_placedMedia.get());
    st_RenderRectInfo rect;
    rect.owner = m_placedFile;
    rect.srcObj = source;
    rect.srcType = 1;
    rect.srcRect = box(0, 0, 64, 64);
    rect.dstObj = canvas;
    rect.dstRect = destination;
    return ZRenderRectManager::instance()->addRenderRect(rect);
}

IVideoPlayerCOM *RectsEngine::engine() const
{
    return s_loader->engine();
}

IZorvaneRenderTarget *RectsEngine::newTarget(int kind, int width, int height, quint32 backColor)
{
    IZorvaneRenderTarget *target = nullptr;
    EXPECT_EQ(engine()->CreateRenderTarget(&target), S_OK);
    if (!target)
        return nullptr;
    if (kind == 2)
        target->BindCanvas();
    else
        target->BindRealTexture();
    target->SetSize(width, height);
    target->SetBackColor(backColor);
    m_targets->targets.push_back(target);
    return target;
}

ZAbstractRenderObject *RectsEngine::newCanvas(int width, int height, const QString &name)
{
    IZorvaneRenderTarget *target = nullptr;
    EXPECT_EQ(engine()->CreateRenderTarget(&target), S_OK);
    if (!target)
        return nullptr;
    target->BindCanvas();
    target->SetSize(width, height);
    target->SetBackColor(0xFF000000u);
    m_targets->wrappers.push_back(std::make_unique<ZAbstractRenderObject>(target, name));
    m_targets->sizes[m_targets->wrappers.back().get()] = QSize(width, height);
    return m_targets->wrappers.back().get();
}

ZAbstractRenderObject *RectsEngine::newWindow(int width, int height)
{
    IZorvaneRenderTarget *target = nullptr;
    EXPECT_EQ(engine()->CreateRenderTarget(&target), S_OK);
    if (!target)
        return nullptr;
    target->BindWindow(nextWindowId());
    target->SetSize(width, height);
    target->SetBackColor(0xFF000000u);
    m_targets->wrappers.push_back(std::make_unique<ZAbstractRenderObject>(target, QStringLiteral("window")));
    return m_targets->wrappers.back().get();
}

ZRenderRectBase *RectsEngine::placePicture(const PointRect &destination, int group)
{
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 1;
    info.srcRect = box(0, 0, 64, 64);
    info.dstObj = canvas;
    info.dstRect = destination;
    info.mode = group;
    return ZRenderRectManager::instance()->addRenderRect(info);
}

ZRenderRectBase *RectsEngine::placeFramedPicture(const PointRect &destination)
{
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 1;
    info.srcRect = box(0, 0, 64, 64);
    info.dstObj = canvas;
    info.dstType = 2;
    info.dstRect = destination;
    info.frameTarget = canvas;
    return ZRenderRectManager::instance()->addRenderRect(info);
}

void RectsEngine::whileStepping(const std::function<void()> &call)
{
    std::atomic<bool> stop{false};
    std::thread stepper([&stop] {
        while (!stop.load()) {
            s_hooks->RunFrames(1);
            std::this_thread::yield();
        }
    });
    call();
    stop.store(true);
    stepper.join();
}

void RectsEngine::runFrames(int count)
{
    ASSERT_TRUE(s_hooks->RunFrames(count));
}

bool RectsEngine::withFrames(const std::function<bool()> &call)
{
    // Every frame moves the manual clock on by a frame period: frames run only once the call is
    // on its way, and each gives it a moment to be served, so a busy machine that is slow to
    // start the call's thread does not age the pictures a test reads
    std::atomic<bool> calling{false};
    auto result = std::async(std::launch::async, [&calling, &call] {
        calling.store(true);
        return call();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!calling.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    while (result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The call is never left waiting: frames run freely until it returns, and what the
            // test reads afterwards decides
            fprintf(stderr, "warning: stepped frames did not serve an engine call within 30 s\n");
            s_hooks->SetFrameStepping(false);
            const bool answer = result.get();
            s_hooks->SetFrameStepping(true);
            return answer;
        }
        s_hooks->RunFrames(1);
        std::this_thread::yield();
    }
    return result.get();
}

QImage RectsEngine::capture(IZorvaneRenderTarget *target)
{
    runFrames(2);
    const int capacity = 1024 * 1024 * 4;
    std::vector<uint8_t> bytes(size_t(capacity), 0);
    int32_t w = 0;
    int32_t h = 0;
    // A new window gets its surface within a few frames
    bool read = false;
    for (int attempt = 0; attempt < 20 && !read; ++attempt) {
        read = withFrames([&] { return s_hooks->ReadTargetPixels(target, bytes.data(), capacity, &w, &h); });
        read = read && w > 0 && h > 0;
        if (!read)
            runFrames(2);
    }
    if (!read)
        return QImage();
    // BGRA rows, top first: the byte order of ARGB32 on a little-endian machine
    QImage image(bytes.data(), w, h, w * 4, QImage::Format_ARGB32);
    return image.copy();
}

QImage RectsEngine::view(ZAbstractRenderObject *shown)
{
    IZorvaneRenderTarget *&window = m_targets->windows[shown];
    if (!window) {
        auto *core = static_cast<IZorvaneRenderTarget *>(shown->coreObject());
        const int32_t w = m_targets->sizes[shown].width();
        const int32_t h = m_targets->sizes[shown].height();
        EXPECT_EQ(engine()->CreateRenderTarget(&window), S_OK);
        window->BindWindow(nextWindowId());
        window->SetSize(w, h);
        window->SetBackColor(0xFF000000u);
        m_targets->targets.push_back(window);
        IZorvaneRenderItem *item = nullptr;
        EXPECT_EQ(engine()->CreateRenderItem(&item), S_OK);
        const PointRect whole = box(0, 0, w, h);
        item->SetMedia(core, &whole, window, &whole);
        m_targets->items.push_back(item);
    }
    return capture(window);
}

qint64 RectsEngine::renderClock()
{
    int64_t time = 0;
    engine()->GetClockTime(&time);
    return time;
}

void RectsEngine::advanceClock(qint64 ms)
{
    s_hooks->AdvanceClock(ms);
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return count;
}

int boxMismatches(const QImage &image, int x0, int y0, int x1, int y1, QRgb inside, QRgb outside)
{
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            const QRgb want = in ? inside : outside;
            const QRgb got = image.pixel(x, y);
            const bool near = qAbs(qRed(got) - qRed(want)) <= 2 && qAbs(qGreen(got) - qGreen(want)) <= 2 &&
                              qAbs(qBlue(got) - qBlue(want)) <= 2;
            if (!near)
                ++wrong;
        }
    }
    return wrong;
}

} // namespace rectstest
