#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "model/show/zexpiredobjcontainer.h"
#include "model/show/zexpiredobject.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/rects/zrendercutcontroller.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zswitchdetector.h"

namespace {

// The begin or end message of a switch, in its own form as its poster sends it, delivered at once
void switchSend(int id)
{
    switch (id) {
    case ZMsg::PreplanSwitchBegin:
        zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::pair<ZPrePlanMediaItem *, ZStageItem *>(), false);
        break;
    case ZMsg::PreplanSwitchEnd:
        zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
        break;
    case ZMsg::FileReplaceBegin:
        zmsg::post<ZMsg::FileReplaceBegin>(nullptr, QList<ZProgramFileItemBase *>(), false);
        break;
    case ZMsg::FileReplaceEnd:
        zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>(), false);
        break;
    case ZMsg::OutputSwitchBegin:
        zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
        break;
    case ZMsg::OutputSwitchEnd:
        zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
        break;
    case ZMsg::BlackSwitchBegin:
        zmsg::post<ZMsg::BlackSwitchBegin>(nullptr, true, false);
        break;
    case ZMsg::BlackSwitchEnd:
        zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, true, false);
        break;
    case ZMsg::ProjectOpening:
        zmsg::post<ZMsg::ProjectOpening>(nullptr, false);
        break;
    case ZMsg::ProjectOpened:
        zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
        break;
    default:
        ADD_FAILURE() << "not a switch message: " << id;
    }
}

bool keepSubtitle()
{
    return ZConfiger::instance()->getConfigBool("Config::bKeepSubtileTopLevel");
}

class SwitchDetectorTest : public ::testing::Test
{
protected:
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    void SetUp() override { switchSend(1158); }
    void TearDown() override { switchSend(1158); }
};

struct ExpiryContainer : ZExpiredObjContainer
{
    int revived = 0;
    void objectRevived(ZExpiredObject *object) override
    {
        ++revived;
        ZExpiredObjContainer::objectRevived(object);
    }
};

} // namespace

TEST_F(SwitchDetectorTest, BeginMessagesSetTheirTypeAndText)
{
    struct Case
    {
        int begin;
        int type;
        QString text;
    } cases[] = {{1701, 1, "预案切换中，请稍等！"},
                 {1292, 2, "文件替换中，请稍等！"},
                 {2107, 3, "输出切换中，请稍等！"},
                 {2109, 4, "黑屏切换中，请稍等！"},
                 {1157, 5, ""}};
    for (const Case &c : cases) {
        QSignalSpy spy(detector, &ZSwitchDetector::switchTypeChanged);
        switchSend(c.begin);
        EXPECT_EQ(detector->switchType(), c.type) << c.begin;
        EXPECT_FALSE(detector->canSwitch());
        EXPECT_EQ(detector->switchText(), c.text);
        EXPECT_FALSE(keepSubtitle());
        EXPECT_TRUE(detector->isTimerActive());
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.type);
    }
}

TEST_F(SwitchDetectorTest, AnyEndMessageEndsAnySwitch)
{
    for (int end : {1158, 1293, 1702, 2108, 2110}) {
        switchSend(1701);
        QSignalSpy spy(detector, &ZSwitchDetector::switchTypeChanged);
        switchSend(end);
        EXPECT_EQ(detector->switchType(), 0) << end;
        EXPECT_TRUE(detector->canSwitch());
        EXPECT_TRUE(detector->switchText().isEmpty());
        EXPECT_TRUE(keepSubtitle());
        EXPECT_FALSE(detector->isTimerActive());
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    }
}

TEST_F(SwitchDetectorTest, RunningCutsStillRefuse)
{
    ZRenderCutController *cuts = ZRenderCutController::instance();
    cuts->cutQueued();
    EXPECT_FALSE(detector->canSwitch());
    cuts->cutFinished();
    EXPECT_TRUE(detector->canSwitch());
    cuts->cutFinished();
    EXPECT_FALSE(cuts->isCutting()) << "an unmatched finish does not go below zero";
}

TEST_F(SwitchDetectorTest, TimeOutEndsTheSwitchAndSaysSo)
{
    switchSend(2107);
    QSignalSpy spy(detector, &ZSwitchDetector::switchTypeChanged);
    detector->onTimeOut();
    EXPECT_EQ(detector->switchType(), 0);
    EXPECT_TRUE(detector->canSwitch());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(keepSubtitle());
    EXPECT_FALSE(detector->isTimerActive());
    detector->onTimeOut();
    EXPECT_EQ(spy.count(), 1) << "a time-out with no switch running says nothing";
}

TEST_F(SwitchDetectorTest, TheTimerFiresAfterTwentySeconds)
{
    switchSend(1157);
    const QTimer *timer = detector->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), ZSwitchDetector::TimeoutMs);
    EXPECT_EQ(ZSwitchDetector::TimeoutMs, 20000);
    EXPECT_TRUE(timer->isActive());
    // A begin while another switch runs replaces it and restarts the wait.
    switchSend(1292);
    EXPECT_EQ(detector->switchType(), 2);
    EXPECT_TRUE(timer->isActive());
    QMetaObject::invokeMethod(const_cast<QTimer *>(timer), "timeout", Qt::DirectConnection);
    EXPECT_EQ(detector->switchType(), 0);
}

TEST(ExpiredObjects, ContainerRecordsEachObjectOnce)
{
    ExpiryContainer container;
    ZExpiredObject object(&container);
    object.setGuid(ZSafeObjectRegistry::createGuid());
    EXPECT_FALSE(object.isExpired());
    object.setExpired(true);
    object.setExpired(true);
    EXPECT_TRUE(object.isExpired());
    EXPECT_EQ(container.expiredObjects().size(), 1);
    EXPECT_EQ(container.expiredObjects().value(object.guid()), &object);
    object.setExpired(false);
    EXPECT_EQ(container.revived, 1);
    EXPECT_FALSE(object.isExpired());

    ZExpiredObject alone;
    alone.setExpired(true);
    EXPECT_TRUE(alone.isExpired());
    container.objectExpired(nullptr);
    EXPECT_EQ(container.expiredObjects().size(), 1);
}
