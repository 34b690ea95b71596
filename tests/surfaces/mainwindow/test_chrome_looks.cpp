// What the small screens of the main window show, judged by their pixels and sizes: the status
// bar's host name and boxes, the settings dialogs' check boxes and switch, the brightness box and
// the settings page list.

#include <gtest/gtest.h>

#include <QSpinBox>

#include <QLineEdit>

#include <QGroupBox>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QSysInfo>

#include "chromefixtures.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/dialogs/settings/zglobaldisplayparamwidget.h"
#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "surfaces/views/zhostcustomstatuswidget.h"
#include "surfaces/dialogs/settings/zpushstreamdlg.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

namespace chrometest {

namespace {

bool bright(QRgb c)
{
    return qAlpha(c) > 0 && qGray(c) > 140;
}

// The bright pixels' bounding box within the columns [0, columns) of the picture.
QRect brightBox(const QImage &shot, int columns)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < qMin(columns, shot.width()); ++x) {
            if (bright(shot.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// How many pixels of the line from a to b (one row or one column) are bright.
int brightAlong(const QImage &shot, QPoint a, QPoint b)
{
    int count = 0;
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    for (QPoint p = a;; p += step) {
        count += bright(shot.pixel(p)) ? 1 : 0;
        if (p == b)
            break;
    }
    return count;
}

// Settles a shown widget and grabs it.
QImage shownPicture(QWidget *widget)
{
    widget->show();
    zvtest::waitUntil([widget] { return widget->isVisible(); }, 2000);
    QApplication::processEvents();
    return widget->grab().toImage();
}

} // namespace

class LooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        savedName = config->configVariant(QStringLiteral("EquipmentName"));
        config->setConfigValue(QStringLiteral("EquipmentName"), QString());
    }
    void TearDown() override { config->setConfigValue(QStringLiteral("EquipmentName"), savedName); }

    ZConfiger *config = nullptr;
    QVariant savedName;
};

TEST_F(LooksTest, WithoutAnEquipmentNameTheStatusBarNamesTheMachine)
{
    const QString machine = QSysInfo::machineHostName();
    ASSERT_FALSE(machine.isEmpty());
    {
        // No network: the first text the bar shows
        ZHostCustomStatusWidget item;
        EXPECT_TRUE(item.ui().label_masterInfo->text().startsWith(QStringLiteral("本机名称:") + machine + QStringLiteral(" (")))
            << qPrintable(item.ui().label_masterInfo->text());
    }
    // On the network, this host's own node without a name
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    client.local.address = QHostAddress(QStringLiteral("10.0.0.1"));
    ZHostCustomStatusWidget item;
    EXPECT_EQ(item.ui().label_masterInfo->text(), QStringLiteral("本机:%1 (10.0.0.1)").arg(machine));
    // A name of its own still wins
    client.local.name = QStringLiteral("左台");
    item.refreshRoleView();
    EXPECT_EQ(item.ui().label_masterInfo->text(), QStringLiteral("本机:左台 (10.0.0.1)"));
    EXPECT_EQ(ZSDNetwork::shownName(QString()), machine);
    EXPECT_EQ(ZSDNetwork::shownName(QStringLiteral("左台")), QStringLiteral("左台"));
}

TEST_F(LooksTest, TheStatusBarDrawsNoEmptyBoxes)
{
    ZHostCustomStatusWidget item;
    item.resize(838, 28);
    const QImage shot = shownPicture(&item);
    const auto &ui = item.ui();
    // The cloud frame's label never shows, the settings button is hidden, the backup frame has
    // neither text nor picture: nothing of a box is drawn where they stand
    for (QFrame *empty : {ui.frame_cloud, ui.frame_setting, ui.frame_backup}) {
        ASSERT_FALSE(ZHostCustomStatusWidget::showsSomething(empty)) << qPrintable(empty->objectName());
        if (empty->isHidden())
            continue;
        const QRect at = empty->geometry().intersected(shot.rect());
        const QRgb ground = shot.pixel(at.center());
        int differing = 0;
        for (int y = at.top(); y <= at.bottom(); ++y) {
            for (int x = at.left(); x <= at.right(); ++x)
                differing += shot.pixel(x, y) != ground ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << qPrintable(empty->objectName()) << " draws a box of " << differing << " pixels";
    }
    // The frame of the slave management button keeps its box
    EXPECT_TRUE(ZHostCustomStatusWidget::showsSomething(ui.frame_host));
}

TEST_F(LooksTest, TheSelectAllBoxOfTheSlaveManagementShowsAWholeSquare)
{
    ZDeviceSelectionWidget widget(8, false);
    auto *box = widget.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    ASSERT_TRUE(box);
    shownPicture(&widget);
    EXPECT_GE(box->height(), 14) << "the row squeezes the box";
    const QImage shot = box->grab().toImage();
    // The square left of the text: a light outline on all four sides
    const QRect square = brightBox(shot, 18);
    ASSERT_FALSE(square.isNull()) << "no light indicator left of the text";
    EXPECT_GE(square.width(), 10);
    EXPECT_GE(square.height(), 10);
    const int side = qMin(square.width(), square.height());
    EXPECT_GE(brightAlong(shot, square.topLeft(), square.topRight()), side * 2 / 3) << "top edge";
    EXPECT_GE(brightAlong(shot, square.bottomLeft(), square.bottomRight()), side * 2 / 3) << "bottom edge";
    EXPECT_GE(brightAlong(shot, square.topLeft(), square.bottomLeft()), side * 2 / 3) << "left edge";
    EXPECT_GE(brightAlong(shot, square.topRight(), square.bottomRight()), side * 2 / 3) << "right edge";
    // Checked, the square fills with the accent colour (an empty table unchecks it again at once)
    const QSignalBlocker quiet(box);
    box->setChecked(true);
    const QImage checked = box->grab().toImage();
    const QRgb inside = checked.pixel(square.center() + QPoint(-2, -2));
    EXPECT_GT(qBlue(inside), qRed(inside) + 60) << std::hex << inside;
}

TEST_F(LooksTest, ThePushSwitchIsDrawnAsASwitch)
{
    ZPushStreamDlg body;
    auto *switchBox = body.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    ASSERT_TRUE(switchBox);
    shownPicture(&body);
    // The indicator is the 32 x 16 switch, not a small square box
    QStyleOptionButton option;
    option.initFrom(switchBox);
    const QRect indicator = switchBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, switchBox);
    EXPECT_EQ(indicator.size(), QSize(32, 16));
    EXPECT_GE(switchBox->height(), 16);
    // Off and on look different, and each draws a picture of some size
    const QImage off = switchBox->grab().toImage();
    switchBox->setChecked(true);
    const QImage on = switchBox->grab().toImage();
    EXPECT_NE(off, on);
    for (const QImage &shot : {off, on}) {
        const QRgb ground = shot.pixel(shot.width() - 1, 0);
        int drawn = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < qMin(32, shot.width()); ++x)
                drawn += shot.pixel(x, y) != ground ? 1 : 0;
        }
        EXPECT_GE(drawn, 32 * 16 / 4);
    }
}

