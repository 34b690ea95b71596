#pragma once

#include "engine/playback/playbacktypes.h"
#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CBaseInputSource;
class CQueue;
class CRenderItem;
class CVideoRender;
class IClock;
class IVideoRender;
class IZorvaneFile;
class IZorvaneRenderItem;
struct ItemDrawParams;
struct RenderItemProperties;

// The picture of a media file object: its video renderer, the stream of decoded pictures it
// shows from the source, the stream's format and size, the item's look it is drawn with and the
// built-in pictures (open failed, audio only, watermark). The open thread opens the stream; the
// render thread prepares and draws; the size is asked on any thread.
class CFilePicture
{
public:
    CFilePicture();
    ~CFilePicture();

    // The renderer the play control and the frame drive.
    CVideoRender &render() const { return *m_render; }
    // True while a stream of pictures is open.
    bool active() const { return m_queue.load() != nullptr; }
    // The source's stream, before it opens; null: none.
    void setStream(CQueue *queue) { m_queue = queue; }
    void forget() { m_queue = nullptr; }
    // The renderer learns the media it shows.
    void describe(bool audioOnly, int32_t sourceType, const std::u16string &path, int32_t contentKind,
                  IZorvaneFile *owner, const std::shared_ptr<IVideoRender> &renderer);
    // Opens the stream with the source's format, clocked by clock; false, with no stream, when
    // the source gives no format or the renderer refuses it.
    bool open(CBaseInputSource *source, IClock *clock, bool audioOnly);
    // Width, height and sample aspect (as a float's bits); E_FAIL before a size is known.
    HRESULT info(int32_t *width, int32_t *height, int32_t *sampleAspect) const;
    // The size the renderer last prepared.
    void takeSize();

    void setLook(const VIDEO_PROPERTY &look) { m_look = look; }
    // The item's look and the state's settings, the alpha scaled by the program item's.
    void drawParams(CRenderItem *item, const RenderItemProperties &state, const RenderItemProperties *parentItem,
                    ItemDrawParams *params) const;
    // Whether an enabled effect of the item changes the picture every frame: one changed, or a
    // moving effect on a still picture.
    static bool effectsMoving(IZorvaneRenderItem *item, bool stillPicture);

    void setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark);
    int64_t builtin(int index) const { return m_builtin[index]; }

private:
    std::unique_ptr<CVideoRender> m_render;
    std::atomic<CQueue *> m_queue{nullptr};
    int32_t m_pixelFormat = -1;
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    // Asked by host threads (GetVideoInfo) while the open thread sets it
    std::atomic<float> m_sampleAspect{0.0f};
    VIDEO_PROPERTY m_look{1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int64_t m_builtin[3] = {0, 0, 0};
};
