#pragma once

#include <cstddef>

#include "model/rects/zabstractrenderobject.h"

class IZorvaneRenderObject;

// Where a render rectangle draws: an application-side target wrapper, or (for callers that hold no
// wrapper) the engine target itself.
class ZRenderDestination
{
public:
    ZRenderDestination() = default;
    ZRenderDestination(std::nullptr_t) {}
    ZRenderDestination(ZAbstractRenderObject *object) : m_object(object) {}
    ZRenderDestination(IZorvaneRenderObject *core) : m_core(core) {}

    // The wrapper, or null when the destination was given as an engine target.
    ZAbstractRenderObject *object() const { return m_object; }
    // The engine target drawn into.
    IZorvaneRenderObject *coreObject() const { return m_object ? m_object->coreObject() : m_core; }
    explicit operator bool() const { return m_object || m_core; }

private:
    ZAbstractRenderObject *m_object = nullptr;
    IZorvaneRenderObject *m_core = nullptr;
};
