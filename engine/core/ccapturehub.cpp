#include "ccapturehub.h"

#include "ccaptureevent.h"
#include "ccapturesaver.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "cruntimefolder.h"
#include "cscenecomposer.h"
#include "ctextconv.h"
#include "ccapturemediaview.h"
#include "ifilerender.h"
#include "ivideorender.h"
#include "izorvanemedia.h"
#include "scenegeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// The engine's picture writer (renderer side)
bool writeBlankImage(const char16_t *path, int32_t width, int32_t height);

namespace {
constexpr uint32_t kCaptureHubBackground = 0xFF161616u;

std::mutex captureHubPictureLock;
std::u16string captureHubPicturePath;

PointRect captureHubBox(double width, double height)
{
    return PointRect{{{0, 0}, {width, 0}, {0, height}, {width, height}}};
}

bool captureHubIsFolder(const std::string &path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool captureHubIsFile(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string captureHubFolderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}
bool captureHubMakeFolders(const std::string &folder)
{
    if (captureHubIsFolder(folder))
        return true;
    const std::string parent = captureHubFolderOf(folder);
    if (parent != folder && parent != "." && parent != "/" && !captureHubMakeFolders(parent))
        return false;
    return ::mkdir(folder.c_str(), 0755) == 0 || captureHubIsFolder(folder);
}
} // namespace

CaptureRequest::~CaptureRequest()
{
    for (uint32_t i = 0; i < count; ++i)
        if (objects[i])
            objects[i]->Release();
}

CCaptureHub::CCaptureHub(const CaptureScene &scene) : m_scene(scene) {}

CCaptureHub::~CCaptureHub()
{
    m_mobile.stopFeeder();
    m_mobile.releaseTextures(renderer());
}

void CCaptureHub::captureMobileFrames()
{
    if (m_scene.targets)
        m_mobile.captureFrames(renderer(), *m_scene.targets);
}

bool CCaptureHub::acceptCapture(IZorvaneRenderObject *const *objects, const PointRect *rects, uint32_t count,
                                const char16_t *path)
{
    if (!objects || count == 0 || !rects || count > CaptureRequest::kMaxObjects || !path || !*path)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!objects[i])
            return false;
    return captureHubIsFolder(captureHubFolderOf(CTextConv::toUtf8(path)));
}

std::shared_ptr<CaptureRequest> CCaptureHub::makeRequest(IZorvaneRenderObject *const *objects, const PointRect *rects,
                                                         uint32_t count, uint32_t width, uint32_t height,
                                                         const char16_t *path)
{
    auto request = std::make_shared<CaptureRequest>();
    count = std::min(count, CaptureRequest::kMaxObjects);
    for (uint32_t i = 0; i < count; ++i) {
        request->objects[i] = objects[i];
        objects[i]->AddRef();
        request->rects[i] = rects[i];
    }
    request->count = count;
    request->width = width;
    request->height = height;
    request->path = path ? std::u16string(path) : std::u16string();
    return request;
}

std::shared_ptr<IVideoRender> CCaptureHub::sharedRenderer() const
{
    return m_scene.composer ? m_scene.composer->device().sharedRenderer() : std::shared_ptr<IVideoRender>();
}

IVideoRender *CCaptureHub::renderer() const
{
    return m_scene.composer ? m_scene.composer->device().renderer() : nullptr;
}

void CCaptureHub::appendRequest(std::shared_ptr<CaptureRequest> request)
{
    if (request)
        m_requests.push_back(std::move(request));
}

void CCaptureHub::dropRequests()
{
    m_requests.clear();
}

void CCaptureHub::serveCaptureRequests()
{
    if (m_requests.empty())
        return;
    std::vector<std::shared_ptr<CaptureRequest>> requests;
    requests.swap(m_requests);
    if (!renderer())
        return;
    for (const auto &request : requests) {
        IZorvaneRenderObject *first = request->objects[0];
        if (dynamic_cast<IZorvaneMedia *>(first)) {
            captureMediaObject(*request);
            continue;
        }
        CRenderTarget *target = dynamic_cast<CRenderTarget *>(first);
        if (!target)
            continue;
        if (target->Kind() == CRenderTarget::KindCanvas)
            captureCanvases(*request);
        else if (target->Kind() == CRenderTarget::KindWindow && target->swapChain())
            captureWindow(*request, target);
    }
    // The requests' references go with them
}

