#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include "engine/core/reelboxtypes.h"
#include "model/media/zplayproperty.h"
#include "model/rects/zrenderdestination.h"

class IZorvaneRenderItem;
class IZorvaneRenderObject;
class QObject;
class ZAbstractRenderObject;
class ZPointRectMapper;
class ZRenderRectFrame;
class ZRenderRectOwner;

// The look of a rectangle's frame, handed to the engine frame as seven 32-bit values in this
// order: colour (ARGB), state (1 normal, 3 selected; drawn as the border width), mode (the frame
// model), angle (degrees), edit mode (bits 0 and 1: edit handles), and two values passed through.
struct st_FrameProperty
{
    quint32 color = 0xff00ffff;
    int lineWidth = 1; // state
    int lineStyle = 1; // mode
    float angle = 0.0f;
    int textSize = 0;  // edit mode bits
    int shown = 0;     // first value passed through (the program-file layer sets 1)
    int flags = 0;     // second value passed through: icon bits drawn on the frame

    int state() const { return lineWidth; }
    void setState(int state) { lineWidth = state; }
    int editMode() const { return textSize; }
    void setEditMode(int mode) { textSize = mode; }
};

// What a render rectangle is made from. The rectangle keeps its own copy.
struct st_RenderRectInfo
{
    enum SwitchFlag { NoSwitch = 0, SwitchingIn = 1, SwitchingOut = 2 };

    QString name;
    // List the rectangle joins.
    ZRenderRectOwner *owner = nullptr;
    // Filled by the rectangle; never taken from the given record.
    IZorvaneRenderItem *renderItem = nullptr;
    IZorvaneRenderObject *srcObj = nullptr;
    ZRenderDestination dstObj;
    // The canvas (or other model object) the destination belongs to.
    QObject *dstCanvas = nullptr;
    // 0 file, 1 render target, 2 engine frame: decides how an owned source is removed.
    int srcType = 0;
    // Placement of frames: 0 through the mapper, 2 unchanged, other values leave them alone.
    int dstType = 0;
    // All zero: the whole source.
    PointRect srcRect{};
    PointRect dstRect{};
    // Read by the cut controller: 1 switching in, 2 switching out.
    int switchFlag = NoSwitch;
    ZPointRectMapper *mapper = nullptr;
    ZRenderRectFrame *renderFrame = nullptr;
    ZRenderRectFrame *maskFrame = nullptr;
    // Target of the frame and the grids (an edit view's window).
    ZAbstractRenderObject *frameTarget = nullptr;
    st_FrameProperty frameProperty;
    st_FrameProperty maskFrameProperty;
    bool frameVisible = true;
    ZPlayProperty playProperty;
    bool visible = true;
    bool editEnabled = false;
    // Group number (the program-file layer uses 2 on a real stage and 1 otherwise).
    int mode = 0;
    // Rotation in whole degrees.
    float rotation = 0.0f;
    // Size restored when special editing ends.
    QSize size;
    bool locked = false;
    bool hdrToSdr = false;
    int cutState = 0;
};
