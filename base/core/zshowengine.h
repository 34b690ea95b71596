#pragma once

#include <cstdint>

#include "engine/core/iunknown.h"
#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "base/core/zglobal.h"

class IVideoPlayerCOM;

// A counted reference to an engine object, released when it goes.
template <class T>
class ZEngineRef
{
public:
    ZEngineRef() = default;
    explicit ZEngineRef(T *pointer) : m_pointer(pointer) {}
    ZEngineRef(const ZEngineRef &) = delete;
    ZEngineRef &operator=(const ZEngineRef &) = delete;
    ZEngineRef(ZEngineRef &&other) noexcept : m_pointer(other.m_pointer) { other.m_pointer = nullptr; }
    ~ZEngineRef()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    T *operator->() const { return m_pointer; }
    T *get() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    T *m_pointer = nullptr;
};

// Where the show model finds the video engine: the engine loader installs the engine facade when
// the engine library is loaded, tests install a recording engine. All on the main thread.
class ZV_EXPORT ZShowEngine
{
public:
    // The installed engine, else the engine loader's.
    static IVideoPlayerCOM *player();
    // Installs an engine (null included) in place of the loader's; clearInstalled goes back.
    static void setPlayer(IVideoPlayerCOM *player);
    static void clearInstalled();

    // The engine's correction clock: the next frame-aligned engine time (the engine loader's,
    // which takes no lead without a usable multi-host network); 0 without an engine.
    static int64_t correctClock(int framesAhead = 0);
    // The engine clock now (the scale of switch times); 0 without an engine.
    static int64_t clockNow();

    // A held reference to an engine object for the length of a call; empty for null.
    static ZEngineRef<IZorvaneProgram> programOps(IZorvaneProgram *program);
    static ZEngineRef<IZorvaneMedia> mediaOps(IZorvaneMedia *media);
    static ZEngineRef<IZorvaneRenderItem> renderItemOps(IZorvaneRenderItem *item);
    // A file object, as opposed to a playlist.
    static bool isFileObject(IZorvaneMedia *media);

    // Negative results are failures.
    static bool failed(HRESULT result) { return result < 0; }
};
