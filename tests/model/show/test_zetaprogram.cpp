#include <QCoreApplication>
#include <mutex>
#include <thread>

#include "../stage/testcontainer.h"
#include "zvchangerecord.h"
#include "showfixture.h"
#include "zetastagetest.h"
#include "base/core/zpointrect.h"
#include "model/stage/zmonitormanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zetafunc/zetafuncsim.h"
#include "drivers/devices/zetamanager.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"

using namespace showtest;

namespace {

// Media that names a device input of the Zeta device.
class DeviceMedia : public showtest::FixtureMedia
{
public:
    DeviceMedia(std::unique_ptr<st_MediaInfoStru> info, int first, int second)
        : showtest::FixtureMedia(std::move(info)), m_first(first), m_second(second)
    {
    }
    void inOutRange(int &in, int &out) const override
    {
        in = m_first;
        out = m_second;
    }

private:
    int m_first;
    int m_second;
};

} // namespace

class ZetaProgram : public ZetaStageTest
{
protected:
    void settle() { ASSERT_TRUE(device->waitIdle(5000)); }
    // The device calls made since the test began.
    std::vector<std::string> calls()
    {
        settle();
        const std::vector<std::string> all = device->state().calls;
        return std::vector<std::string>(all.begin() + long(base.calls.size()), all.end());
    }
    ZetaProgramItem *openZeta(const QString &stageId, const QString &name = "zeta")
    {
        auto *program = new ZetaProgramItem(ZSafeObjectRegistry::createGuid(), name);
        program->setData(ZProgramItem::makeProgramPack(program->guid(), name, {ZSafeObjectRegistry::createGuid()}));
        container.programs().append(program);
        program->createProgCoreObj();
        program->open(ZStageManager::instance()->findStage(stageId), true);
        return program;
    }
    ZMediaItemBase *deviceMedia(int first, int second)
    {
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_CaptureCard;
        info->name = "input";
        info->width = 1920;
        info->height = 1080;
        info->region = rectAt(0, 0, 1920, 1080);
        auto *item = new DeviceMedia(std::move(info), first, second);
        media.append(item);
        return item;
    }
    std::map<int32_t, Zeta::ZetaWindowInfo> windows(int side)
    {
        settle();
        return device->state().windows[side];
    }

};

TEST_F(ZetaProgram, DeviceInputsGetWindowsAtTheirPlace)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *plain = place(layer, makeMedia(MT_Video, "clip"), rectAt(0, 0, 100, 100));
    ZProgramFileItemBase *input = place(layer, deviceMedia(2, 5), rectAt(10.7, 20.2, 300.9, 200.5));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(program->windowIndexOf(input), 1);

    const auto shown = windows(0);
    ASSERT_EQ(shown.size(), 1u) << "only media naming a device input get a window";
    const Zeta::ZetaWindowInfo &window = shown.at(1);
    const PointRect placed = input->renderRect()->dstRect();
    EXPECT_EQ(window.left, int(placed.pt[0].x));
    EXPECT_EQ(window.top, int(placed.pt[0].y));
    EXPECT_EQ(window.right, int(placed.pt[1].x));
    EXPECT_EQ(window.bottom, int(placed.pt[2].y));
    EXPECT_EQ(window.sourceFirst, 2);
    EXPECT_EQ(window.sourceSecond, 5);
    EXPECT_EQ(window.alpha, 255);
    EXPECT_FALSE(window.freeze);
    EXPECT_TRUE(windows(1).empty());

    // Moving the rectangle changes the window on the device, with the freeze of a lost signal.
    zvtest::changeRecord(input)->lostSigSrcState = 1;
    input->renderRect()->setDstRect(rectAt(50.9, 60.7, 100, 200));
    const Zeta::ZetaWindowInfo moved = windows(0).at(1);
    EXPECT_EQ(moved.left, 50) << "corners are truncated";
    EXPECT_EQ(moved.top, 60);
    EXPECT_EQ(moved.right, 150);
    EXPECT_EQ(moved.bottom, 260);
    EXPECT_TRUE(moved.freeze);

    // While the operator drags on the Zeta canvas the device is left alone.
    ZConfiger::instance()->setConfigValue("RT_MousePressInZetaCanvas", true);
    input->renderRect()->setDstRect(rectAt(0, 0, 10, 10));
    EXPECT_EQ(windows(0).at(1).left, 50);
    ZConfiger::instance()->setConfigValue("RT_MousePressInZetaCanvas", false);

    // Leaving the layer closes the window.
    ASSERT_TRUE(layer->removeFileItem(input, true));
    EXPECT_TRUE(windows(0).empty());
    const std::vector<std::string> made = calls();
    EXPECT_EQ(made.back(), "submit(8)");
    EXPECT_EQ(made.at(made.size() - 2), "closeWindow(0,1)");
}

