#pragma once

#include "reelboxtypes.h"

#include <cstdint>

class CFileFrameStats;
class CFileOpening;
class CFilePicture;
class CFilePlayer;
class CFileRender;
class CFileSound;
class CRenderTarget;
class IZorvaneRenderItem;
struct RenderItemProperties;

// The per-frame step of a media file object (render thread): the frame's update (the host's
// render notification, the sound binding, the play-state step and the picture), its draw, the
// end of the frame and the status dump. Owned by CFileRender, which forwards its frame calls here.
class CFileFrameStep
{
public:
    explicit CFileFrameStep(CFileRender &file);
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

    CFileRender &m_file;
    // The file's parts the step works on
    CFilePlayer &m_player;
    CFilePicture &m_picture;
    CFileSound &m_sound;
    CFileFrameStats &m_stats;
    CFileOpening &m_opening;

    int32_t m_bFirstUpdateDone = 0;
    bool m_bDrawnThisFrame = false;
    bool m_bRedrawThisFrame = false;
};
