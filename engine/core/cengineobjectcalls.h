#pragma once

#include "reelboxtypes.h"

#include <cstdint>
#include <vector>

class CEngineObjectLists;
class COutput;
class COutputList;
class CProgramListRender;
class CRenderItem;
class IFileRender;
class IZorvaneEffectInstance;
class IZorvaneFile;
class IZorvaneFrame;
class IZorvaneOutput;
class IZorvanePlaylist;
class IZorvaneProgram;
class IZorvaneRenderItem;
class IZorvaneRenderTarget;

// The engine's host calls on its objects: creation, removal and drawing order of media,
// programs, render items, targets, outputs and effects. Objects are made on the calling thread;
// the lists change only on the render thread, through the engine's run-now-or-queue/wait
// dispatch. Owned by CProgramListRender, which forwards its public calls here.
class CEngineObjectCalls
{
public:
    explicit CEngineObjectCalls(CProgramListRender &engine);
    CEngineObjectCalls(const CEngineObjectCalls &) = delete;
    CEngineObjectCalls &operator=(const CEngineObjectCalls &) = delete;

    HRESULT CreateFileW(IZorvaneFile **file);
    HRESULT RemoveFile(IZorvaneFile *file);
    HRESULT CreatePlayList(IZorvanePlaylist **playlist);
    HRESULT RemovePlayList(IZorvanePlaylist *playlist);
    HRESULT CreateProgram(IZorvaneProgram **program);
    HRESULT RemoveProgram(IZorvaneProgram *program);
    HRESULT CreateRenderItem(IZorvaneRenderItem **item);
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item);
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target);
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target);
    HRESULT CreateOutput(const char *kind, IZorvaneOutput **output);
    HRESULT RemoveListedOutput(IZorvaneOutput *output, const char *kind, bool wait);
    HRESULT CreateEffectInstance(const char16_t *name, IZorvaneEffectInstance **instance);
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance);
    HRESULT CreateFrame(IZorvaneFrame **frame);
    // Listening preview streams of windows (the capture hub's mobile streams).
    HRESULT CreateOutput(const char16_t *address, BSTR *url);
    HRESULT RemoveOutput(const char16_t *url);
    HRESULT AddOutput(COutput *output);
    HRESULT AddMedia(IFileRender *media);

    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t index);
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index);
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index);
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index);
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index);
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index);

private:
    bool running() const;
    // Hands the new object with its one reference to the caller; the render thread lists it.
    template <class T, class I, class E>
    HRESULT handOut(const char *name, T *object, I **out, std::vector<E *> &list);
    // The programs' question whether a file is shown by one of them (context: the engine).
    static bool fileActiveQuery(void *engine, IFileRender *file);
    // Drawing order of an item list: moved (queued) and asked (waited for).
    HRESULT setItemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item, int32_t index);
    HRESULT itemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item, int32_t *index);

    CProgramListRender &m_engine;
    // The engine's lists and outputs (render thread only).
    CEngineObjectLists &m_lists;
    COutputList &m_outputs;
};
