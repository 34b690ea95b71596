// Output kinds through the registry alone: a kind made up here is registered by name, made by
// CreateOutput(kind), listed in the engine's one output list, fed frames through it, and removed.

#include "captureengine.h"

#include "engine/playback/caudiomixer.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/coutputregistry.h"
#include "engine/core/crendertargetcapture.h"
#include "engine/core/cunknownimpl.h"
#include "engine/core/iengineoutput.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvanerendertarget.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr const char *kRegistryProbeKind = "probe";

// A made-up output: its pictures come from the capture the engine attaches, read here as a
// sender's thread would; it counts what the engine's list does with it.
class RegistryProbeOutput : public CUnknownImpl<IZorvaneOutput>, public IEngineOutput
{
public:
    explicit RegistryProbeOutput(const OutputServices &services) : CUnknownImpl(u"RegistryProbeOutput"), mixer(services.mixer)
    {
        last = this;
    }

    HRESULT SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                          const PointRect *secondPlacements, uint32_t count) override
    {
        CRenderTargetCapture *target = capture();
        return target ? target->SetCaptureInput(inputs, placements, secondPlacements, count) : E_FAIL;
    }
    HRESULT SetVideoEncodeParam(int32_t, int32_t width, int32_t height, double frameRate, int32_t) override
    {
        CRenderTargetCapture *target = capture();
        if (!target)
            return E_FAIL;
        target->SetTargetTextureSize(width, height);
        return target->SetCaptureFPS(static_cast<int32_t>(frameRate));
    }
    HRESULT Start() override
    {
        CRenderTargetCapture *target = capture();
        return target ? target->SetEnable(1) : E_FAIL;
    }

    void attachCapture(CRenderTargetCapture *capture) override
    {
        if (CRenderTargetCapture *old = m_capture.exchange(capture))
            old->Release();
    }
    CRenderTargetCapture *detachCapture() override
    {
        ++detached;
        return m_capture.exchange(nullptr);
    }
    CRenderTargetCapture *capture() const override { return m_capture.load(); }
    bool applyListedSettings() override
    {
        ++settingsTaken;
        return false;
    }
    void unlisted() override { ++unlistedCalls; }

    // The oldest captured picture's centre as 0xRRGGBB with its size; false when none waits.
    bool readCentre(uint32_t *centre, int32_t *width, int32_t *height)
    {
        CRenderTargetCapture *target = capture();
        std::vector<uint8_t> buffer(64 * 36 * 4);
        int32_t size = static_cast<int32_t>(buffer.size());
        int64_t pts = 0;
        if (!target || !target->ReadFrame(buffer.data(), &size, &pts, width, height))
            return false;
        const size_t at = (static_cast<size_t>(*height / 2) * *width + *width / 2) * 4;
        *centre = static_cast<uint32_t>(buffer[at + 2]) << 16 | static_cast<uint32_t>(buffer[at + 1]) << 8 | buffer[at];
        return true;
    }

    ~RegistryProbeOutput() override
    {
        if (CRenderTargetCapture *target = m_capture.exchange(nullptr))
            target->Release();
        if (last == this)
            last = nullptr;
    }

    static inline RegistryProbeOutput *last = nullptr;
    CAudioMixer *mixer = nullptr;
    std::atomic<int> settingsTaken{0};
    std::atomic<int> unlistedCalls{0};
    std::atomic<int> detached{0};

private:
    std::atomic<CRenderTargetCapture *> m_capture{nullptr};
};

MadeOutput registryMakeNothing(const OutputServices &)
{
    return MadeOutput{};
}

} // namespace

class OutputRegistry : public CaptureEngineTest
{
protected:
    void SetUp() override
    {
        CaptureEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        canvas = newTarget(2, 320, 180);
        IZorvaneRenderTarget *red = newTarget(3, 64, 64, 0xFFFF0000u);
        // The red picture covers the middle of the canvas
        newItem(red, box(0, 0, 64, 64), canvas, box(128, 58, 64, 64));
        runFrames(1);
    }

    void TearDown() override
    {
        COutputRegistry::registerKind(kRegistryProbeKind, OutputKindInfo{});
        CaptureEngineTest::TearDown();
    }

    int64_t listed(const char *key)
    {
        int64_t value = -1;
        EXPECT_TRUE(engine->engineValue(key, &value)) << key;
        return value;
    }

    IZorvaneRenderTarget *canvas = nullptr;
};

