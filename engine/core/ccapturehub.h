#pragma once

#include "capturescene.h"
#include "cmobilestream.h"
#include "reelboxtypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCaptureEvent;
class CRenderTarget;
class IVideoRender;
class IZorvaneRenderObject;

// One capture asked for: the objects (one reference held on each while the request lives), a
// source region per object, the wanted size (0 = the captured object's), the file and the event
// signalled once the file is written.
struct CaptureRequest
{
    static constexpr uint32_t kMaxObjects = 32;
    CaptureRequest() = default;
    ~CaptureRequest();
    CaptureRequest(const CaptureRequest &) = delete;
    CaptureRequest &operator=(const CaptureRequest &) = delete;

    IZorvaneRenderObject *objects[kMaxObjects] = {};
    PointRect rects[kMaxObjects] = {};
    uint32_t count = 0;
    std::shared_ptr<CCaptureEvent> doneEvent;
    std::u16string path;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Still captures into JPEG files and the real thumbnails of media files, served once per frame
// on the render thread; the default transparent picture of the process.
class CCaptureHub
{
public:
    static constexpr uint32_t kMaxWidth = 3840;
    static constexpr uint32_t kMaxHeight = 2160;
    static constexpr int kWaitMs = 5000;
    static constexpr size_t kMaxQueuedThumbnails = 3;

    explicit CCaptureHub(const CaptureScene &scene);
    ~CCaptureHub();
    CCaptureHub(const CCaptureHub &) = delete;
    CCaptureHub &operator=(const CCaptureHub &) = delete;

    // Whether a capture call may go ahead: objects and rects given, 1 to 32 objects, path in an
    // existing folder.
    static bool acceptCapture(IZorvaneRenderObject *const *objects, const PointRect *rects, uint32_t count,
                              const char16_t *path);
    // A request holding one new reference on each object.
    static std::shared_ptr<CaptureRequest> makeRequest(IZorvaneRenderObject *const *objects, const PointRect *rects,
                                                       uint32_t count, uint32_t width, uint32_t height,
                                                       const char16_t *path);

    // Render thread.
    void appendRequest(std::shared_ptr<CaptureRequest> request);
    size_t pendingRequests() const { return m_requests.size(); }
    void serveCaptureRequests();
    void renderRealThumbnails();
    void dropRequests();
    // The capture-to-mobile stream and its frames of this frame.
    CMobileStream &mobile() { return m_mobile; }
    void captureMobileFrames();

    // The default transparent picture: found beside the program, else made once in the user's
    // data folder. Called when the render thread starts.
    static void initTransparentPicture();
    static std::u16string transparentPicturePath();

    // The renderer the captures draw with (none before the render thread started).
    std::shared_ptr<IVideoRender> sharedRenderer() const;

private:
    IVideoRender *renderer() const;
    void captureMediaObject(const CaptureRequest &request);
    void captureCanvases(const CaptureRequest &request);
    void captureWindow(const CaptureRequest &request, CRenderTarget *window);
    // Reads the texture back, releases it and starts the saver.
    void readBackAndSave(int64_t texture, int32_t width, int32_t height, const CaptureRequest &request);
    bool drawMedia(IZorvaneRenderObject *object, int32_t videoWidth, int32_t videoHeight);

    CaptureScene m_scene;
    std::vector<std::shared_ptr<CaptureRequest>> m_requests;
    CMobileStream m_mobile;
};
