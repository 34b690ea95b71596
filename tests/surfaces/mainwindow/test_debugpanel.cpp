#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "engine/core/izorvanemedia.h"
#include "surfaces/views/zdebuginfopanel.h"
#include "surfaces/views/zdebuginfowidget.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"

namespace chrometest {

// A playback object the media manager never registered.
class LoneMedia : public IZorvaneMedia
{
public:
    HRESULT QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

TEST(DebugPanelTest, TheGlobalBoxAloneWithNoPlaybackObject)
{
    ZDebugInfoPanel panel;
    ASSERT_NE(panel.globalBox(), nullptr);
    EXPECT_EQ(panel.globalBox()->title(), QStringLiteral("全局信息"));
    EXPECT_TRUE(panel.globalBox()->isRefreshing());
    EXPECT_EQ(panel.ui().lbCoreCount->text(), QStringLiteral("00"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(panel.boxes().isEmpty());
    EXPECT_EQ(panel.ui().lbCoreCount->text(), QStringLiteral("0"));
    EXPECT_EQ(panel.ui().lbFileCount->text(), QStringLiteral("0"));
    EXPECT_EQ(ZMsgEngine::instance()->idsOf(&panel), (QVector<int>{1259, 1261, 1614, 1615}));
}

TEST(DebugPanelTest, ObjectBoxesComeAndGoWithTheMessagesAndPollOnlyWhileShown)
{
    LoneMedia first;
    LoneMedia second;
    ZDebugInfoPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    zmsg::post<ZMsg::CoreRegistered>(nullptr, static_cast<IZorvaneRenderObject *>(&first), false);
    zmsg::post<ZMsg::CoreRegistered>(nullptr, static_cast<IZorvaneRenderObject *>(&second), false);
    ASSERT_EQ(panel.boxes().size(), 2);
    ZDebugInfoWidget *box = panel.boxes().value(&first);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isRefreshing());
    // Not registered with the media manager: no text
    EXPECT_TRUE(ZDebugInfoPanel::objectInfoText(&first).isEmpty());

    zmsg::post<ZMsg::CoreUnregistered>(nullptr, static_cast<IZorvaneRenderObject *>(&first), false);
    EXPECT_FALSE(panel.boxes().contains(&first));
    panel.hide();
    EXPECT_FALSE(panel.boxes().value(&second)->isRefreshing());
    EXPECT_TRUE(panel.globalBox()->isRefreshing());
    // One gone without a message leaves at the next show
    panel.show();
    EXPECT_TRUE(panel.boxes().isEmpty());
    zmsg::post<ZMsg::CoreRegistered>(nullptr, static_cast<IZorvaneRenderObject *>(nullptr), false);
    EXPECT_TRUE(panel.boxes().isEmpty());
}

} // namespace chrometest