TEST_F(ZetaProgram, WindowIndexCountsTheFilesOfEarlierProgramsOnTheSideStage)
{
    ZetaProgramItem *first = openZeta(ZStageIds::ZetaOutputStage, "first");
    place(first->getLayer(0), makeMedia(MT_Video, "a"));
    place(first->getLayer(0), makeMedia(MT_Video, "b"));
    ZetaProgramItem *second = openZeta(ZStageIds::ZetaOutputStage, "second");
    ZProgramFileItemBase *input = place(second->getLayer(0), deviceMedia(0, 0));
    EXPECT_EQ(second->windowIndexOf(input), 2);
    EXPECT_EQ(windows(0).count(2), 1u);
    EXPECT_EQ(second->windowIndexOf(nullptr), -1);
}

TEST_F(ZetaProgram, WindowModeFollowsTheStage)
{
    EXPECT_EQ(openZeta(ZStageIds::ZetaPreeditStage)->zetaWinMode(), 1);
    EXPECT_EQ(openZeta(ZStageIds::ZetaOutputStage)->zetaWinMode(), 0);
    EXPECT_EQ(openZeta(ZStageIds::OutputStage)->zetaWinMode(), 0);
}

TEST_F(ZetaProgram, PlayAndPausePassToTheDeviceAndStopOnlyPauses)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    recording::Program *core = programOf(program);
    Probe probe({1265});
    log.clear();
    EXPECT_GE(program->play(500), 0);
    settle();
    EXPECT_EQ(device->state().playStatus, Zeta::Zeta_Playing);
    EXPECT_GE(program->stop(900), 0);
    settle();
    EXPECT_EQ(device->state().playStatus, Zeta::Zeta_Paused);
    EXPECT_EQ(log.callsOf(core->name), (QStringList{core->name + ".Play(500)", core->name + ".Pause(900)"}));
    EXPECT_EQ(probe.count(1265), 0) << "a stop that pauses sends no stop code";
    EXPECT_EQ(calls(), (std::vector<std::string>{"play()", "pause()"}));

    // With device sync off only the engine program acts.
    program->setZetaSync(false);
    log.clear();
    program->play(1000);
    program->pause(1100);
    EXPECT_EQ(log.callsOf(core->name).size(), 2);
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(ZetaProgram, SyncOffOpensNothingButStillUnsubscribes)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    program->setZetaSync(false);
    ZProgramFileItemBase *input = place(program->getLayer(0), deviceMedia(1, 1));
    ASSERT_NE(input, nullptr);
    input->renderRect()->setDstRect(rectAt(5, 5, 50, 50));
    program->getLayer(0)->removeFileItem(input, true);
    EXPECT_TRUE(calls().empty());
    for (int id : {1260, 1261, 1274, 1286, 1297})
        EXPECT_FALSE(ZMsgEngine::instance()->receiversOf(id).contains(program)) << id;
}

TEST_F(ZetaProgram, SwitchesDecideWhetherAWindowOpensOrChanges)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    // During an output switch a new file gets no window.
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    place(program->getLayer(0), deviceMedia(1, 1));
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
    EXPECT_TRUE(windows(0).empty());

    // During a file replacement it gets its window, and its first window change is swallowed.
    zmsg::post<ZMsg::FileReplaceBegin>(nullptr, QList<ZProgramFileItemBase *>(), false);
    ZProgramFileItemBase *replaced = place(program->getLayer(0), deviceMedia(3, 4));
    zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>{replaced}, false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(windows(0).size(), 1u);
    const size_t before = calls().size();
    zmsg::post<ZMsg::WindowChanged>(replaced, replaced, false);
    EXPECT_EQ(calls().size(), before);
    zmsg::post<ZMsg::WindowChanged>(replaced, replaced, false);
    const std::vector<std::string> after = calls();
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after.at(before), "changeWindow(0,1)");
}

