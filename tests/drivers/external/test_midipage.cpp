// The MIDI mapping page: tabs per catalogue category, keys learnt from the MIDI input's messages
// (sent from a thread of their own, as the ports' threads send them) or chosen in the boxes,
// conflicts refused with the warning, effect parameters sharing a key, the clear button, value type,
// range, piano mode and light colours with the colour page, and the file saved on closing only
// after a change.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <thread>

#include "drivers/external/zexternalcontroldatas.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "base/toolkit/uilib/zdoubleslider.h"
#include "surfaces/externalpanels/zmidikeyeditwidget.h"
#include "surfaces/externalpanels/zmidioutcolorswidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/project/document/zprojectmanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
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
        std::thread port([message] { ZMidiIn::instance()->receiveMessage(0, message); });
        port.join();
        zvtest::waitUntil([] { return false; }, 120);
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
    template <class T>
    T *child(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    void choose(ExternalControlID id) { page->tableWidget()->setCurrentCell(rowOf(id), 0); }

    ZMidiExtrnalControlManager *manager = nullptr;
    ZMidiKeyEditWidget *page = nullptr;
};

} // namespace

TEST_F(MidiPage, ShowsEveryCategoryWithItsActionsAndStartsWithTheFormOff)
{
    QTabWidget *tabs = page->tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("通用"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("效果参数"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("预案调用"));
    QTableWidget *table = page->tableWidget();
    EXPECT_EQ(table->rowCount(), 14);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text().trimmed(), QStringLiteral("键值"));
    EXPECT_NE(table->cellWidget(rowOf(ECID_GlobalPlay), 1), nullptr) << "play has a stage mode";
    EXPECT_EQ(table->cellWidget(rowOf(ECID_GlobalVolume), 1), nullptr);
    for (const char *frame : {"frameCh", "frameCtorl", "frameLight", "frameMd", "frameRange"})
        EXPECT_FALSE(child<QFrame>(frame)->isEnabled()) << frame;
    EXPECT_TRUE(child<QFrame>("frameMd")->isHidden());
    EXPECT_TRUE(child<QFrame>("frameRange")->isHidden());
    EXPECT_EQ(page->currentAction(), ECID_None);
    EXPECT_TRUE(page->listWidget()->isHidden());

    // The effects: the group list, the strobe's switch and frequency first
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(page->listWidget()->isHidden());
    ASSERT_EQ(page->listWidget()->count(), 3);
    EXPECT_EQ(page->listWidget()->item(0)->text(), QStringLiteral("  闪屏"));
    EXPECT_EQ(table->rowCount(), 2);
    page->listWidget()->setCurrentRow(2);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 2)->data(Qt::UserRole).toInt(), int(ECID_AutoMoveSwitch));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(table->rowCount(), 36);
    EXPECT_FALSE(child<QLabel>("lbTip")->isHidden());
    EXPECT_FALSE(page->studyButton()->isChecked()) << "learning is off when the page opens";

    // A pre-plan's mode box selects its row and stores the mode for that pre-plan
    auto *mode = qobject_cast<QComboBox *>(table->cellWidget(rowOf(ExternalControlID(ECID_Plan1 + 2)), 1));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isEnabled());
    page->studyButton()->click();
    EXPECT_TRUE(mode->isEnabled());
    mode->setCurrentIndex(1);
    EXPECT_EQ(page->currentAction(), ECID_Plan1 + 2);
    EXPECT_EQ(manager->invokeConf(ExternalControlID(ECID_Plan1 + 2)).mode, 1);
    EXPECT_EQ(manager->invokeConf(ExternalControlID(ECID_Plan1 + 3)).mode, 0);
}

TEST_F(MidiPage, TheBoxesBindAControlChangeWithItsValueTypeAndRange)
{
    page->studyButton()->click();
    choose(ECID_GlobalVolume);
    // A value action without a key is preset to a control change
    auto *type = child<QComboBox>("comboBoxCtrlM");
    auto *key = child<QComboBox>("comboBoxCtrl");
    EXPECT_EQ(type->currentIndex(), 1);
    ASSERT_EQ(key->count(), 128);
    EXPECT_EQ(key->itemText(7), QStringLiteral("CC7"));
    EXPECT_FALSE(child<QFrame>("frameRange")->isHidden());
    EXPECT_FALSE(child<QFrame>("frameMd")->isHidden());
    EXPECT_TRUE(child<QFrame>("frameLight")->isHidden());
    child<QComboBox>("comboBoxCh")->setCurrentIndex(2);
    key->setCurrentIndex(7);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).chno, (Channel_Midi{1, 2, 7}));
    EXPECT_EQ(keyText(ECID_GlobalVolume), QStringLiteral("2/CC7"));
    child<QComboBox>("comboBoxValueType")->setCurrentIndex(1);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).valType, 1);
    auto *slider = child<ZUILIB::ZDoubleSlider>("slider");
    slider->setMinValue(20);
    slider->setMaxValue(80);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).lValue, 20);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).rValue, 80);
    EXPECT_EQ(child<QLabel>("left")->text(), QStringLiteral("20"));
    EXPECT_EQ(child<QLabel>("right")->text(), QStringLiteral("80"));

    // Switching to notes refills the key list; a key another action holds is refused
    type->setCurrentIndex(0);
    EXPECT_EQ(key->itemText(60), QStringLiteral("C0"));
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).chno, (Channel_Midi{0, 2, 7}));
    choose(ECID_GlobalStop);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZTipDlg::Ok);
    child<QComboBox>("comboBoxCh")->setCurrentIndex(0);
    key->setCurrentIndex(7);
    EXPECT_TRUE(seen.contains(QStringLiteral("键值omni/G-5已被\"实时模式音量\"指令占用！")))
        << qPrintable(seen.join(QStringLiteral(" | ")));
    EXPECT_NE(manager->invokeConf(ECID_GlobalStop).chno.key, 7);
}

