// Operations on all outputs and the two settings dialogs the menus open: NDI send and push stream.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "feedsfixture.h"
#include "testcommandlog.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/dialogs/settings/zglobaldisplayparamwidget.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/views/zmonitorndisettingpanel.h"
#include "base/core/zpointrect.h"
#include "model/stage/st_pushstreamstru.h"
#include "surfaces/dialogs/settings/zpushstreamdlg.h"
#include "model/stage/zpushstreammanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"

namespace feedstest {

namespace {

// The visible frame dialog, once the menu command has opened it.
ZFrameDialog *shownDialog()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *dialog = qobject_cast<ZFrameDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class OutputSettings : public FeedsTest
{
protected:
    // Runs the menu command; while its dialog shows, the step runs and then presses the button.
    void withDialog(int menuId, const std::function<void(ZFrameDialog *)> &step, ZFrameDialog::StandardButton press)
    {
        bool ran = false;
        QMetaObject::Connection connection = QObject::connect(
            ZMonitorManager::instance(), &ZMonitorManager::settingsDialogWanted, [&](int id) {
                EXPECT_EQ(id, menuId);
                QTimer::singleShot(0, [&] {
                    ZFrameDialog *dialog = shownDialog();
                    ASSERT_NE(dialog, nullptr);
                    step(dialog);
                    ran = true;
                    dialog->button(press)->click();
                });
            });
        ZDynamicMenu::execCommand(menuId);
        QObject::disconnect(connection);
        EXPECT_TRUE(ran);
        EXPECT_EQ(shownDialog(), nullptr);
    }
};

TEST_F(OutputSettings, NdiPanelListsEveryMonitorWithItsChoices)
{
    ZMonitorItem *plain = addMonitor(QStringLiteral("Monitor1"));
    ZMonitorItem *odd = addMonitor(QStringLiteral("Monitor2"));
    odd->getInfo().ndi_w = 1000;
    odd->getInfo().ndi_h = 500;
    odd->getInfo().ndi_fps = 30;
    odd->getInfo().ndi_on = true;
    ZMonitorNDISettingPanel panel;
    EXPECT_EQ(ZMonitorNDISettingPanel::resolutions().size(), 17);
    EXPECT_EQ(ZMonitorNDISettingPanel::resolutions().first(), QStringLiteral("1920*1080"));
    EXPECT_EQ(ZMonitorNDISettingPanel::resolutions().last(), QStringLiteral("800*600"));
    EXPECT_EQ(ZMonitorNDISettingPanel::frameRates(), (QStringList{"1", "5", "10", "15", "20", "25", "30"}));
    QTableWidget *table = panel.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 5);

    const struct
    {
        int row;
        const char *name;
        const char *size;
        const char *rate;
        bool on;
    } rows[] = {{0, "Monitor1", "1280*720", "25", false}, {1, "Monitor2", "1920*1080", "30", true}};
    for (const auto &row : rows) {
        EXPECT_EQ(qobject_cast<QLabel *>(table->cellWidget(row.row, 1))->text(), QString(row.name));
        EXPECT_EQ(qobject_cast<QComboBox *>(table->cellWidget(row.row, 2))->currentText(), QString(row.size));
        EXPECT_EQ(qobject_cast<QComboBox *>(table->cellWidget(row.row, 3))->currentText(), QString(row.rate));
        EXPECT_EQ(table->cellWidget(row.row, 4)->findChild<QPushButton *>()->isChecked(), row.on);
    }
    // Filling changed nothing: a size not offered stays as stored
    EXPECT_EQ(panel.settings().value(odd).ndi_w, 1000);
    EXPECT_EQ(panel.settings().value(odd).ndi_h, 500);
    EXPECT_TRUE(panel.settings().value(plain) == plain->getInfo().ndiConfig());

