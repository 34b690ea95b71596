#pragma once

#include "reelboxtypes.h"

#include <cstdint>

class CFileFrameStats;
class CFileOpening;
class CFilePicture;
class CFilePlayer;
class CFileSound;
class CFileSourceSpec;
class CRenderTarget;
class IVideoPlayerCallback;
class IZorvaneFile;
class IZorvaneRenderItem;
struct RenderItemProperties;

// The per-frame step of a media file object (render thread): the frame's update (the host's
// render notification, the sound binding, the play-state step and the picture), its draw, the
// end of the frame and the status dump. Owned by CFileRender, which forwards its frame calls here.
class CFileFrameStep
{
public:
    // What the step asks of the media object: its open state and stream switches, the host's
    // callback and the published sync view.
    class Host
    {
    public:
        virtual int32_t frameOpenState() const = 0;
        // An open or close is in flight: the fields and renderers are the open thread's.
        virtual bool frameInFlight() const = 0;
        virtual bool frameOpened() const = 0;
        virtual bool frameLive() const = 0;
        virtual bool frameDecodes() const = 0;
        virtual int32_t frameAsyncCount() const = 0;
        virtual bool frameAudioEnabled() const = 0;
        virtual bool frameAudioOnly() const = 0;
        virtual bool framePreviewing() const = 0;
        virtual IVideoPlayerCallback *frameCallback() const = 0;
        virtual int64_t frameRenderClock() const = 0;
        virtual void framePublishSyncView() = 0;

    protected:
        ~Host() = default;
    };

    // The player, renderers, sound, figures, opening and name are the object's parts the step
    // works on.
    CFileFrameStep(Host &host, IZorvaneFile *file, CFilePlayer &player, CFilePicture &picture, CFileSound &sound,
                   CFileFrameStats &stats, CFileOpening &opening, CFileSourceSpec &spec);
    CFileFrameStep(const CFileFrameStep &) = delete;
    CFileFrameStep &operator=(const CFileFrameStep &) = delete;

    void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod);
    bool Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem, CRenderTarget *target);
    void EndFrame();

private:
    bool preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking);
    // The host's render notification for the item with the media's progress position; true when
    // the host changed the item's rectangles or look.
    bool renderNotify(IZorvaneRenderItem *item, int32_t enabled);
    // Whether an effect of the item changes the picture every frame.
    bool needsContinuousRedraw(IZorvaneRenderItem *item);
    void buildStatusDump();

    Host &m_host;
    IZorvaneFile *m_file;
    // The file's parts the step works on
    CFilePlayer &m_player;
    CFilePicture &m_picture;
    CFileSound &m_sound;
    CFileFrameStats &m_stats;
    CFileOpening &m_opening;
    CFileSourceSpec &m_spec;

    int32_t m_bFirstUpdateDone = 0;
    bool m_bDrawnThisFrame = false;
    bool m_bRedrawThisFrame = false;
};