TEST_F(ZetaProgram, MovesAndWritesReachTheDevice)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaPreeditStage);
    ZConfiger::instance()->setConfigValue("RealMode", false);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *first = place(layer, deviceMedia(1, 1));
    place(layer, deviceMedia(2, 2));
    ASSERT_EQ(windows(1).size(), 2u);
    layer->insertFileItem(first, 1);
    const std::vector<std::string> moved = calls();
    EXPECT_NE(std::find(moved.begin(), moved.end(), "moveWindow(1,0,1)"), moved.end());

    settle();
    const size_t before = device->state().calls.size();
    EXPECT_TRUE(program->write2Zeta());
    settle();
    EXPECT_EQ(device->state().calls.size(), before + 2) << "one window per file, committed by the caller";
    ZConfiger::instance()->setConfigValue("RealMode", true);
}

TEST_F(ZetaProgram, EnginePlayStatesStillReachTheProgram)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    Probe probe({1265});
    reportProgramState(program, PS_PAUSED);
    EXPECT_EQ(program->getCoreState(), PS_PAUSED);
    reportProgramState(program, PS_PLAYING);
    EXPECT_EQ(program->getCoreState(), PS_PLAYING);
    EXPECT_GE(probe.count(1265), 1);
}

TEST_F(ZetaProgram, AFileThatCannotBePlacedIsNotReportedAsPlaced)
{
    // A program that is not open has no canvas to place the file on.
    auto *program = new ZetaProgramItem(ZSafeObjectRegistry::createGuid(), "closed");
    container.programs().append(program);
    program->addLayer(ZSafeObjectRegistry::createGuid(), "layer", 0);
    auto *file = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), deviceMedia(1, 1));
    file->createCore(file->mediaItem(), file->previewMode());
    EXPECT_FALSE(program->addProgFile(program->getLayer(0), file, false));
    EXPECT_TRUE(calls().empty());
    delete file;
}

TEST_F(ZetaProgram, ClipAndHslaEffectsShapeTheWindow)
{
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    ZProgramFileItemBase *input = place(program->getLayer(0), deviceMedia(1, 2));
    ASSERT_NE(input, nullptr);
    zvtest::changeRecord(input)->width = 1920;
    zvtest::changeRecord(input)->height = 1080;
    input->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.1}, {"down", 0.5}});
    input->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    const Zeta::ZetaWindowInfo window = windows(0).at(0);
    EXPECT_EQ(window.cutLeft, 192);
    EXPECT_EQ(window.cutDown, 540);
    EXPECT_EQ(window.cutUp, 0);
    EXPECT_EQ(window.alpha, 127);
}

namespace {
// A window's cut: left, up, right, down.
std::vector<int> cutOf(const Zeta::ZetaWindowInfo &window)
{
    return {window.cutLeft, window.cutUp, window.cutRight, window.cutDown};
}
} // namespace

TEST_F(ZetaProgram, VirtualMediaIsCutOutOfTheMonitorUnderItsRegion)
{
    // The project's two outputs, side by side
    stagetest::TestContainer outputs;
    ZMonitorManager *monitors = ZMonitorManager::instance();
    monitors->setMonitorSet(&outputs);
    struct Detach
    {
        ~Detach()
        {
            ZMonitorManager::instance()->clearAll();
            ZMonitorManager::instance()->setMonitorSet(nullptr);
        }
    } detach;
    for (const QRectF &place : {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)}) {
        st_MonitorInfoStru record;
        record.name = QStringLiteral("Monitor");
        record.posInSrceenMangeDlg = pointRectFromRect(place);
        record.position = record.posInSrceenMangeDlg;
        ASSERT_NE(monitors->addMonitor(record), nullptr);
    }
    ZetaProgramItem *program = openZeta(ZStageIds::ZetaOutputStage);
    auto *virtualMedia = static_cast<DeviceMedia *>(deviceMedia(3, 4));
    virtualMedia->info().type = MT_Virtual;
    virtualMedia->info().region = PointRect{{{2000, 100}, {3000, 100}, {2000, 600}, {3000, 600}}};
    ZProgramFileItemBase *file = place(program->getLayer(0), virtualMedia);
    ASSERT_NE(file, nullptr);
    // A clip effect does not cut virtual media: its monitor does.
    file->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.5}});
    EXPECT_EQ(cutOf(windows(0).at(0)), (std::vector<int>{80, 100, 840, 480}));

    // Under no monitor the cut stays empty.
    monitors->clearAll();
    ZProgramFileItemBase *loose = place(program->getLayer(0), virtualMedia);
    ASSERT_NE(loose, nullptr);
    loose->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.5}});
    EXPECT_EQ(cutOf(windows(0).at(1)), (std::vector<int>{0, 0, 0, 0}));
}

