#pragma once

#include <QList>

#include "base/core/zglobal.h"
#include "base/core/zpointrect.h"

class IZorvaneRenderItem;
class IZorvaneRenderObject;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZRenderRectBase;

// What a key picture of a program file captures: the file's media, and its render rectangle's
// source object, place on the canvas and shown part of the source (all zero: the whole source).
struct ZKeyPictureSource
{
    ZMediaItemBase *media = nullptr;
    IZorvaneRenderObject *object = nullptr;
    PointRect target{};
    PointRect part{};
};

// What the library reads of the render rectangles, program file items and monitors above it:
// model/stage implements it and installs it at start-up; until then it answers
// nothing. Main thread.
class ZV_EXPORT IMediaOutputs
{
public:
    virtual ~IMediaOutputs() = default;

    // The engine render item of the rectangle; null here.
    virtual IZorvaneRenderItem *renderItem(ZRenderRectBase *rect) const;
    // Fills the file's media, and true with the rest when the file's first rectangle still
    // exists and shows a source object; false here (media left null).
    virtual bool keyPictureSource(ZProgramFileItemBase *file, ZKeyPictureSource *source) const;
    // The regions of the open screens of this host's own (not remote) monitors, one per screen;
    // empty here.
    virtual QList<PointRect> localScreenRegions() const;
};

// The installed outputs; never null.
ZV_EXPORT IMediaOutputs *mediaOutputs();
// Takes the object over (null uninstalls).
ZV_EXPORT void installMediaOutputs(IMediaOutputs *outputs);
