#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include "reelboxtypes.h"

class IZorvaneRenderObject;
class QObject;
class ZRenderRectOwner;

// The look of a rectangle's frame (its outline and labels).
struct st_FrameProperty
{
    quint32 color = 0xff00ffff;
    int lineWidth = 1;
    int lineStyle = 1;
    float angle = 0.0f;
    int textSize = 3;
    int shown = 1;
    // Icon bits drawn on the frame.
    int flags = 0;
};

// What a render rectangle is made from.
struct st_RenderRectInfo
{
    enum SwitchFlag { NoSwitch = 0, SwitchingIn = 1, SwitchingOut = 2 };

    QString name;
    ZRenderRectOwner *owner = nullptr;
    IZorvaneRenderObject *srcObj = nullptr;
    IZorvaneRenderObject *dstObj = nullptr;
    // The canvas (or other model object) the destination belongs to.
    QObject *dstCanvas = nullptr;
    PointRect srcRect{};
    PointRect dstRect{};
    st_FrameProperty frameProperty;
    bool visible = true;
    int mode = 1;
    float rotation = 0.0f;
    QSize size;
    bool hdrToSdr = false;
    int switchFlag = NoSwitch;
    int cutState = 0;
};
