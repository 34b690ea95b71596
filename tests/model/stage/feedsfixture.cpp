#include "feedsfixture.h"

#include <QCoreApplication>

#include "base/core/zmessages.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zstagemanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "base/core/zshowengine.h"
#include "zvtestenv.h"

namespace feedstest {

std::atomic<int> FakeOutput::running{0};
std::atomic<int> FakeOutput::mostRunning{0};

HRESULT FakeOutput::QueryInterface(REFIID, void **ppv)
{
    if (ppv)
        *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t FakeOutput::Release()
{
    released = true;
    return uint32_t(--refs);
}

void FakeOutput::record(const QString &call)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls << call;
}

QStringList FakeOutput::calls() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls;
}

HRESULT FakeOutput::SetVideoInput(IZorvaneRenderObject *const *, const PointRect *, const PointRect *, uint32_t count)
{
    record(QStringLiteral("SetVideoInput %1").arg(count));
    return S_OK;
}

HRESULT FakeOutput::SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate, int32_t bitRate)
{
    record(QStringLiteral("SetVideoEncodeParam(%1,%2,%3,%4,%5)").arg(codec).arg(width).arg(height).arg(frameRate).arg(bitRate));
    return S_OK;
}

HRESULT FakeOutput::SetMuxFormat(const char16_t *name)
{
    record(QStringLiteral("SetMuxFormat ") + QString::fromStdU16String(name));
    return S_OK;
}

HRESULT FakeOutput::SetOutputUrl(const char16_t *url)
{
    record(QStringLiteral("SetOutputUrl ") + QString::fromStdU16String(url));
    return S_OK;
}

HRESULT FakeOutput::Start()
{
    const int now = ++running;
    mostRunning = std::max(mostRunning.load(), now);
    record(QStringLiteral("Start"));
    {
        std::unique_lock<std::mutex> lock(m_lock);
        inStart = true;
        m_gate.wait(lock, [this] { return !m_held; });
        inStart = false;
    }
    --running;
    return startResult.load();
}

HRESULT FakeOutput::Stop()
{
    const int now = ++running;
    mostRunning = std::max(mostRunning.load(), now);
    record(QStringLiteral("Stop"));
    --running;
    return S_OK;
}

void FakeOutput::hold()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_held = true;
}

void FakeOutput::release()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held = false;
    }
    m_gate.notify_all();
}

HRESULT FeedsEngine::CreateOutput2(IZorvaneOutput **output)
{
    if (refuseOutputs) {
        *output = nullptr;
        return E_FAIL;
    }
    outputs.push_back(std::make_unique<FakeOutput>());
    if (holdStarts)
        outputs.back()->hold();
    outputs.back()->startResult = startResult;
    *output = outputs.back().get();
    return S_OK;
}

HRESULT FeedsEngine::RemoveOutput2(IZorvaneOutput *output)
{
    removed.push_back(output);
    return S_OK;
}

IntProbe::IntProbe()
{
    ZMsgEngine::instance()->subscribe(this, ZMsg::PushStateChanged);
}

bool IntProbe::waitFor(int n)
{
    return zvtest::waitUntil([this, n] { return values.size() >= n; }, 10000);
}

void IntProbe::customEvent(QEvent *event)
{
    if (const auto state = zmsg::read<ZMsg::PushStateChanged>(event))
        values << *state;
}

void FeedsTest::SetUp()
{
    engine = std::make_unique<FeedsEngine>(&log);
    ZShowEngine::setPlayer(engine.get());
    ZMonitorManager::instance()->setMonitorSet(&container);
    FakeOutput::running = 0;
    FakeOutput::mostRunning = 0;
}

void FeedsTest::TearDown()
{
    // A "project loading" a test posts makes the project manager, when an earlier test made it,
    // create the default stages; the next test's views would bind to them
    ZStageManager::instance()->clear();
    ZMonitorManager::instance()->setMonitorSet(nullptr);
    // Outputs still held would keep a task waiting
    for (auto &output : engine->outputs)
        output->release();
    container.monitorItems.clear();
    container.screenItems.clear();
    ZShowEngine::setPlayer(nullptr);
}

ZMonitorItem *FeedsTest::addMonitor(const QString &name)
{
    st_MonitorInfoStru record;
    record.name = name;
    record.posInSrceenMangeDlg = pointRectFromRect(QRectF(0, 0, 1920, 1080));
    return container.createMonitor(record);
}

ZMonitorItem *FeedsTest::addScreen(const QString &name, double x, double y, double w, double h)
{
    st_MonitorInfoStru record;
    record.name = name;
    record.position = pointRectFromRect(QRectF(x, y, w, h));
    record.posInSrceenMangeDlg = record.position;
    return container.createScreen(record);
}

} // namespace feedstest
