// The engine's network clock over a real connection between two hosts on 127.0.0.1: the master
// serves its clock while a display host is related, and a host lost without a goodbye ends it as a
// disconnect does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibrary>
#include <algorithm>
#include <memory>

#include "hostsfixture.h"
#include "drivers/hosts/zconnection.h"
#include "platform/zconfig/zconfiger.h"
#include "apps/launcher/zlauncherclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "app/approot/zvideoplayerloader.h"
#include "zvrecordingengine.h"
#include "zvtestenv.h"

using namespace hoststest;

namespace {

class PeerClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.setFileName(zvtest::binaryPath(QStringLiteral(ZV_RECORDING_ENGINE)));
        ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
        auto control = reinterpret_cast<RecordingEngineStateFunc>(library.resolve("RecordingEngineControl"));
        ASSERT_TRUE(control);
        engine = control();
        engine->reset();
        engine->adapters = {RecordedAdapter{u"NVIDIA GeForce RTX"}};
        ZConfiger *config = ZConfiger::instance();
        for (const char *key : {"defaultEnableZAR", "defaultEnableRym", "FPSFixed"})
            config->setConfigValue(QLatin1String(key), false);
        config->setConfigValue(QStringLiteral("Adapter"), 0);
        config->setConfigValue(QStringLiteral("NetworkClockPort"), int(freePort()));

        display = std::make_unique<ZLauncherClient>(QStringLiteral("display"), 4, QMap<QString, ZDataPack>(),
                                                    clientOptions("clock-key", QStringLiteral("HostD")));
        display->start();
        ASSERT_NE(display->listeningPort(), 0);
        master = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                   clientOptions("clock-key", QStringLiteral("HostM"),
                                                                 {display->listeningPort()}));
        master->start();
        ZSDNetwork::instance()->setClient(master.get());
        loader = std::make_unique<ZVideoPlayerLoader>(zvtest::binaryPath(QStringLiteral(ZV_RECORDING_ENGINE)));
        QCoreApplication::processEvents();
        engine->takeCalls();
    }
    void TearDown() override
    {
        loader.reset();
        ZSDNetwork::instance()->setClient(nullptr);
        master.reset();
        display.reset();
        QCoreApplication::processEvents();
    }
    // Waits until the engine was called with a call starting with the text after the calls
    // already looked at; the looking goes on after it.
    bool engineCalled(const std::string &start)
    {
        return zvtest::waitUntil(
            [&] {
                for (const std::string &call : engine->takeCalls())
                    seen.push_back(call);
                for (; looked < seen.size(); ++looked) {
                    if (seen[looked].rfind(start, 0) == 0) {
                        ++looked;
                        return true;
                    }
                }
                return false;
            },
            8000);
    }
    bool calledSince(size_t from, const std::string &call) const
    {
        return std::find(seen.begin() + std::min(from, seen.size()), seen.end(), call) != seen.end();
    }
    bool related()
    {
        master->connectTo(displayName, 4);
        return zvtest::waitUntil([&] { return master->isConnected(displayName, 4); }, 8000);
    }

    const QString displayName = QStringLiteral("127.0.0.1:HostD");
    const QString masterName = QStringLiteral("127.0.0.1:HostM");
    QLibrary library;
    RecordingEngineState *engine = nullptr;
    std::vector<std::string> seen;
    size_t looked = 0;
    std::unique_ptr<ZLauncherClient> display, master;
    std::unique_ptr<ZVideoPlayerLoader> loader;
};

} // namespace

TEST_F(PeerClock, AHostLostWithoutAGoodbyeEndsTheClockAndOneThatReturnsGetsAFreshOne)
{
    ASSERT_TRUE(related());
    ASSERT_TRUE(engineCalled("SetClockRunMode(0,")) << "the master serves its clock";
    ASSERT_TRUE(ZVideoPlayerLoader::isClockServer());

    // The display host's end goes without a word (a crash, a pulled cable)
    ZConnection *toMaster = display->connection(masterName);
    ASSERT_NE(toMaster, nullptr);
    const size_t lostAt = looked;
    toMaster->abort();
    ASSERT_TRUE(engineCalled("SetClockRunMode(-1,")) << "the clock ends with the last related host";
    EXPECT_TRUE(calledSince(lostAt, "SetRunMode(-1)"));
    if (!master->isConnected(displayName, 4))
        EXPECT_FALSE(ZVideoPlayerLoader::isClockServer());

    // The host comes back: the clock server is set up again
    ASSERT_TRUE(related());
    EXPECT_TRUE(engineCalled("SetClockRunMode(0,")) << "a returning host gets a fresh clock";
    EXPECT_TRUE(ZVideoPlayerLoader::isClockServer());
}