bool CCaptureHub::drawMedia(IZorvaneRenderObject *object, int32_t videoWidth, int32_t videoHeight)
{
    auto *file = dynamic_cast<IFileRender *>(object);
    if (!file)
        return false;
    // Made with one reference, ours
    auto *item = new CRenderItem(m_scene.composer->device().sharedRenderer());
    VIDEO_PROPERTY look{};
    look.alpha = 1.0f;
    item->SetVideoProperty(&look);
    const PointRect whole{};
    const PointRect destination = captureHubBox(videoWidth, videoHeight);
    item->SetMedia(object, &whole, nullptr, &destination);
    item->ApplyPending();
    const bool drawn = file->Draw(item, -1, &item->current(), nullptr);
    item->Release();
    return drawn;
}

void CCaptureHub::captureMediaObject(const CaptureRequest &request)
{
    IVideoRender *render = renderer();
    const CCaptureMediaView media(request.objects[0]);
    int32_t videoWidth = 0;
    int32_t videoHeight = 0;
    if (!media.videoSize(&videoWidth, &videoHeight))
        return;
    const auto width = static_cast<int32_t>(std::min(request.width ? request.width : uint32_t(videoWidth), kMaxWidth));
    const auto height =
        static_cast<int32_t>(std::min(request.height ? request.height : uint32_t(videoHeight), kMaxHeight));
    int64_t texture = 0;
    if (!render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
        return;
    if (m_scene.composer->device().selectTexture(texture, width, height)) {
        render->SetViewTransform(SceneGeometry::CameraForRect(captureHubBox(videoWidth, videoHeight)));
        render->SetDrawMode(2);
        render->ClearTarget(kCaptureHubBackground);
        drawMedia(request.objects[0], videoWidth, videoHeight);
    }
    readBackAndSave(texture, width, height, request);
}

void CCaptureHub::captureCanvases(const CaptureRequest &request)
{
    IVideoRender *render = renderer();
    const PointRect &firstRect = request.rects[0];
    const int32_t rectWidth = firstRect.intWidth();
    const int32_t rectHeight = firstRect.intHeight();
    const uint32_t wantedWidth = request.width ? request.width : static_cast<uint32_t>(std::max(rectWidth, 0));
    const uint32_t wantedHeight = request.height ? request.height : static_cast<uint32_t>(std::max(rectHeight, 0));
    const auto width = static_cast<int32_t>(std::min(wantedWidth, kMaxWidth));
    const auto height = static_cast<int32_t>(std::min(wantedHeight, kMaxHeight));
    int64_t texture = 0;
    if (width <= 0 || height <= 0 ||
        !render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
        return;
    if (m_scene.composer->device().selectTexture(texture, width, height)) {
        render->ClearTarget(kCaptureHubBackground);
        for (uint32_t i = 0; i < request.count; ++i) {
            auto *canvas = dynamic_cast<CRenderTarget *>(request.objects[i]);
            if (!canvas || canvas->Kind() != CRenderTarget::KindCanvas)
                continue;
            render->SetViewport(RenderViewport{0, 0, width, height});
            render->SetViewTransform(SceneGeometry::CameraForRect(request.rects[i]));
            render->SetDrawMode(2);
            m_scene.composer->drawCanvasItems(canvas, request.rects[i], true);
            m_scene.composer->drawPrograms(canvas, &request.rects[i], true);
        }
    }
    readBackAndSave(texture, width, height, request);
}

void CCaptureHub::captureWindow(const CaptureRequest &request, CRenderTarget *window)
{
    IVideoRender *render = renderer();
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    m_scene.composer->device().windowSize(window, &clientWidth, &clientHeight);
    const auto width = static_cast<int32_t>(request.width ? request.width : static_cast<uint32_t>(clientWidth));
    const auto height = static_cast<int32_t>(request.height ? request.height : static_cast<uint32_t>(clientHeight));
    int64_t texture = 0;
    if (width <= 0 || height <= 0 ||
        !render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
        return;
    render->CopySwapChainToTexture(window->swapChain(), texture);
    readBackAndSave(texture, width, height, request);
}

void CCaptureHub::readBackAndSave(int64_t texture, int32_t width, int32_t height, const CaptureRequest &request)
{
    IVideoRender *render = renderer();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    auto size = static_cast<int32_t>(pixels.size());
    // The renderer may hold a smaller texture than asked (its largest size): the picture keeps
    // what was drawn
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    if (render->GetTextureSize(texture, &textureWidth, &textureHeight) && textureWidth > 0 && textureHeight > 0 &&
        (textureWidth < width || textureHeight < height)) {
        width = textureWidth;
        height = textureHeight;
    }
    const bool read = render->PrepareRead(texture) && render->ReadTexture(texture, nullptr, pixels.data(), 0, &size);
    render->ReleaseTexture(texture);
    if (!read) {
        CEngineLog::logToHost("CCaptureHub: the captured picture cannot be read back");
        return;
    }
    CCaptureSaver::saveDetached(std::move(pixels), width, height, CDT_BGR0, request.path, request.doneEvent);
}

void CCaptureHub::renderRealThumbnails()
{
    IVideoRender *render = renderer();
    if (!render || !m_scene.media)
        return;
    for (IFileRender *file : *m_scene.media) {
        const CCaptureMediaView media(file);
        auto *object = dynamic_cast<IZorvaneRenderObject *>(file);
        if (!media.valid() || !object || !media.thumbnailWanted())
            continue;
        int32_t thumbWidth = 0;
        int32_t thumbHeight = 0;
        media.thumbnailSize(&thumbWidth, &thumbHeight);
        int32_t videoWidth = 0;
        int32_t videoHeight = 0;
        if (thumbWidth <= 0 || thumbHeight <= 0 || !media.videoSize(&videoWidth, &videoHeight))
            continue;
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
        int64_t texture = media.thumbnailTexture(&textureWidth, &textureHeight);
        if (textureWidth != thumbWidth || textureHeight != thumbHeight) {
            if (texture)
                render->ReleaseTexture(texture);
            media.setThumbnailTexture(0, 0, 0);
            texture = 0;
            if (render->CreateTexture(static_cast<uint32_t>(thumbWidth), static_cast<uint32_t>(thumbHeight), 1, 1,
                                      &texture))
                media.setThumbnailTexture(texture, thumbWidth, thumbHeight);
            else
                texture = 0;
        }
        if (!texture || media.queuedThumbnails() >= kMaxQueuedThumbnails)
            continue;
        if (!m_scene.composer->device().selectTexture(texture, thumbWidth, thumbHeight))
            continue;
        render->SetViewTransform(SceneGeometry::CameraForRect(captureHubBox(videoWidth, videoHeight)));
        render->SetDrawMode(2);
        render->ClearTarget(0xFF000000u);
        // Nothing to show yet (no picture decoded): no thumbnail
        if (!drawMedia(object, videoWidth, videoHeight))
            continue;
        int64_t copy = 0;
        if (!render->CreateTexture(static_cast<uint32_t>(thumbWidth), static_cast<uint32_t>(thumbHeight), 0, 1, &copy))
            continue;
        if (!render->CopyTexture(texture, copy) || !render->PrepareRead(copy)) {
            render->ReleaseTexture(copy);
            continue;
        }
        media.pushThumbnail(copy);
    }
}

void CCaptureHub::initTransparentPicture()
{
    // One maker at a time: the render thread's start and a file's preview may both ask first
    static std::mutex making;
    std::lock_guard<std::mutex> made(making);
    std::string chosen;
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length > 0) {
        exe[length] = '\0';
        const std::string beside = captureHubFolderOf(exe) + "/thumbnail/TransPic.png";
        if (captureHubIsFile(beside))
            chosen = beside;
    }
    if (chosen.empty()) {
        std::string data;
        if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            data = xdg;
        else if (const char *home = std::getenv("HOME"); home && *home)
            data = std::string(home) + "/.local/share";
        else
            data = CRuntimeFolder::path();
        if (data.empty()) {
            CEngineLog::logToHost("CCaptureHub: no private folder for the transparent picture");
        } else {
            const std::string folder = data + "/Zorvane thumbnail";
            if (!captureHubMakeFolders(folder))
                CEngineLog::logToHost("CCaptureHub: the folder %s cannot be made", folder.c_str());
            chosen = folder + "/TransPic.png";
            // Written under a temporary name and renamed: a write cut short (the program ended or
            // the disk full) leaves no broken picture that later starts would take as made
            const std::string writing = folder + "/TransPic-" + std::to_string(::getpid()) + ".writing.png";
            if (!captureHubIsFile(chosen)
                && (!writeBlankImage(CTextConv::toUtf16(writing.c_str()).c_str(), 1920, 1080)
                    || std::rename(writing.c_str(), chosen.c_str()) != 0)) {
                std::remove(writing.c_str());
                CEngineLog::logToHost("CCaptureHub: the transparent picture %s cannot be written", chosen.c_str());
            }
        }
    }
    std::lock_guard<std::mutex> guard(captureHubPictureLock);
    captureHubPicturePath = CTextConv::toUtf16(chosen.c_str());
}

std::u16string CCaptureHub::transparentPicturePath()
{
    {
        std::lock_guard<std::mutex> guard(captureHubPictureLock);
        if (!captureHubPicturePath.empty())
            return captureHubPicturePath;
    }
    // Objects made before the engine started find it here
    initTransparentPicture();
    std::lock_guard<std::mutex> guard(captureHubPictureLock);
    return captureHubPicturePath;
}