// The simulated device on its own: it acts on calls in order on its worker thread and reports there.
TEST(ZetaDevice, ActsInOrderAndReportsFromItsWorkerThread)
{
    struct Action : IUpdateAction
    {
        void UpdateConnectState(bool connected) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(connected ? "connected" : "lost");
            threads.push_back(std::this_thread::get_id());
        }
        void UpdateAllInfo() override
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back("all");
        }
        void UpdateHardwareInfo() override {}
        void UpdateDeviceInputInfo() override {}
        void UpdatePlayState(Zeta::Zeta_Play_Status status) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back("state" + std::to_string(int(status)));
            threads.push_back(std::this_thread::get_id());
        }
        std::mutex mutex;
        std::vector<std::string> reports;
        std::vector<std::thread::id> threads;
    } action;

    IZetaFunc *func = CreateZetaFunc();
    ZetaFuncSim *device = ZetaFuncSim::of(func);
    ASSERT_NE(device, nullptr);
    func->setUpdateAction(&action);
    const int32_t deviceAddress[4] = {192, 168, 1, 10};
    const int32_t localAddress[4] = {192, 168, 1, 2};
    EXPECT_EQ(func->connectNetwork(deviceAddress, localAddress, 5000), 0);
    const int32_t badAddress[4] = {300, 0, 0, 1};
    EXPECT_LT(func->connectNetwork(badAddress, localAddress, 5000), 0) << "a bad address is refused at once";
    EXPECT_LT(func->openWindow(2, Zeta::ZetaWindowInfo{}), 0) << "unknown window mode";

    Zeta::ZetaWindowInfo window;
    window.windowIndex = 3;
    window.sourceFirst = 1;
    window.sourceSecond = 1;
    func->openWindow(0, window);
    func->play();
    ASSERT_TRUE(device->waitIdle(5000));
    ZetaFuncSim::State state = device->state();
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(state.windows[0].empty()) << "windows wait for a submit";
    EXPECT_EQ(state.pending[0].count(3), 1u);
    func->submit(Zeta::SubmitWindows);
    func->moveWindow(0, 3, 1);
    func->closeWindow(0, 7);
    func->apply(Zeta::SubmitWindows);
    func->pause();
    func->readAllInfo();
    ASSERT_TRUE(device->waitIdle(5000));
    state = device->state();
    ASSERT_EQ(state.windows[0].size(), 1u);
    EXPECT_EQ(state.windows[0].begin()->first, 1);
    EXPECT_EQ(state.playStatus, Zeta::Zeta_Paused);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"connectNetwork(192,168,1,10,5000)", "openWindow(0,3)", "play()",
                                                     "submit(8)", "moveWindow(0,3,1)", "closeWindow(0,7)", "submit(8)",
                                                     "pause()", "readAllInfo()"}));
    char block[Zeta::HardwareInfoSize];
    EXPECT_EQ(func->getHardwareInfo(block), 0);
    EXPECT_EQ(std::string(block), "ZETA-SIM 1.0");
    {
        std::lock_guard<std::mutex> lock(action.mutex);
        EXPECT_EQ(action.reports, (std::vector<std::string>{"connected", "state1", "state2", "all"}));
        for (std::thread::id id : action.threads)
            EXPECT_NE(id, std::this_thread::get_id()) << "reports come from the device's thread";
    }
    func->release();
}
