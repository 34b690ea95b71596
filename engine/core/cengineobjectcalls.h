#pragma once

#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CAudioMixer;
class CCaptureHub;
class CEngineObjectLists;
class COutput;
class COutputList;
class CRenderItem;
class IFileRender;
class IVideoPlayerCallback;
class IVideoRender;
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
    // What the calls ask of the engine that owns them: its dispatch and the state new objects
    // are made with.
    class Host
    {
    public:
        virtual bool onRenderThread() const = 0;
        virtual std::shared_ptr<IVideoRender> renderer() const = 0;
        virtual void queueCall(const char *name, std::function<void()> call) = 0;
        virtual HRESULT waitCall(const char *name, std::function<HRESULT()> call) = 0;
        virtual void runOrQueue(const char *name, std::function<void()> call) = 0;
        virtual HRESULT runOrWait(const char *name, std::function<HRESULT()> call) = 0;
        virtual HRESULT runOrAnswerLater(const char *name, std::function<HRESULT()> call) = 0;
        virtual bool objectsRunning() const = 0;
        virtual int32_t objectsRenderThreadId() const = 0;
        virtual IVideoPlayerCallback *objectsHostCallback() const = 0;
        virtual int32_t objectsHardwareDecoding() const = 0;
        virtual CAudioMixer *objectsMixer() const = 0;
        // Cuts the render thread's pacing sleep short (any thread).
        virtual std::function<void()> objectsFrameRequest() const = 0;
        virtual CCaptureHub &objectsCaptureHub() const = 0;

    protected:
        ~Host() = default;
    };

    // The lists and outputs are the engine's (render thread only).
    CEngineObjectCalls(Host &engine, CEngineObjectLists &lists, COutputList &outputs);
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

    // Built-in picture textures handed to new files (render thread sets them, zero: none).
    void setBuiltinPictures(int64_t audioOnly, int64_t waterMark, int64_t openFailed);

private:
    bool running() const;
    // Hands the new object with its one reference to the caller; the render thread lists it.
    template <class T, class I, class E>
    HRESULT handOut(const char *name, T *object, I **out, std::vector<E *> &list);
    // The programs' question whether a file is shown by one of them (context: the lists).
    static bool fileActiveQuery(void *lists, IFileRender *file);
    // Drawing order of an item list: moved (queued) and asked (waited for).
    HRESULT setItemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item, int32_t index);
    HRESULT itemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item, int32_t *index);

    Host &m_engine;
    // The engine's lists and outputs (render thread only).
    CEngineObjectLists &m_lists;
    COutputList &m_outputs;
    // Audio only, watermark, open failed
    std::atomic<int64_t> m_builtin[3];
};
