// A capture card whose picture changes size: the engine reports the input pausing on the way, and
// the card made by its command stores the new size while its row in the library list shows it.
#include <gtest/gtest.h>

#include <QList>
#include <atomic>
#include <cstring>
#include <thread>

#include "app/approot/zvideoplayerloader.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "mediacommandfixture.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "recordingengine.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"

namespace mediacmdtest {
namespace {

// The input of a capture card as the engine holds it (this machine has no capture device): the
// picture size and sample aspect it answers are the test's.
class FakeCaptureSource : public IZorvaneFile
{
public:
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *ppv = static_cast<IZorvaneFile *>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override
    {
        const uint32_t left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT OpenFile(const char16_t *text) override
    {
        source = text ? QString::fromUtf16(text) : QString();
        return S_OK;
    }
    HRESULT Open(int32_t) override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    HRESULT Pause(int64_t) override { return S_OK; }
    HRESULT GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect) override
    {
        *width = m_width.load();
        *height = m_height.load();
        const float aspect = m_aspect.load();
        std::memcpy(sampleAspect, &aspect, sizeof aspect);
        return S_OK;
    }
    HRESULT GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits) override
    {
        *channels = 2;
        *sampleRate = 48000;
        *bits = 16;
        return S_OK;
    }
    // What the card delivers from now on.
    void setPicture(int width, int height, float aspect)
    {
        m_width = width;
        m_height = height;
        m_aspect = aspect;
    }

    QString source;

private:
    virtual ~FakeCaptureSource() = default;
    std::atomic<uint32_t> m_refs{1};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<float> m_aspect{1.0f};
};

// The engine facade handing out capture inputs for file objects; the rest is recorded.
class CaptureEngine : public recording::Engine
{
public:
    using recording::Engine::Engine;
    ~CaptureEngine()
    {
        for (FakeCaptureSource *source : sources)
            source->Release();
    }
    HRESULT CreateFileW(IZorvaneFile **file) override
    {
        if (!file)
            return E_FAIL;
        auto *source = new FakeCaptureSource;
        // The engine's own reference, until the object is removed
        source->AddRef();
        sources.append(source);
        *file = source;
        return S_OK;
    }
    HRESULT RemoveFile(IZorvaneFile *file) override
    {
        auto *source = dynamic_cast<FakeCaptureSource *>(file);
        if (!source || !sources.removeOne(source))
            return E_FAIL;
        source->Release();
        return S_OK;
    }

    QList<FakeCaptureSource *> sources;
};

class CaptureCards : public MediaCommandTest
{
protected:
    // The fixture's end empties the library, and so gives the card's input back, before it
    // takes the facade away
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        ZShowEngine::setPlayer(&engine);
    }

    // The engine's play-status report of the object, from a thread of its own as the engine's
    // status thread calls the application's callback.
    void report(IZorvaneFile *object, int kind)
    {
        EnginePlayStatus status{};
        status.kind = kind;
        status.category = PSC_FILE;
        status.object = reinterpret_cast<intptr_t>(object);
        std::thread engineThread([&status] { s_loader->OnPlayStatus(&status); });
        engineThread.join();
    }

    recording::Log log;
    CaptureEngine engine{&log};
};

TEST_F(CaptureCards, APausedCardStoresItsNewPictureSizeAndItsRowShowsIt)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QStringList description{"Stage cam", "Normal***/dev/video9***Stage cam", "NULL",
                                  "video_size=1280x720&pixel_format=&framerate=25", "HDMI,YUV422,1280*720,25"};
    auto *card = dynamic_cast<ZDeviceMediaItem *>(
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddCapDev(guid, media->guid(), description)))
            .value<QObject *>());
    ASSERT_TRUE(card);
    ASSERT_EQ(engine.sources.size(), 1) << "the card keeps its input open";
    FakeCaptureSource *input = engine.sources.first();
    EXPECT_EQ(input->source, QStringLiteral("DEVICE:video=/dev/video9,video_size=1280x720&pixel_format=&framerate=25"));

    ZMediaListContainer view;
    view.resize(800, 600);
    view.setGroup(media, {});
    view.addMediaItem(card);
    ZMediaListItemWidget *row = view.rowOf(card);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(2), QStringLiteral("1280*720")) << "the size of the description";

    // The input opens at the size the card gives, not the one asked for
    input->setPicture(1024, 576, 1.0f);
    report(input, PS_OPENED);
    ASSERT_TRUE(waitFor([row] { return row->text(2) == QStringLiteral("1024*576"); })) << row->text(2).toStdString();
    EXPECT_EQ(card->initState(), 3);

    // The source behind the card turns to another format; the engine's input pauses on the way.
    // Each report stores what the input delivers then, its aspect as it comes.
    const struct
    {
        int width;
        int height;
        float aspect;
    } changes[] = {{1920, 1080, 1.0f}, {720, 576, 1.0667f}, {3840, 2160, 0.0f}};
    for (const auto &change : changes) {
        const QString shown = QStringLiteral("%1*%2").arg(change.width).arg(change.height);
        SCOPED_TRACE(shown.toStdString());
        input->setPicture(change.width, change.height, change.aspect);
        report(input, PS_PAUSED);
        EXPECT_TRUE(waitFor([row, shown] { return row->text(2) == shown; }))
            << "the row shows " << row->text(2).toStdString();
        EXPECT_EQ(card->info().width, change.width);
        EXPECT_EQ(card->info().height, change.height);
        EXPECT_FLOAT_EQ(card->info().aspect, change.aspect);
    }
    EXPECT_EQ(engine.sources.size(), 1) << "the same input throughout";
}

} // namespace
} // namespace mediacmdtest
