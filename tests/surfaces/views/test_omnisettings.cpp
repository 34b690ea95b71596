// The Omni devices that report over serial control devices, their configuration dialog and the
// screen editor's Omni button.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QThread>
#include <memory>

#include "drivers/devices/omnicomcontroller.h"
#include "drivers/devices/omnimanager.h"
#include "screeneditfixture.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "surfaces/devicepanels/zomnicfgdlg.h"

using namespace screenedittest;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

class OmniDevices : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const QString &id : added) {
            while (controller->findOmniDev(id))
                controller->OmniDevRemove(id);
        }
    }
    void report(int devNo, int w, int h, const QString &id, bool on = true)
    {
        if (!added.contains(id)) {
            added << id;
            controller->OmniDevAdd(devNo, w, h, id, on);
        } else {
            controller->OmniDevUpdate(devNo, w, h, id, on);
        }
    }
    QStringList numbers(const QList<QSharedPointer<st_OmniDevInfoStru>> &list)
    {
        QStringList out;
        for (const auto &record : list)
            out << QString::number(record->devNo);
        return out;
    }

    OmniComController *controller = OmniComController::instance();
    QStringList added;
};

} // namespace

TEST_F(OmniDevices, ReportsAddNamedRecordsInDeviceOrder)
{
    QSignalSpy devs(controller, &OmniComController::OmniDevsChanged);
    report(255, 3840, 1080, QStringLiteral("{out}"));
    report(3, 0, 0, QStringLiteral("{three}"));
    report(1, 0, 0, QStringLiteral("{one}"));
    report(2, 0, 0, QStringLiteral("{two}"));

    const QList<QVariant> firstSignal = devs.value(0);
    EXPECT_FALSE(firstSignal.value(0).toBool()) << "the outside device";
    ASSERT_EQ(devs.size(), 4);
    EXPECT_TRUE(devs.at(3).value(0).toBool());

    const auto outside = controller->findOmniDev(QStringLiteral("{out}"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->name, QStringLiteral("Omni_3840*1080"));
    EXPECT_TRUE(outside->comName.isEmpty()) << "no live control device: no port text";
    EXPECT_EQ(controller->findOmniDev(QStringLiteral("{two}"))->name, QStringLiteral("PSOmni_2"));
    EXPECT_FALSE(controller->findOmniDev(QStringLiteral("{none}")));

    EXPECT_EQ(numbers(controller->insideOmniDevs()), QStringList({"1", "2", "3"}));
    EXPECT_EQ(numbers(controller->outsideOmniDevs()), QStringList({"255"}));
}

TEST_F(OmniDevices, UpdatesEmitOnlyForChangesOfTheStoredDevice)
{
    report(2, 1920, 1080, QStringLiteral("{two}"), true);
    QSignalSpy changed(controller, &OmniComController::OmniDevResolutionRatioChanged);

    report(2, 1920, 1080, QStringLiteral("{two}"), true);
    EXPECT_EQ(changed.size(), 0) << "an unchanged report";
    report(2, 1920, 1080, QStringLiteral("{two}"), false);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.at(0).value(0).toBool());
    EXPECT_EQ(changed.at(0).value(1).toString(), QStringLiteral("{two}"));
    EXPECT_FALSE(controller->findOmniDev(QStringLiteral("{two}"))->isOn);

    // Another number renames the record but keeps its number and stays silent.
    report(4, 3840, 1080, QStringLiteral("{two}"), false);
    EXPECT_EQ(changed.size(), 1);
    const auto record = controller->findOmniDev(QStringLiteral("{two}"));
    EXPECT_EQ(record->devNo, 2);
    EXPECT_EQ(record->name, QStringLiteral("PSOmni_4"));
    EXPECT_EQ(record->width, 3840);

    QSignalSpy devs(controller, &OmniComController::OmniDevsChanged);
    controller->OmniDevUpdate(2, 1, 1, QStringLiteral("{nobody}"), true);
    EXPECT_EQ(changed.size() + devs.size(), 1) << "an unknown device changes nothing";
}

