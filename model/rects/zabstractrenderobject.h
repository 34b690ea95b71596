#pragma once

#include <QString>

#include "base/core/zglobal.h"

class IZorvaneRenderObject;

// Application-side wrapper of an engine render target (a canvas, a real texture or a window) that
// render rectangles draw into. Main thread.
class ZV_EXPORT ZAbstractRenderObject
{
public:
    // Takes over one reference of the engine object (may be null).
    explicit ZAbstractRenderObject(IZorvaneRenderObject *core = nullptr, const QString &name = QString());
    virtual ~ZAbstractRenderObject();
    ZAbstractRenderObject(const ZAbstractRenderObject &) = delete;
    ZAbstractRenderObject &operator=(const ZAbstractRenderObject &) = delete;

    // The engine target the wrapper owns; null after releaseCore.
    IZorvaneRenderObject *coreObject() const { return m_core; }
    QString name() const { return m_name; }
    // Keeps the name and gives it to the engine target.
    virtual void setName(const QString &name);
    // Removes the engine target from the engine and releases it.
    virtual void releaseCore();

private:
    IZorvaneRenderObject *m_core = nullptr;
    QString m_name;
};