TEST_F(OutputRegistry, AKindRegisteredByNameIsMadeListedAndFedFramesThroughTheOneList)
{
    COutputRegistry::registerKind(kRegistryProbeKind, OutputKindInfo{COutputRegistry::make<RegistryProbeOutput>, true});
    const std::vector<std::string> kinds = COutputRegistry::kinds();
    for (const char *kind : {COutputRegistry::kEncoder, COutputRegistry::kNdi, kRegistryProbeKind})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;

    IZorvaneOutput *output = nullptr;
    ASSERT_EQ(com->CreateOutput(kRegistryProbeKind, &output), S_OK);
    ASSERT_NE(output, nullptr);
    RegistryProbeOutput *probe = RegistryProbeOutput::last;
    ASSERT_EQ(static_cast<IZorvaneOutput *>(probe), output);
    EXPECT_EQ(probe->mixer, static_cast<CAudioMixer *>(engine->audioMixer())) << "made with the engine's services";
    ASSERT_NE(probe->capture(), nullptr) << "the engine attached its capture";
    EXPECT_EQ(listed("outputs"), 0) << "listed from the next frame";
    runFrames(1);
    EXPECT_EQ(listed("outputs"), 1);
    EXPECT_EQ(listed("ndiCaptures"), 1);
    EXPECT_EQ(output->AddRef(), 3u) << "host and engine hold it";
    EXPECT_EQ(output->Release(), 2u);

    IZorvaneRenderObject *inputs[1] = {canvas};
    const PointRect from[1] = {box(0, 0, 320, 180)};
    const PointRect to[1] = {box(0, 0, 64, 36)};
    ASSERT_EQ(output->SetVideoInput(inputs, from, to, 1), S_OK);
    ASSERT_EQ(output->SetVideoEncodeParam(0, 64, 36, 30, 0), S_OK);
    ASSERT_EQ(output->Start(), S_OK);
    uint32_t centre = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fed = false;
    for (int i = 0; i < 50 && !fed; ++i) {
        runFrames(1);
        fed = probe->readCentre(&centre, &width, &height);
    }
    ASSERT_TRUE(fed) << "no frame reached the output's capture";
    EXPECT_GT(probe->settingsTaken.load(), 0) << "the list hands it its settings each frame";
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 36);
    EXPECT_EQ(centre, 0xFF0000u) << std::hex << centre;

    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(output); }), S_OK);
    EXPECT_EQ(listed("outputs"), 0);
    EXPECT_EQ(listed("ndiCaptures"), 0);
    EXPECT_EQ(probe->unlistedCalls.load(), 1);
    EXPECT_EQ(probe->detached.load(), 1);
    EXPECT_EQ(probe->capture(), nullptr);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(output); }), E_FAIL) << "no longer listed";
    EXPECT_EQ(output->Release(), 0u) << "the engine let go of its reference";
}

TEST_F(OutputRegistry, AKindTheHostOwnsAloneLeavesTheEngineOnlyItsCapture)
{
    COutputRegistry::registerKind(kRegistryProbeKind, OutputKindInfo{COutputRegistry::make<RegistryProbeOutput>, false});
    const int32_t baseline = hooks->LiveObjectCount();
    IZorvaneOutput *output = nullptr;
    ASSERT_EQ(com->CreateOutput(kRegistryProbeKind, &output), S_OK);
    RegistryProbeOutput *probe = RegistryProbeOutput::last;
    runFrames(1);
    EXPECT_EQ(listed("outputs"), 0);
    EXPECT_EQ(listed("ndiCaptures"), 1);
    EXPECT_EQ(probe->settingsTaken.load(), 0) << "settings are the host's to hand over";
    EXPECT_EQ(output->AddRef(), 2u) << "the host alone holds it";
    EXPECT_EQ(output->Release(), 1u);
    // The old removals keep to their own kinds
    EXPECT_EQ(callWithFrames([&] { return com->RemoveNdiOutput(output); }), E_FAIL);
    EXPECT_EQ(listed("ndiCaptures"), 1);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(output); }), S_OK);
    EXPECT_EQ(listed("ndiCaptures"), 0);
    EXPECT_EQ(probe->unlistedCalls.load(), 0);
    EXPECT_EQ(output->Release(), 0u);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline) << "output and capture are gone";
}

TEST_F(OutputRegistry, KindsThatCannotBeMadeFailAndListNothing)
{
    IZorvaneOutput *output = nullptr;
    const struct
    {
        const char *kind;
        bool registered;
    } cases[] = {{"no-such-kind", false}, {kRegistryProbeKind, true}, {nullptr, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "null");
        if (c.registered)
            COutputRegistry::registerKind(kRegistryProbeKind, OutputKindInfo{&registryMakeNothing, true});
        EXPECT_EQ(com->CreateOutput(c.kind, &output), E_FAIL);
        EXPECT_EQ(output, nullptr);
    }
    EXPECT_EQ(com->CreateOutput(COutputRegistry::kEncoder, nullptr), E_FAIL);
    // A registration without create takes the kind away
    COutputRegistry::registerKind(kRegistryProbeKind, OutputKindInfo{});
    EXPECT_FALSE(COutputRegistry::find(kRegistryProbeKind, nullptr));
    runFrames(1);
    EXPECT_EQ(listed("outputs"), 0);
    EXPECT_EQ(listed("ndiCaptures"), 0);
    EXPECT_EQ(com->RemoveOutput(static_cast<IZorvaneOutput *>(nullptr)), E_FAIL);
}