TEST_F(OmniDevices, RemovalsEmitForTheirSideAndComeToTheMainThread)
{
    report(255, 1920, 1080, QStringLiteral("{out}"));
    QSignalSpy devs(controller, &OmniComController::OmniDevsChanged);
    controller->OmniDevRemove(QStringLiteral("{nobody}"));
    ASSERT_EQ(devs.size(), 1);
    EXPECT_TRUE(devs.at(0).value(0).toBool()) << "no record: the inside side";

    std::unique_ptr<QThread> worker(
        QThread::create([this] { controller->OmniDevRemove(QStringLiteral("{out}")); }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(controller->findOmniDev(QStringLiteral("{out}"))) << "not yet taken on the main thread";
    ASSERT_TRUE(devs.wait(2000));
    EXPECT_FALSE(devs.last().value(0).toBool());
    EXPECT_FALSE(controller->findOmniDev(QStringLiteral("{out}")));
}

TEST_F(OmniDevices, CommandsAreConsoleFramesAndNeedALiveControlDevice)
{
    const QByteArray on = bytes({0x14, 0xFF, 0xF1, 0x0A, 0x00, 0xAA, 0x00, 0xB8, 0x0D, 0x0A});
    EXPECT_EQ(OmniComController::switchFrame(true), on);
    EXPECT_EQ(OmniComController::switchFrame(false), bytes({0x14, 0xFF, 0xF1, 0x0A, 0x00, 0x00, 0x00, 0x0E, 0x0D, 0x0A}));
    EXPECT_EQ(OmniComController::resolutionFrame(3), bytes({0x14, 0xFF, 0xF3, 0x0A, 0x00, 0x03, 0x00, 0x13, 0x0D, 0x0A}));

    // A record alone is no way to the device: the frames go only through a live control device's
    // console protocol (the serial device tests walk that way)
    report(2, 1920, 1080, QStringLiteral("{two}"));
    EXPECT_FALSE(controller->switchInsideOmniDev(QStringLiteral("{two}"), true));
    EXPECT_FALSE(controller->setOmniDevResolutionRatio(QStringLiteral("{two}"), 3));
    EXPECT_FALSE(controller->switchInsideOmniDev(QStringLiteral("{nobody}"), true));
    EXPECT_FALSE(controller->setOmniDevResolutionRatio(QStringLiteral("{two}"), 4));
}

TEST_F(OmniDevices, DialogListsTheDevicesOfEachTab)
{
    ZOmniCfgDlg dialog;
    const ZOmniCfgDlg::Form &ui = dialog.form();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ZOmniCfgDlg"));
    EXPECT_EQ(dialog.size(), QSize(543, 338));
    ASSERT_EQ(ui.tabbar->count(), 2);
    EXPECT_EQ(ui.tabbar->tabText(0), QStringLiteral("内置Omni"));
    EXPECT_EQ(ui.tabbar->tabText(1), QStringLiteral("外置Omni"));
    EXPECT_EQ(ui.tabbar->currentIndex(), 0);
    EXPECT_EQ(ui.tableWidget->rowCount(), 0) << "no device: only the header";
    EXPECT_EQ(ui.tableWidget->columnCount(), 3);
    EXPECT_EQ(ui.tableWidget->horizontalHeaderItem(2)->text(), QStringLiteral("       开关"));
    EXPECT_TRUE(ui.notify->isHidden());
    ui.tabbar->setCurrentIndex(1);
    EXPECT_FALSE(ui.notify->isHidden());
    EXPECT_EQ(ui.notify->text(), QStringLiteral("此处分辨率需与windows显示设置需保持一致"));
    EXPECT_EQ(ui.tableWidget->rowCount(), 0);
    EXPECT_EQ(ui.tableWidget->horizontalHeaderItem(1)->text(), QStringLiteral("显示口名称"));
    ui.tabbar->setCurrentIndex(0);
    EXPECT_TRUE(ui.notify->isHidden());

    // Devices reported while the dialog is open fill the shown side.
    report(2, 1920, 1080, QStringLiteral("{two}"), false);
    report(255, 0, 0, QStringLiteral("{out}"));
    ASSERT_EQ(ui.tableWidget->rowCount(), 1);
    EXPECT_EQ(ui.tableWidget->item(0, 0)->text().trimmed(), QString()) << "no live control device: no port text";
    EXPECT_EQ(ui.tableWidget->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("{two}"));
    EXPECT_EQ(ui.tableWidget->item(0, 1)->text(), QStringLiteral("       PSOmni_2"));
    QWidget *cell = ui.tableWidget->cellWidget(0, 2);
    ASSERT_NE(cell, nullptr);
    auto *box = cell->findChild<QCheckBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    // Reports of the state move the box.
    report(2, 1920, 1080, QStringLiteral("{two}"), true);
    EXPECT_TRUE(box->isChecked());
    report(2, 1920, 1080, QStringLiteral("{two}"), false);
    EXPECT_FALSE(box->isChecked());

    // The outside device of 0 x 0 shows the size and no list.
    ui.tabbar->setCurrentIndex(1);
    ASSERT_EQ(ui.tableWidget->rowCount(), 1);
    QWidget *outCell = ui.tableWidget->cellWidget(0, 2);
    ASSERT_NE(outCell, nullptr);
    EXPECT_TRUE(outCell->findChild<QComboBox *>()->isHidden());
    ASSERT_NE(outCell->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(outCell->findChild<QLabel *>()->text(), QStringLiteral("0*0"));
}

TEST_F(OmniDevices, OutsideResolutionGoesToTheDeviceAndFollowsReports)
{
    report(255, 3840, 1080, QStringLiteral("{out}"));
    ZOmniCfgDlg dialog;
    const ZOmniCfgDlg::Form &ui = dialog.form();
    EXPECT_EQ(ui.tableWidget->rowCount(), 0) << "the inside tab lists no outside device";
    ui.tabbar->setCurrentIndex(1);
    ASSERT_EQ(ui.tableWidget->rowCount(), 1);
    EXPECT_EQ(ui.tableWidget->item(0, 1)->text(), QStringLiteral("Omni_3840*1080"));
    auto *choice = ui.tableWidget->cellWidget(0, 2)->findChild<QComboBox *>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 4);
    EXPECT_EQ(choice->currentText(), QStringLiteral("3840*1080"));

    // A new size reported while the tab is shown moves the list without a command.
    report(255, 3840, 2160, QStringLiteral("{out}"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("3840*2160"));
    EXPECT_EQ(ui.tableWidget->item(0, 1)->text(), QStringLiteral("Omni_3840*2160"));

    // An inside device's report changes nothing here.
    report(1, 1920, 1080, QStringLiteral("{one}"));
    EXPECT_EQ(ui.tableWidget->rowCount(), 1);
    EXPECT_EQ(ui.tableWidget->item(0, 1)->text(), QStringLiteral("Omni_3840*2160"));
}

TEST_F(OmniDevices, MenuCommandOpensTheFramedDialog)
{
    OmniManager::instance();
    ASSERT_TRUE(ZDynamicMenu::hasCommand(2090));
    QString title;
    bool framed = false;
    toolkittest::onModal([&](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        framed = frame && frame->findChild<ZOmniCfgDlg *>();
        title = frame ? frame->windowTitle() : QString();
        if (frame && frame->button(ZFrameDialog::Close))
            frame->button(ZFrameDialog::Close)->click();
        else
            dialog->reject();
    });
    ZDynamicMenu::execCommand(2090);
    EXPECT_TRUE(framed);
    EXPECT_EQ(title, QStringLiteral("Omni配置"));
}

TEST_F(ScreenEdit, OmniButtonRunsTheOmniDialogThenReadsTheOutputsAgain)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080, 0);
    openEditor();
    editor->selectItemOfLabel(itemNamed(*editor, QStringLiteral("Monitor1"))->label);
    QComboBox *combo = editor->form().comboBox_output;
    ASSERT_EQ(combo->count(), 3);

    QString title;
    QStringList buttons;
    QMargins margins;
    bool body = false;
    toolkittest::onModal([&](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        if (!frame) {
            dialog->reject();
            return;
        }
        title = frame->windowTitle();
        for (QAbstractButton *button : frame->buttonRow()) {
            if (button->isVisibleTo(frame))
                buttons << button->text();
        }
        auto *content = frame->findChild<ZOmniCfgDlg *>();
        body = content != nullptr;
        if (content && content->parentWidget() && content->parentWidget()->layout())
            margins = content->parentWidget()->layout()->contentsMargins();
        // A display comes while the dialog is open; Close reads the list again.
        st_DisplayOutputStru third;
        third.left = 3200;
        third.right = 3200 + 1024;
        third.bottom = 768;
        container.outputs.append(third);
        frame->button(ZFrameDialog::Close)->click();
    });
    editor->form().btnOmniSetting->click();

    EXPECT_EQ(title, QStringLiteral("Omni配置"));
    EXPECT_TRUE(body);
    EXPECT_EQ(buttons, QStringList({ZFrameDialog::standardButtonTable().value(ZFrameDialog::Close).text}));
    EXPECT_EQ(margins, QMargins(19, 19, 19, 10));
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("3,1024*768"));
    EXPECT_EQ(combo->currentIndex(), 1) << "the binding stays on port 0";
}
