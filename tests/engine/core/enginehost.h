#pragma once

// A small host for the engine library, as the application uses it: loads libReelbox.so with
// dlopen, resolves its exports and registers a recording callback.

#include "engine/core/inullrendercontrol.h"
#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/reelboxtypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ReelboxLibrary
{
    void *handle = nullptr;
    IVideoPlayerCOM *(*getVideoPlayerInstance)() = nullptr;
    IBasePlayer *(*createPlayer)() = nullptr;
    int (*getFileInfo)(const char16_t *, FILE_INFO *) = nullptr;
    int (*saveVideoSnapshot)(const char16_t *, int64_t, int, int, const char16_t *) = nullptr;
    int (*extendMonitor)(int) = nullptr;
    const int32_t *nvOptimus = nullptr;
    void (*freeString)(BSTR) = nullptr;
    uint32_t (*stringLen)(BSTR) = nullptr;
    BSTR (*allocString)(const char16_t *) = nullptr;
    void (*setLogFolder)(const char *) = nullptr;
    IReelboxTestHooks *(*testHooks)() = nullptr;

    // Loaded once per process and kept loaded.
    static ReelboxLibrary &get();
};

// Records what the engine reports to its host.
class RecordingCallback : public IVideoPlayerCallback
{
public:
    struct Notify
    {
        IZorvaneRenderItem *item;
        int32_t code;
        int64_t renderClock;
        float alpha;
    };

    void OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock, RenderNotifyRecord *record) override;
    void OnPlayStatus(EnginePlayStatus *status) override;
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t level, const char16_t *line) override;

    std::vector<EnginePlayStatus> statuses();
    std::vector<std::u16string> logLines();
    std::vector<Notify> notifications();
    // Waits (bounded) until a status matching the predicate arrived.
    bool waitForStatus(const std::function<bool(const EnginePlayStatus &)> &match,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool hasLogContaining(const std::u16string &text);
    // A change the host makes to every notified record (alpha set to this value), or none.
    void setAlphaRewrite(float alpha);
    // Run on the render thread at every notification (e.g. to let time pass inside a frame).
    void setNotifyAction(std::function<void()> action);
    std::vector<int32_t> logLevels();
    // OS thread ids the play-status records arrived on.
    std::vector<int32_t> statusThreads();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<EnginePlayStatus> m_statuses;
    std::vector<std::u16string> m_logs;
    std::vector<int32_t> m_levels;
    std::vector<Notify> m_notifications;
    std::vector<int32_t> m_statusThreads;
    bool m_rewrite = false;
    float m_alpha = 1.0f;
    std::function<void()> m_notifyAction;
};

// Test fixture: a fresh facade per test over the recording null renderer.
// Runs a call that waits for the render thread on a thread of its own while frames are stepped,
// until it is answered (a hung call is ended by the test's time limit).
HRESULT callWithSteppedFrames(IReelboxTestHooks *hooks, const std::function<HRESULT()> &call);

class EngineHostTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the facade and registers the callback (not started).
    IVideoPlayerCOM *facade();
    // Starts the engine on a manual clock with frame stepping: nothing runs until runFrames.
    void startStepped(int64_t clockStart = 1700000000000LL);
    // Starts the engine on the default renderer, on the manual clock with frame stepping, always
    // presenting; false when the engine has no renderer (the caller skips).
    bool startSteppedOnDefaultRenderer(int64_t clockStart = 1700000000000LL);
    void runFrames(int count);
    // Runs frames (each giving the other threads a moment, after beforeFrame) until the condition
    // holds, for at most limit frames and 30 s.
    bool framesUntil(const std::function<bool()> &condition, int limit = 2000,
                     const std::function<void()> &beforeFrame = {});
    int64_t engineValue(const char *key);
    // Runs a call that waits for the render thread while frames are stepped.
    HRESULT callWithFrames(const std::function<HRESULT()> &call);
    std::string renderCalls();
    static std::string narrow(const std::u16string &text);
    std::vector<std::u16string> debugLines();

    ReelboxLibrary *lib = nullptr;
    IReelboxTestHooks *hooks = nullptr;
    INullRenderControl *render = nullptr;
    IVideoPlayerCOM *com = nullptr;
    RecordingCallback callback;

private:
    static void collectDebug(const char16_t *line, void *context);
    std::mutex m_debugLock;
    std::vector<std::u16string> m_debug;
};