TEST_F(MidiPage, ASwitchNoteHasPianoModeAndALightColourPerStatus)
{
    page->studyButton()->click();
    choose(ECID_GlobalMute);
    EXPECT_FALSE(child<ZUILIB::ZToolButton>("lock")->isHidden());
    EXPECT_FALSE(child<ZUILIB::ZToolButton>("inverted")->isHidden());
    EXPECT_FALSE(child<QFrame>("frameLight")->isHidden());
    auto *status = child<QComboBox>("comboBoxStatus");
    ASSERT_EQ(status->count(), 2);
    EXPECT_EQ(status->itemText(0), QStringLiteral("静音"));
    auto *colour = child<ZUILIB::ZToolButton>("btnClr");
    EXPECT_EQ(colour->text(), QStringLiteral("--95"));
    EXPECT_FALSE(colour->icon().isNull());
    status->setCurrentIndex(1);
    EXPECT_EQ(colour->text(), QStringLiteral("--3"));
    child<ZUILIB::ZToolButton>("lock")->click();
    EXPECT_TRUE(manager->invokeConf(ECID_GlobalMute).lock);
    child<ZUILIB::ZToolButton>("inverted")->click();
    EXPECT_TRUE(manager->invokeConf(ECID_GlobalMute).inverted);
    choose(ECID_GlobalStop);
    EXPECT_TRUE(child<ZUILIB::ZToolButton>("lock")->isHidden()) << "a trigger has no piano mode";

    // The colour page: "未静音" gets value 46 of the first table
    choose(ECID_GlobalMute);
    status->setCurrentIndex(1);
    bool shown = false;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&shown, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        auto *colours = frame ? frame->findChild<ZMidiOutColorsWidget *>() : nullptr;
        if (!colours)
            return;
        timer->stop();
        timer->deleteLater();
        shown = frame->windowTitle() == QStringLiteral("颜色选择") && colours->selectionRect() == ZMidiOutColorsWidget::cellRect(3);
        const QPoint centre = ZMidiOutColorsWidget::cellRect(46).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(colours->gridLabel(), &press);
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer->start(20);
    colour->click();
    EXPECT_TRUE(shown) << "opened on the status's colour";
    EXPECT_EQ(manager->invokeConf(ECID_GlobalMute).statusClr.value(11), qMakePair(46, 0));
    EXPECT_EQ(colour->text(), QStringLiteral("--46"));
}

TEST_F(MidiPage, TheColourPageCaptionsTheUsedColoursAndChoosesByClick)
{
    ZMidiOutColorsWidget colours({{1, {3, 0}}, {6, {12, 0}}, {7, {12, 0}}});
    colours.show();
    EXPECT_EQ(colours.usersOfColor(12, 0), QStringLiteral("-播放, 暂停"));
    EXPECT_EQ(colours.usersOfColor(12, 1), QString());
    ASSERT_EQ(colours.tabWidget()->count(), 2);
    EXPECT_EQ(colours.tabWidget()->tabText(0), QStringLiteral("APC40 mkII"));
    EXPECT_EQ(colours.tabWidget()->tabText(1), QStringLiteral("其他"));
    EXPECT_EQ(colours.gridLabel()->pixmap()->size(), QSize(640, 852));
    EXPECT_EQ(colours.width(), 660);
    colours.setValue(45);
    EXPECT_EQ(colours.selectionRect(), ZMidiOutColorsWidget::cellRect(45));
    EXPECT_EQ(colours.tabWidget()->currentIndex(), 0);
    // The selection is painted under the grid: a pixel between swatch and caption
    const QRect cell = ZMidiOutColorsWidget::cellRect(45);
    const QImage shot = colours.gridLabel()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 3, cell.top() + 3)), QColor(QStringLiteral("#255085")));
    const auto press = [&](const QPoint &at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(colours.gridLabel(), &event);
    };
    press({5, 5});
    press(ZMidiOutColorsWidget::cellRect(127).center() + QPoint(60, 0));
    EXPECT_EQ(colours.value(), 45) << "margins and the empty cells choose nothing";
    press(ZMidiOutColorsWidget::cellRect(46).center());
    EXPECT_EQ(colours.value(), 46);
    colours.tabWidget()->setCurrentIndex(1);
    EXPECT_EQ(colours.value(), (qint64(1) << 32) | 46);
    EXPECT_EQ(colours.selectionRect(), ZMidiOutColorsWidget::cellRect(46));
    // Hovering names the users after 500 ms
    colours.tabWidget()->setCurrentIndex(0);
    QMouseEvent move(QEvent::MouseMove, ZMidiOutColorsWidget::cellRect(3).center(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(colours.gridLabel(), &move);
    EXPECT_EQ(colours.toolTipText(), QStringLiteral("3-未使用"));
    EXPECT_EQ(colours.hoverRect(), ZMidiOutColorsWidget::cellRect(3));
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
