#pragma once

#include <cstddef>
#include <cstdint>

// Control of the recording null renderer: what it was asked, and how it should answer.
class INullRenderControl
{
public:
    // Calls of one operation ("Present", "Initialize", ...).
    virtual int32_t CallCount(const char *operation) = 0;
    // Every recorded call, one per line ("Present(1)=0"); copies up to capacity - 1 bytes and
    // answers the full length.
    virtual size_t CallLog(char *buffer, size_t capacity) = 0;
    virtual void ClearCalls() = 0;
    // Result of Initialize (0 success).
    virtual void SetInitializeResult(int32_t result) = 0;
    // Answers of the next Present calls, in order; afterwards 0 (presented).
    virtual void QueuePresentResults(const int32_t *results, int32_t count) = 0;
    // Answers of the next TestCooperativeLevel calls; afterwards 0 (ready).
    virtual void QueueDeviceStates(const int32_t *states, int32_t count) = 0;
    // Answers of the next ResetDevice calls (0 fails, 1 succeeds); afterwards success.
    virtual void QueueResetResults(const int32_t *results, int32_t count) = 0;
    // Highest multisample level; 0 makes GetAntiAliasMax and SetAntiAlias refuse.
    virtual void SetAntiAliasMax(int32_t level) = 0;
    // What Initialize was told.
    virtual int32_t InitializeAdapter() = 0;
    virtual int32_t InitializeThreadId() = 0;
    // The vertical-sync choice last stored.
    virtual int32_t VerticalSync() = 0;
    // While held, Initialize waits (a slow device start); releasing lets it go on.
    virtual void HoldInitialize(bool hold) = 0;

protected:
    ~INullRenderControl() = default;
};
