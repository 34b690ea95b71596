// The serial port list and the splicer's user modes against a pseudo-terminal that answers as a
// splicer: the splicer row offers its modes, and the mode chosen goes out as the splicer's frame.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "ptypair.h"
#include "drivers/devices/zcomdevmanager.h"
#include "surfaces/dialogs/settings/zcomlistdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "surfaces/dialogs/settings/zlinkagedevicewidget.h"
#include "drivers/devices/zserialcontroldev.h"
#include "base/core/zservicehooks.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "zvtestenv.h"

namespace devicedialogstest {

bool readUntil(PtyPair &pty, QByteArray *seen, const QByteArray &pattern)
{
    return zvtest::waitUntil(
        [&] {
            *seen += pty.readAvailable();
            return seen->contains(pattern);
        },
        8000);
}

class SplicerModes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = ZComDevManager::instance();
        ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), QString());
        ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind, const QString &title, const QString &text) {
            tips << title + QStringLiteral(": ") + text;
            return int(ZServiceHooks::Ok);
        };
    }
    void TearDown() override
    {
        ZServiceHooks::reset();
        manager->closeAll();
        ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
    }

    ZComDevManager *manager = nullptr;
    // The tips shown, "title: text"
    QStringList tips;
};

TEST_F(SplicerModes, TheStoredModeIsPresetAndOnlyAChosenModeIsSent)
{
    const std::pair<int, int> stored[] = {{0, -1}, {-3, -1}, {33, -1}, {1, 0}, {32, 31}};
    for (const auto &[mode, index] : stored) {
        ZFileIniManager::setValue(QStringLiteral("usermode"), mode);
        ZLinkageDeviceWidget page;
        EXPECT_EQ(page.modeBox()->currentIndex(), index) << mode;
        EXPECT_EQ(page.modeBox()->count(), 32);
        EXPECT_EQ(page.size(), QSize(369, 51));
    }
    {
        // No stored mode: the box prompts for one, and the button says so and sends nothing
        ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
        ZLinkageDeviceWidget empty;
        ASSERT_EQ(empty.modeBox()->currentIndex(), -1);
        EXPECT_EQ(empty.modeBox()->placeholderText(), ZLinkageDeviceWidget::noModeText());
        QComboBox bare;
        bare.setFixedSize(empty.modeBox()->size());
        bare.addItem(QStringLiteral("x"));
        bare.setCurrentIndex(-1);
        EXPECT_NE(empty.modeBox()->grab().toImage(), bare.grab().toImage()) << "the prompt is drawn";
        empty.setButton()->click();
        EXPECT_EQ(tips, QStringList{QStringLiteral("设备联动: 请选择用户模式")});
        tips.clear();
    }
    ZFileIniManager::setValue(QStringLiteral("usermode"), 32);
    ZLinkageDeviceWidget page;
    EXPECT_EQ(page.modeBox()->currentText(), QStringLiteral("用户设置 32"));
    EXPECT_EQ(page.modeBox()->itemText(0), QStringLiteral("用户设置 1"));
    EXPECT_EQ(page.setButton()->text(), QStringLiteral("设置模式"));
    // No splicer: the button says so, and the page writes no mode itself
    page.setButton()->click();
    EXPECT_EQ(tips, QStringList{QStringLiteral("设备联动: 没有连接拼接器，未设置模式")});
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("usermode")).toInt(), 32);
}

TEST_F(SplicerModes, TheSplicerRowOpensTheModesAndTheModeGoesToTheSplicer)
{
    PtyPair splicerPort;
    ASSERT_TRUE(splicerPort.isValid());
    ZUSBDeviceManger::instance()->portRemoved(splicerPort.slavePath());
    ZUSBDeviceManger::instance()->portArrived(splicerPort.slavePath());
    ZSerialControlDev *device = manager->serialDevice(splicerPort.slavePath());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(splicerPort.write(ZSpliceProtocol::statusFrame())) << "answers as a splicer";
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZSpliceProtocol *>(device->protocol()) != nullptr; }, 8000));

    ZComListDlg list;
    // The row of this port, with the splicer's mode button in its cell (rows of other ports that a
    // busy machine has not yet seen go do not count)
    auto splicerRow = [&] {
        for (int row = 0; row < list.table()->rowCount(); ++row) {
            const QTableWidgetItem *port = list.table()->item(row, 0);
            const QWidget *cell = list.table()->cellWidget(row, 1);
            if (port && port->text().endsWith(splicerPort.slavePath()) && cell
                && cell->findChild<QPushButton *>(QStringLiteral("btnSplicerMode")))
                return row;
        }
        return -1;
    };
    auto rows = [&] {
        QStringList seen;
        for (int row = 0; row < list.table()->rowCount(); ++row) {
            const QTableWidgetItem *port = list.table()->item(row, 0);
            seen << (port ? port->text().trimmed() : QStringLiteral("?"));
        }
        return QStringLiteral("rows: %1; device type %2, auto %3")
            .arg(seen.join(QLatin1String(", ")))
            .arg(device->deviceType())
            .arg(device->isAutoType())
            .toStdString();
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return splicerRow() >= 0; }, 8000)) << rows();

    ZLinkageDeviceWidget page;
    EXPECT_EQ(page.modeBox()->currentIndex(), -1);
    splicerPort.readAvailable();
    page.modeBox()->setCurrentIndex(4);
    page.setButton()->click();
    QByteArray heard;
    // E9 01 11 m 00 s 0D 0A, s the low byte of the sum of the first five
    const quint8 sum = quint8(0xE9 + 0x01 + 0x11 + 5 + 0x00);
    QByteArray frame = QByteArray::fromHex("e901110500");
    frame.append(char(sum)).append("\r\n");
    ASSERT_TRUE(readUntil(splicerPort, &heard, frame)) << heard.toHex(' ').constData();
    // Confirmed by the splicer, the mode is kept and nothing is said
    ASSERT_TRUE(splicerPort.write(frame));
    EXPECT_TRUE(zvtest::waitUntil([] { return ZFileIniManager::getValue(QStringLiteral("usermode")).toInt() == 5; }, 8000));
    QSignalSpy confirmed(manager, &ZComDevManager::splicerModeConfirmed);
    ASSERT_TRUE(splicerPort.write(frame));
    ASSERT_TRUE(confirmed.wait(8000));
    EXPECT_TRUE(tips.isEmpty()) << tips.join(QLatin1Char('|')).toStdString();

    // A splicer that does not report the next mode: the page says so once the wait is over
    page.modeBox()->setCurrentIndex(6);
    page.setButton()->click();
    EXPECT_TRUE(zvtest::waitUntil([&] { return !tips.isEmpty(); }, ZLinkageDeviceWidget::kAnswerWaitMs + 5000));
    EXPECT_EQ(tips, QStringList{QStringLiteral("设备联动: 拼接器没有应答，未设置模式")});
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("usermode")).toInt(), 5);
}

} // namespace devicedialogstest