    // Picking entries stores them; toggling twice leaves the switch as it was
    qobject_cast<QComboBox *>(table->cellWidget(0, 2))->setCurrentText(QStringLiteral("800*600"));
    qobject_cast<QComboBox *>(table->cellWidget(0, 3))->setCurrentText(QStringLiteral("5"));
    auto *send = table->cellWidget(0, 4)->findChild<QPushButton *>();
    send->toggle();
    send->toggle();
    const st_MonitorNDIConfig chosen = panel.settings().value(plain);
    EXPECT_EQ(chosen.ndi_w, 800);
    EXPECT_EQ(chosen.ndi_h, 600);
    EXPECT_EQ(chosen.ndi_fps, 5);
    EXPECT_FALSE(chosen.ndi_on);
}

// The send switch shows its picture at 32 x 16 in the middle of its cell, also under the program's
// style, whose buttons have a wide padding
TEST_F(OutputSettings, TheNdiSendSwitchIsDrawnAtItsSize)
{
    addMonitor(QStringLiteral("Monitor1"));
    const QString style = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #3c424b; padding: 4px 12px; }"));
    {
        ZMonitorNDISettingPanel panel;
        panel.resize(520, 300);
        panel.show();
        QCoreApplication::processEvents();
        QWidget *cell = panel.table()->cellWidget(0, 4);
        ASSERT_TRUE(cell);
        auto *send = cell->findChild<QPushButton *>();
        ASSERT_TRUE(send);
        EXPECT_EQ(send->size(), QSize(32, 16));
        EXPECT_LE(std::abs(send->geometry().center().x() - cell->rect().center().x()), 1) << "in the middle";
        // The picture covers most of the button: the pixels it draws span more than 24 columns
        const QImage shot = send->grab().toImage();
        int left = shot.width(), right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAlpha(shot.pixel(x, y)) > 0 && qGray(shot.pixel(x, y)) > 40) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        EXPECT_GT(right - left, 24) << "the switch spans " << (right - left + 1) << " columns";
    }
    qApp->setStyleSheet(style);
}

TEST_F(OutputSettings, NdiPanelWithoutMonitorSetIsEmpty)
{
    ZMonitorManager::instance()->setMonitorSet(nullptr);
    ZMonitorNDISettingPanel panel;
    EXPECT_EQ(panel.table()->rowCount(), 0);
    EXPECT_TRUE(panel.settings().isEmpty());
}

TEST_F(OutputSettings, NdiMenuAppliesOnOkOnly)
{
    ZMonitorItem *monitor = addMonitor(QStringLiteral("Monitor1"));
    const auto choose = [](ZFrameDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("NDI发送"));
        auto *panel = dialog->findChild<ZMonitorNDISettingPanel *>();
        ASSERT_NE(panel, nullptr);
        qobject_cast<QComboBox *>(panel->table()->cellWidget(0, 2))->setCurrentText(QStringLiteral("1024*768"));
        panel->table()->cellWidget(0, 4)->findChild<QPushButton *>()->setChecked(true);
    };
    withDialog(2089, choose, ZFrameDialog::Cancel);
    EXPECT_EQ(monitor->getInfo().ndi_w, 1280);
    EXPECT_FALSE(monitor->getInfo().ndi_on);

    withDialog(2089, choose, ZFrameDialog::Ok);
    EXPECT_EQ(monitor->getInfo().ndi_w, 1024);
    EXPECT_EQ(monitor->getInfo().ndi_h, 768);
    EXPECT_TRUE(monitor->getInfo().ndi_on);
    // The sender was asked of the engine
    EXPECT_TRUE(log.calls.join('\n').contains(QStringLiteral("CreateNdiOutput")));
}

TEST_F(OutputSettings, PushStreamMenuEditsTheSetting)
{
    ZMonitorItem *monitor = addMonitor(QStringLiteral("Monitor1"));
    ZPushStreamManager *streams = ZMonitorManager::instance()->pushStreamManager();
    st_PushStreamStru stored;
    stored.address = QStringLiteral("rtmp://127.0.0.1:1935/live/secretkey");
    stored.monitor = monitor->guid();
    streams->applySetting(stored);

    const auto edit = [](ZFrameDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("直播推流-rtmp"));
        auto *body = dialog->findChild<ZPushStreamDlg *>();
        ASSERT_NE(body, nullptr);
        // The key is not shown until the operator edits the address
        EXPECT_EQ(body->addressEdit()->text(), QStringLiteral("rtmp://127.0.0.1:1935/live/***"));
        EXPECT_EQ(body->monitorBox()->currentText(), QStringLiteral("Monitor1"));
        EXPECT_EQ(body->rateBox()->currentText(), QStringLiteral("1MB"));
        body->rateBox()->setCurrentText(QStringLiteral("6MB"));
        body->fpsBox()->setCurrentText(QStringLiteral("30"));
        body->resolutionBox()->setCurrentText(QStringLiteral("640*360"));
    };
    withDialog(2094, edit, ZFrameDialog::Cancel);
    EXPECT_EQ(streams->setting().videoRate, 1024);

    withDialog(2094, edit, ZFrameDialog::Ok);
    const st_PushStreamStru now = streams->setting();
    EXPECT_EQ(now.videoRate, 6144);
    EXPECT_EQ(now.fps, 30);
    EXPECT_EQ(now.resolution, QStringLiteral("640*360"));
    // The masked display never replaces the stored address
    EXPECT_EQ(now.address, stored.address);
    EXPECT_EQ(now.monitor, monitor->guid());
    EXPECT_FALSE(now.enable);
}

