// The MIDI mapping page: tabs per catalogue group, keys learnt from the MIDI input's messages
// (sent from a thread of their own, as the ports' threads send them), conflicts refused with the
// warning, effect parameters sharing a key, the clear button, and the file saved on closing only
// after a change.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <thread>

#include "zexternalcontroldatas.h"
#include "zexternalcontrolinvoker.h"
#include "zmidiextrnalcontrolmanager.h"
#include "zmidiin.h"
#include "zmidikeyeditwidget.h"
#include "zprojectmanager.h"
#include "ztipdlg.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace {

class MidiPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const ZMidiExtrnalControlManager::Table defaults = ZMidiExtrnalControlManager::instance()->invokeConfs();
        static const bool registered = [] {
            ZExternalControlInvoker::instance()->addDevice(ZMidiIn::instance());
            return true;
        }();
        Q_UNUSED(registered)
        manager = ZMidiExtrnalControlManager::instance();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            manager->setInvokeConf(ExternalControlID(it.key()), it.value());
        QFile::remove(ZMidiExtrnalControlManager::configPath(QString()));
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        page = new ZMidiKeyEditWidget;
        page->initTabs(0);
        page->show();
    }
    void TearDown() override
    {
        delete page;
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    // One message of the controller, from a thread of its own; then a quiet while for learning.
    void controller(int status, int key, int value)
    {
        QByteArray message(3, '\0');
        message[0] = char(status);
        message[1] = char(key);
        message[2] = char(value);
        std::thread port([message] { ZMidiIn::instance()->receiveMessage(QStringLiteral("pads"), message); });
        port.join();
        zvtest::waitUntil([] { return false; }, 120);
    }
    int rowOf(ExternalControlID id) const
    {
        QTableWidget *table = page->tableWidget();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 1)->data(Qt::UserRole).toInt() == id)
                return row;
        }
        return -1;
    }
    QString keyText(ExternalControlID id) const { return page->tableWidget()->item(rowOf(id), 1)->text(); }
    void choose(ExternalControlID id) { page->tableWidget()->setCurrentCell(rowOf(id), 0); }

    ZMidiExtrnalControlManager *manager = nullptr;
    ZMidiKeyEditWidget *page = nullptr;
};

} // namespace

TEST_F(MidiPage, ShowsEveryGroupWithItsActionsAndTheirPads)
{
    QTabWidget *tabs = page->tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("通用"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("效果参数"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("预案调用"));
    EXPECT_EQ(page->tableWidget()->rowCount(), 14);
    // The mute's pad: "静音" then "未静音", the swatch in the colour of the first
    const QTableWidgetItem *pad = page->tableWidget()->item(rowOf(ECID_GlobalMute), 2);
    EXPECT_EQ(pad->text(), QStringLiteral("静音  未静音"));
    EXPECT_EQ(pad->data(Qt::DecorationRole).value<QColor>(), QColor(manager->colorOf(0, 95)));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(page->tableWidget()->rowCount(), 6);
    EXPECT_EQ(page->tableWidget()->item(0, 0)->text().trimmed(), QStringLiteral("闪屏开关"));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(page->tableWidget()->rowCount(), 36);
    EXPECT_FALSE(page->studyButton()->isChecked()) << "learning is off when the page opens";
}

TEST_F(MidiPage, LearnsTheControllersKeyAndRefusesATakenOne)
{
    choose(ECID_GlobalStop);
    controller(0x90, 60, 100);
    EXPECT_TRUE(keyText(ECID_GlobalStop).isEmpty()) << "learning off: nothing is bound";
    EXPECT_FALSE(manager->studying);

    page->studyButton()->click();
    ASSERT_TRUE(manager->studying && manager->studyAccepting);
    controller(0x90, 60, 100);
    ASSERT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_GlobalStop) == QStringLiteral("1/C0"); }, 3000))
        << qPrintable(keyText(ECID_GlobalStop));
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).chno, (Channel_Midi{0, 1, 60}));

    // The same key for the play switch: the warning names the holder and the key; nothing changes
    choose(ECID_GlobalPlay);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZTipDlg::Ok);
    controller(0x90, 60, 100);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !seen.isEmpty(); }, 3000));
    EXPECT_TRUE(seen.contains(QStringLiteral("MIDI映射"))) << qPrintable(seen.join(QStringLiteral(" | ")));
    EXPECT_TRUE(seen.contains(QStringLiteral("键值1/C0已被\"全局停止\"指令占用！"))) << qPrintable(seen.join(QStringLiteral(" | ")));
    EXPECT_TRUE(keyText(ECID_GlobalPlay).isEmpty());
    EXPECT_EQ(manager->invokeConf(ECID_GlobalPlay).chno.chn, -1);
    EXPECT_TRUE(manager->studyAccepting) << "learning goes on after the warning";

    // A note-off teaches nothing; a control change on channel 2 does
    controller(0x80, 62, 0);
    EXPECT_TRUE(keyText(ECID_GlobalPlay).isEmpty());
    controller(0xB1, 7, 64);
    EXPECT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_GlobalPlay) == QStringLiteral("2/CC7"); }, 3000));

    // The clear button unbinds the current row
    choose(ECID_GlobalStop);
    page->clearButton()->click();
    EXPECT_TRUE(keyText(ECID_GlobalStop).isEmpty());
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).chno.chn, -1);
}

TEST_F(MidiPage, EffectParametersShareAKey)
{
    page->tabWidget()->setCurrentIndex(1);
    page->studyButton()->click();
    choose(ECID_StrobeSwitch);
    controller(0xB0, 10, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_StrobeSwitch) == QStringLiteral("1/CC10"); }, 3000));
    choose(ECID_StrobeFrequency);
    controller(0xB0, 10, 2);
    EXPECT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_StrobeFrequency) == QStringLiteral("1/CC10"); }, 3000));
}

TEST_F(MidiPage, ClosingSavesOnlyAChangedTable)
{
    const QString file = ZMidiExtrnalControlManager::configPath(QString());
    // Opened and closed without a change: no file
    page->studyButton()->click();
    delete page;
    page = nullptr;
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(manager->studying) << "closing ends learning";

    page = new ZMidiKeyEditWidget;
    page->initTabs(0);
    page->studyButton()->click();
    choose(ECID_Black);
    controller(0x90, 36, 100);
    ASSERT_TRUE(zvtest::waitUntil([&] { return keyText(ECID_Black) == QStringLiteral("1/C-2"); }, 3000))
        << qPrintable(keyText(ECID_Black));
    delete page;
    page = nullptr;
    ASSERT_TRUE(QFile::exists(file));
    // The saved file brings the binding back
    st_MidiInvokeConfStru unbound = manager->invokeConf(ECID_Black);
    unbound.chno = Channel_Midi();
    manager->setInvokeConf(ECID_Black, unbound);
    manager->loadConfig(QString());
    EXPECT_EQ(manager->invokeConf(ECID_Black).chno, (Channel_Midi{0, 1, 36}));
}
