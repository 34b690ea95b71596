#pragma once

#include <QSize>
#include <QString>

#include "model/rects/zabstractrenderobject.h"
#include "model/media/zrenderrectowner.h"

// An off-screen texture the size of one output window that a canvas is drawn through while a
// switch fade runs. Owns the rectangles built for it. Main thread.
class ZV_EXPORT ZRenderRealTexture : public ZAbstractRenderObject, public ZRenderRectOwner
{
public:
    // Creates and binds an engine real texture (none when the engine refuses).
    ZRenderRealTexture();
    // Removes every rectangle the texture owns, then its engine target.
    ~ZRenderRealTexture() override;

    // False without engine target; else keeps the size and returns whether the engine took it.
    bool setSize(const QSize &size);
    QSize size() const { return m_size; }
    // True when the engine took the colour (ARGB).
    bool setBackColor(quint32 argb);

private:
    QSize m_size;
};