TEST_F(OutputSettings, PushStreamTakesOnlyStreamAddresses)
{
    for (const char *good : {"", "rtmp://127.0.0.1/live/key", "RTMPS://host/app", "  rtmp://host/app"})
        EXPECT_TRUE(st_PushStreamStru::acceptableAddress(QString::fromLatin1(good))) << good;
    for (const char *bad : {"file:///tmp/x", "/tmp/x", "http://host/live", "rtmpx://host", "srt://host:9000"})
        EXPECT_FALSE(st_PushStreamStru::acceptableAddress(QString::fromLatin1(bad))) << bad;

    ZMonitorItem *monitor = addMonitor(QStringLiteral("Monitor1"));
    ZPushStreamManager *streams = ZMonitorManager::instance()->pushStreamManager();
    st_PushStreamStru stored;
    stored.address = QStringLiteral("rtmp://127.0.0.1:1935/live/one");
    stored.monitor = monitor->guid();
    streams->applySetting(stored);
    // A file URL never reaches the manager's record, even from a caller that skips the dialog
    st_PushStreamStru file = stored;
    file.address = QStringLiteral("file:///tmp/x");
    file.fps = 30;
    streams->applySetting(file);
    EXPECT_EQ(streams->setting().address, stored.address);
    EXPECT_NE(streams->setting().fps, 30);

    // The dialog warns and stays open on Ok; Cancel then leaves the setting as it was
    QStringList warned;
    bool stayed = false;
    withDialog(
        2094,
        [&](ZFrameDialog *dialog) {
            auto *body = dialog->findChild<ZPushStreamDlg *>();
            ASSERT_NE(body, nullptr);
            body->addressEdit()->setFocus();
            QFocusEvent focus(QEvent::FocusIn);
            QApplication::sendEvent(body->addressEdit(), &focus);
            body->addressEdit()->setText(QStringLiteral("file:///tmp/x"));
            auto *answer = new QTimer;
            answer->setInterval(5);
            QObject::connect(answer, &QTimer::timeout, [answer, &warned] {
                QWidget *modal = QApplication::activeModalWidget();
                auto *box = modal ? modal->findChild<ZTipDlg *>() : nullptr;
                if (!box)
                    box = qobject_cast<ZTipDlg *>(modal);
                if (!box || !box->isVisible())
                    return;
                answer->stop();
                answer->deleteLater();
                warned << box->text();
                box->button(ZFrameDialog::Ok)->click();
            });
            answer->start();
            dialog->button(ZFrameDialog::Ok)->click();
            stayed = dialog->isVisible();
        },
        ZFrameDialog::Cancel);
    EXPECT_EQ(warned, QStringList{QStringLiteral("推流地址必须以rtmp://或rtmps://开头")});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(streams->setting().address, stored.address);
}

TEST_F(OutputSettings, PushStreamDialogRecordRoundTrip)
{
    addMonitor(QStringLiteral("Same"));
    ZMonitorItem *later = addMonitor(QStringLiteral("Same"));
    ZPushStreamDlg body;
    st_PushStreamStru record;
    record.fps = 24;
    record.videoRate = 1024;
    record.address = QStringLiteral("  rtmp://host/app/key");
    body.setParam(&record);
    EXPECT_EQ(body.monitorBox()->count(), 3);
    EXPECT_EQ(body.fpsBox()->currentText(), QStringLiteral("15"));
    body.addressEdit()->setFocus();
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(body.addressEdit(), &focus);
    body.monitorBox()->setCurrentIndex(1);
    st_PushStreamStru back;
    body.getParam(&back);
    EXPECT_EQ(back.fps, 15);
    EXPECT_EQ(back.address, record.address);
    // Two monitors of one name: the later one is stored
    EXPECT_EQ(back.monitor, later->guid());
}

