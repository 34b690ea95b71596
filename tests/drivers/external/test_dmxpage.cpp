// The DMX mapping page on its own: tabs, learning switch, the channel box, conflicts, the clear
// button and the mode choice, with frames from the Art-Net receiver.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "artnetsender.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "surfaces/externalpanels/zdmxkeyeditwidget.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "surfaces/externalpanels/zdmxspinbox.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "model/project/document/zprojectmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

class DmxPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const ZDmxManager::Table defaults = ZDmxManager::instance()->invokeConfs();
        static const bool registered = [] {
            ZDmx::setListenPort(freeUdpPort());
            ZExternalControlInvoker::instance()->addDevice(ZDmx::instance());
            return true;
        }();
        Q_UNUSED(registered)
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            ZDmxManager::instance()->setInvokeConf(ExternalControlID(it.key()), it.value());
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        page = new ZDmxKeyEditWidget;
        page->initTabs(0);
        page->show();
        console({});
    }
    void TearDown() override
    {
        delete page;
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    void console(const QList<QPair<int, int>> &channels)
    {
        const SendResult result = sendDatagrams(ZDmx::instance()->boundPort(), {artDmx(0, frame(channels))}, 30);
        ASSERT_TRUE(result.ran) << qPrintable(result.error);
        zvtest::waitUntil([] { return false; }, 80);
    }
    int rowOf(ExternalControlID id) const
    {
        QTableWidget *table = page->tableWidget();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 2)->data(Qt::UserRole).toInt() == id)
                return row;
        }
        return -1;
    }
    QString keyText(ExternalControlID id) const { return page->tableWidget()->item(rowOf(id), 2)->text(); }
    void typeChannel(int value)
    {
        page->channelBox()->setValue(value);
    }

    ZDmxKeyEditWidget *page = nullptr;
};

} // namespace

TEST_F(DmxPage, ShowsTheGeneralAndPreplanTabsWithoutEffectParameters)
{
    QTabWidget *tabs = page->tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("通用"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("预案调用"));
    EXPECT_EQ(page->tableWidget()->rowCount(), 14);
    EXPECT_TRUE(page->listWidget()->isHidden());
    EXPECT_TRUE(page->findChild<QLabel *>(QStringLiteral("lbTip_2"))->isHidden());
    tabs->setCurrentIndex(1);
    EXPECT_EQ(page->tableWidget()->rowCount(), 36);
    EXPECT_EQ(page->tableWidget()->horizontalHeaderItem(0)->text().trimmed(), QStringLiteral("预案序号"));
    EXPECT_FALSE(page->findChild<QLabel *>(QStringLiteral("lbTip_2"))->isHidden());
    EXPECT_FALSE(page->channelBox()->isEnabled()) << "learning is off when the page opens";
    EXPECT_EQ(page->channelBox()->maximum(), 512);
}

TEST_F(DmxPage, LearningBindsTheMovedFaderAndTheBoxUnbinds)
{
    QTableWidget *table = page->tableWidget();
    table->setCurrentCell(rowOf(ECID_GlobalStop), 0);
    console({{5, 100}});
    EXPECT_TRUE(keyText(ECID_GlobalStop).isEmpty()) << "learning off: nothing is bound";
    page->studyButton()->click();
    ASSERT_TRUE(ZDmxManager::instance()->studying());
    console({{5, 0}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_GlobalStop) == QStringLiteral("Ch5"); }, 3000));
    // With ZV_SCREENSHOT_DIR set, the page as the operator sees it after learning
    const QString shots = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        EXPECT_TRUE(page->grab().save(shots + QStringLiteral("/dmxpage-learnt.png")));
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalStop).chno, 4);
    EXPECT_EQ(page->channelBox()->value(), 5);
    EXPECT_EQ(page->clearButton()->pos().x() >= 0, true) << "the clear button sits on the key cell";

    // Typing 9 binds channel 8; 0 unbinds
    typeChannel(9);
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalStop).chno, 8);
    EXPECT_EQ(keyText(ECID_GlobalStop), QStringLiteral("Ch9"));
    typeChannel(0);
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalStop).chno, -1);
    EXPECT_TRUE(keyText(ECID_GlobalStop).isEmpty());

    // The clear button unbinds the cell it sits on
    typeChannel(12);
    page->clearButton()->click();
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalStop).chno, -1);
    EXPECT_EQ(page->channelBox()->value(), 0);
}