TEST_F(LooksTest, TheBrightnessBoxIsTheSizeOfItsTwoRows)
{
    auto *panel = new ZGlobalDisplayParamWidget;
    ZFrameDialog dialog(QStringLiteral("全局输出亮度/对比度"), panel, nullptr, ZFrameDialog::NoButton, ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    // Two rows of a label, a 150-pixel slider, a number and a restore button, and the frame
    EXPECT_LE(dialog.width(), 450);
    EXPECT_LE(dialog.height(), 220);
    EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
    EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
    EXPECT_GE(dialog.width(), panel->width() + 40);
}

TEST_F(LooksTest, TheSettingsPageListHasNoEmptyScrollBar)
{
    ZGlobalSettingNewDlg dialog;
    shownPicture(&dialog);
    auto *list = dialog.findChild<QListWidget *>();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->count(), 10);
    // The last row lies whole in the list
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(9))));
}

// "程序设置" in the system settings: every field of "组网" is as tall as its text needs, as the
// fields of "基础" are, and the box stays whole on the page
TEST_F(LooksTest, TheNetworkFieldsAreTallEnoughForTheirText)
{
    ZGlobalSettingNewDlg dialog;
    dialog.setCurPage(6);
    shownPicture(&dialog);
    auto *box = dialog.findChild<QGroupBox *>(QStringLiteral("groupBox_network"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible());
    const QList<QWidget *> fields = {box->findChild<QLineEdit *>(QStringLiteral("lineEdit_groupKey")),
                                     box->findChild<QLineEdit *>(QStringLiteral("lineEdit_networkAddress")),
                                     box->findChild<QSpinBox *>(QStringLiteral("spinBox_networkPort")),
                                     box->findChild<QLineEdit *>(QStringLiteral("lineEdit_peerPorts")),
                                     box->findChild<QLineEdit *>(QStringLiteral("lineEdit_programName"))};
    for (QWidget *field : fields) {
        ASSERT_TRUE(field);
        EXPECT_GE(field->height(), field->fontMetrics().height() + 6) << field->objectName().toStdString();
        EXPECT_GE(field->height(), field->minimumSizeHint().height()) << field->objectName().toStdString();
    }
    QWidget *page = box->parentWidget();
    EXPECT_LE(box->geometry().bottom(), page->rect().bottom()) << "the box ends inside its page";
}

} // namespace chrometest