TEST_F(OutputSettings, OpeningAndClosingAllMonitorsRunsModifyPerChange)
{
    stagetest::CommandLog commands{704};
    ZMonitorItem *first = addMonitor(QStringLiteral("Monitor1"));
    ZMonitorItem *second = addMonitor(QStringLiteral("Monitor2"));
    ZMonitorItem *third = addMonitor(QStringLiteral("Monitor3"));
    third->getInfo().bClosed = true;
    ZMonitorManager::instance()->setMonitorsOpened(false);
    ASSERT_EQ(stagetest::CommandLog::ran().size(), 2);
    EXPECT_EQ(stagetest::CommandLog::ran().at(0).guid, first->guid());
    EXPECT_EQ(stagetest::CommandLog::ran().at(1).guid, second->guid());

    stagetest::CommandLog::ran().clear();
    for (ZMonitorItem *monitor : {first, second, third})
        monitor->getInfo().bClosed = true;
    ZMonitorManager::instance()->setMonitorsOpened(true);
    EXPECT_EQ(stagetest::CommandLog::ran().size(), 3);

    stagetest::CommandLog::ran().clear();
    ZMonitorManager::instance()->setMonitorSet(nullptr);
    ZMonitorManager::instance()->setMonitorsOpened(false);
    EXPECT_TRUE(stagetest::CommandLog::ran().isEmpty());
}

TEST_F(OutputSettings, BrightnessAndContrastReachOutputScreenRectsOnly)
{
    ZMonitorItem *screen = addScreen(QStringLiteral("屏幕1"), 0, 0, 100, 100);
    const auto rectOf = [screen](int kind) {
        st_RenderRectInfo info;
        info.owner = screen;
        info.mode = kind;
        info.dstRect = pointRectFromRect(QRectF(0, 0, 100, 100));
        return ZRenderRectManager::instance()->addRenderRect(info);
    };
    ZRenderRectBase *output = rectOf(4);
    ZRenderRectBase *echo = rectOf(3);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(echo, nullptr);
    ZMonitorManager::instance()->setOutputBrightness(50);
    ZMonitorManager::instance()->setOutputContrast(25);
    VIDEO_PROPERTY shown{};
    output->renderItem()->GetVideoProperty(&shown);
    EXPECT_FLOAT_EQ(shown.brightness, 0.5f);
    EXPECT_FLOAT_EQ(shown.contrast, 0.25f);
    VIDEO_PROPERTY other{};
    echo->renderItem()->GetVideoProperty(&other);
    EXPECT_FLOAT_EQ(other.brightness, 0.0f);
    EXPECT_FLOAT_EQ(other.contrast, 0.0f);
    // Both ran in engine batches
    EXPECT_EQ(log.calls.filter(QStringLiteral("BeginUpdate")).size(), 2);

    // The tool bar's panel moves them: its sliders set the setting, the outputs and the value shown
    ZGlobalDisplayParamWidget panel;
    panel.brightnessSlider()->setValue(-30);
    panel.contrastSlider()->setValue(70);
    output->renderItem()->GetVideoProperty(&shown);
    EXPECT_FLOAT_EQ(shown.brightness, -0.3f);
    EXPECT_FLOAT_EQ(shown.contrast, 0.7f);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("RT_OutputBrightness")), -30);
    EXPECT_EQ(panel.contrastSpinBox()->value(), 70);
    panel.brightnessSlider()->setValue(0);
    panel.contrastSlider()->setValue(0);
    ZRenderRectManager::instance()->removeRenderRectByOwner(screen);
}