TEST_F(DmxPage, AChannelHeldByAnotherActionIsRefusedWithAWarning)
{
    QTableWidget *table = page->tableWidget();
    page->studyButton()->click();
    table->setCurrentCell(rowOf(ECID_GlobalPlay), 0);
    typeChannel(3);
    ASSERT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalPlay).chno, 2);
    table->setCurrentCell(rowOf(ECID_GlobalStop), 0);
    QString warning;
    bool acceptingWhileShown = true;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&warning, &acceptingWhileShown, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        if (!frame || !frame->button(ZFrameDialog::Ok))
            return;
        QStringList texts;
        for (QLabel *label : frame->findChildren<QLabel *>())
            texts << label->text();
        warning = texts.join(QLatin1Char('|'));
        acceptingWhileShown = ZDmxManager::instance()->studyAccepting();
        timer->deleteLater();
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer->start(20);
    console({{3, 50}});
    ASSERT_TRUE(zvtest::waitUntil([&warning] { return !warning.isEmpty(); }, 5000));
    EXPECT_TRUE(warning.contains(QStringLiteral("键值Ch3已被\"全局播放/暂停\"指令占用！"))) << qPrintable(warning);
    EXPECT_FALSE(acceptingWhileShown) << "no channel is learnt while the warning is open";
    EXPECT_TRUE(ZDmxManager::instance()->studyAccepting());
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalStop).chno, -1);
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalPlay).chno, 2);
}

TEST_F(DmxPage, TheModeChoiceWritesItsOwnRow)
{
    QTableWidget *table = page->tableWidget();
    auto *mode = qobject_cast<QComboBox *>(table->cellWidget(rowOf(ECID_CallRed), 1));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(table->cellWidget(rowOf(ECID_GlobalVolume), 1), nullptr) << "the volume offers no mode";
    page->studyButton()->click();
    EXPECT_TRUE(mode->isEnabled());
    table->setCurrentCell(rowOf(ECID_GlobalPlay), 0);
    mode->setCurrentIndex(2);
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_CallRed).mode, 2);
    EXPECT_EQ(ZDmxManager::instance()->invokeConf(ECID_GlobalPlay).mode, 0);
}

TEST_F(DmxPage, AnUnlockWaitingForItsPasswordStartsNoSecondAction)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("ZorvanePassword"), QStringLiteral("secret"));
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    config->setConfigValue(QStringLiteral("RealMode"), true);
    ZDmxManager *manager = ZDmxManager::instance();
    st_DmxInvokeConfStru lock = manager->invokeConf(ECID_GlobalLock);
    lock.chno = 0;
    manager->setInvokeConf(ECID_GlobalLock, lock);
    QList<ZFrameDialog *> opened;
    bool fed = false;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&] {
        ZFrameDialog *dialog = zvtest::activeFrameDialog();
        if (!dialog || dialog->windowTitle() != QStringLiteral("输入密码"))
            return;
        if (!opened.contains(dialog))
            opened.append(dialog);
        if (!fed) {
            // The console moves the lock fader again while the password is asked
            fed = true;
            manager->onControlInput(frame({}));
            manager->onControlInput(frame({{1, 255}}));
            return;
        }
        dialog->button(ZFrameDialog::Cancel)->click();
    });
    timer->start(30);
    console({{1, 255}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return fed && !zvtest::activeFrameDialog(); }, 10000));
    delete timer;
    EXPECT_EQ(opened.size(), 1) << "one password dialog, not one per fader move";
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_Locked"))) << "cancelled: still locked";
    config->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
}
