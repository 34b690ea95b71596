#pragma once

// Outputs bound to the monitor manager with a recording engine whose stream outputs are fakes
// that log their calls and can hold or refuse a start.

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <atomic>
#include <any>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/izorvaneoutput.h"
#include "recordingengine.h"
#include "testcontainer.h"

namespace feedstest {

class FakeOutput : public IZorvaneOutput
{
public:
    HRESULT QueryInterface(REFIID, void **ppv) override;
    uint32_t AddRef() override { return uint32_t(++refs); }
    uint32_t Release() override;
    HRESULT SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                          const PointRect *secondPlacements, uint32_t count) override;
    HRESULT SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate,
                                int32_t bitRate) override;
    HRESULT SetMuxFormat(const char16_t *name) override;
    HRESULT SetOutputUrl(const char16_t *url) override;
    HRESULT Start() override;
    HRESULT Stop() override;

    QStringList calls() const;
    // Start waits until release() while held.
    void hold();
    void release();
    bool waitingInStart() const { return inStart.load(); }

    std::atomic<HRESULT> startResult{S_OK};
    std::atomic<int> refs{1};
    std::atomic<bool> released{false};
    // Start and Stop never overlap across outputs: the most that ran at once.
    static std::atomic<int> running;
    static std::atomic<int> mostRunning;

private:
    void record(const QString &call);

    mutable std::mutex m_lock;
    std::condition_variable m_gate;
    bool m_held = false;
    std::atomic<bool> inStart{false};
    QStringList m_calls;
};

class FeedsEngine : public recording::Engine
{
public:
    using recording::Engine::Engine;
    HRESULT CreateOutput2(IZorvaneOutput **output) override;
    HRESULT RemoveOutput2(IZorvaneOutput *output) override;

    std::vector<std::unique_ptr<FakeOutput>> outputs;
    std::vector<IZorvaneOutput *> removed;
    bool refuseOutputs = false;
    // Applied to every new output.
    bool holdStarts = false;
    HRESULT startResult = S_OK;
};

// Records the push stream's states as it announces them (2801).
class IntProbe : public QObject
{
public:
    IntProbe();
    QList<int> values;
    // Delivers posted events until n values arrived (bounded).
    bool waitFor(int n);

protected:
    void customEvent(QEvent *event) override;
};

class FeedsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ZMonitorItem *addMonitor(const QString &name);
    ZMonitorItem *addScreen(const QString &name, double x, double y, double w, double h);

    recording::Log log;
    std::unique_ptr<FeedsEngine> engine;
    stagetest::TestContainer container;
};

} // namespace feedstest