TEST_F(OutputSettings, TheToolBarsSlidersActOnTheOutputs)
{
    ZMonitorItem *screen = addScreen(QStringLiteral("屏幕1"), 0, 0, 100, 100);
    st_RenderRectInfo info;
    info.owner = screen;
    info.mode = 4;
    info.dstRect = pointRectFromRect(QRectF(0, 0, 100, 100));
    ZRenderRectBase *output = ZRenderRectManager::instance()->addRenderRect(info);
    ASSERT_NE(output, nullptr);
    ZGlobalDisplayParamWidget panel;
    panel.brightnessSlider()->setValue(40);
    panel.contrastSlider()->setValue(-30);
    VIDEO_PROPERTY shown{};
    output->renderItem()->GetVideoProperty(&shown);
    EXPECT_FLOAT_EQ(shown.brightness, 0.4f);
    EXPECT_FLOAT_EQ(shown.contrast, -0.3f);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("RT_OutputBrightness")), 40);
    panel.brightnessSlider()->setValue(0);
    panel.contrastSlider()->setValue(0);
    output->renderItem()->GetVideoProperty(&shown);
    EXPECT_FLOAT_EQ(shown.brightness, 0.0f);
    ZRenderRectManager::instance()->removeRenderRectByOwner(screen);
}

TEST_F(OutputSettings, TheBrightnessPanelAppliesNothingOnOpeningAndItsRowsFollowEachOther)
{
    ZMonitorItem *screen = addScreen(QStringLiteral("屏幕1"), 0, 0, 100, 100);
    st_RenderRectInfo info;
    info.owner = screen;
    info.mode = 4;
    info.dstRect = pointRectFromRect(QRectF(0, 0, 100, 100));
    ZRenderRectBase *output = ZRenderRectManager::instance()->addRenderRect(info);
    ASSERT_NE(output, nullptr);
    ZConfiger *config = ZConfiger::instance();
    // Stored values that the outputs do not show: opening the panel must not apply them
    config->setConfigValue(QStringLiteral("RT_OutputBrightness"), 25);
    config->setConfigValue(QStringLiteral("RT_OutputContrast"), 0);
    VIDEO_PROPERTY shown{};
    {
        ZGlobalDisplayParamWidget panel;
        EXPECT_EQ(panel.brightnessSlider()->value(), 25);
        EXPECT_EQ(panel.brightnessSpinBox()->value(), 25);
        output->renderItem()->GetVideoProperty(&shown);
        EXPECT_FLOAT_EQ(shown.brightness, 0.0f) << "opening applies nothing";

        // The spin box is limited to 100 and the slider follows; the outputs and the key get it
        panel.brightnessSpinBox()->setValue(150);
        EXPECT_EQ(panel.brightnessSpinBox()->value(), 100);
        EXPECT_EQ(panel.brightnessSlider()->value(), 100);
        output->renderItem()->GetVideoProperty(&shown);
        EXPECT_FLOAT_EQ(shown.brightness, 1.0f);
        EXPECT_EQ(config->getConfigInt(QStringLiteral("RT_OutputBrightness")), 100);

        // Restore: the row goes to 0 everywhere
        panel.brightnessRestore()->click();
        EXPECT_EQ(panel.brightnessSpinBox()->value(), 0);
        output->renderItem()->GetVideoProperty(&shown);
        EXPECT_FLOAT_EQ(shown.brightness, 0.0f);
        EXPECT_EQ(config->getConfigInt(QStringLiteral("RT_OutputBrightness")), 0);

        // Restore on a row already at 0 applies and stores nothing
        config->setConfigValue(QStringLiteral("RT_OutputContrast"), 55);
        panel.contrastRestore()->click();
        EXPECT_EQ(config->getConfigInt(QStringLiteral("RT_OutputContrast")), 55);
    }
    config->setConfigValue(QStringLiteral("RT_OutputContrast"), 0);
    ZRenderRectManager::instance()->removeRenderRectByOwner(screen);
}

TEST_F(OutputSettings, PushStreamsTravelInTheMonitorLayout)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    st_PushStreamStru record;
    record.address = QStringLiteral("rtmp://host/app/key");
    record.fps = 30;
    manager->pushStreamManager()->applySetting(record);
    ZDataPack layout;
    layout.setName(QStringLiteral("MonitorLayout"));
    layout.appendChild(manager->packLayout());
    layout.appendChild(manager->packPushStreams());
    EXPECT_EQ(layout.child(1).name(), QStringLiteral("PushStreams"));

    manager->pushStreamManager()->applySetting(st_PushStreamStru());
    manager->loadPushStreams(layout);
    EXPECT_EQ(manager->pushStreamManager()->setting().address, record.address);
    EXPECT_EQ(manager->pushStreamManager()->setting().fps, 30);
}

} // namespace feedstest
