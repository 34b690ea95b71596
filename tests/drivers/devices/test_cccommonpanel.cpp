// The common module editor page, offscreen: the group tree, the command list and form, the
// menus' shortcuts and the test send to a UDP socket and a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUdpSocket>
#include <QValidator>

#include "panelfixture.h"
#include "ptypair.h"
#include "surfaces/devicepanels/zcctrlcommoncfgpanel.h"
#include "drivers/devices/zcctrlcommonmodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "drivers/devices/zcomdevmanager.h"
#include "base/common/zsignalsblocker.h"
#include "platform/zconfig/zconfiger.h"
#include "zvtestenv.h"

using namespace CentralControl;
using namespace panelfixture;

namespace {

class CommonPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = ZCentralControlManager::createModule(QStringLiteral("模块1"), 0);
        common = module.dynamicCast<ZCCtrlCommonModule>();
        panel.reset(new ZCCtrlCommonCfgPanel);
        panel->setModule(module);
        showActive(panel.get());
        tree = child<QTreeView>(panel.get(), "treeView");
        list = child<QTreeView>(panel.get(), "cmdListTree");
        detail = child<QWidget>(panel.get(), "groupBox_detail");
    }

    QPushButton *button(const char *name) { return child<QPushButton>(panel.get(), name); }
    QAbstractButton *toggle(const char *name) { return child<QAbstractButton>(panel.get(), name); }
    CmdLetPtr root() const { return common->rootNode(); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void closeEditor() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // 组1 > 指令1 with the package current
    CmdLetPtr makePackage()
    {
        tree->setCurrentIndex(tree->model()->index(0, 0));
        click("btn_AddCmdPack");
        closeEditor();
        return panel->currentNode();
    }

    ModulePtr module;
    QSharedPointer<ZCCtrlCommonModule> common;
    std::unique_ptr<ZCCtrlCommonCfgPanel> panel;
    QTreeView *tree = nullptr;
    QTreeView *list = nullptr;
    QWidget *detail = nullptr;
};

} // namespace

TEST_F(CommonPanelTest, ANewModuleOpensOnItsGroupWithTheCommandAreaDisabled)
{
    ASSERT_EQ(tree->model()->rowCount(), 1);
    EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("组1"));
    EXPECT_EQ(panel->currentNode(), root()->children.at(0));
    EXPECT_FALSE(detail->isEnabled());
    EXPECT_TRUE(rows(list).isEmpty());
    EXPECT_TRUE(button("btn_AddDelay")->isHidden());
    EXPECT_EQ(child<QSpinBox>(panel.get(), "spin_perline")->value(), 4);
    EXPECT_EQ(child<QComboBox>(panel.get(), "cmb_orientation")->currentIndex(), 0);
}

TEST_F(CommonPanelTest, GroupsTakeTheFirstFreeNameAndDeleteFreesIt)
{
    for (int i = 0; i < 3; ++i) {
        click("btn_AddGroup");
        closeEditor();
    }
    EXPECT_EQ(names(root()), (QStringList{"组1", "组2", "组3", "组4"}));
    EXPECT_FALSE(root()->children.at(3)->guid.isEmpty()) << "new groups get a GUID";
    tree->setCurrentIndex(tree->model()->index(1, 0));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(names(root()), (QStringList{"组1", "组3", "组4"}));
    EXPECT_EQ(tree->model()->rowCount(), 3);
    click("btn_AddGroup");
    closeEditor();
    EXPECT_EQ(names(root()).last(), QStringLiteral("组2"));

    // Ctrl+Up on the first item does nothing; Ctrl+Down swaps items and nodes alike
    tree->setCurrentIndex(tree->model()->index(0, 0));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(names(root()).first(), QStringLiteral("组1"));
    QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(root()).mid(0, 2), (QStringList{"组3", "组1"}));
    EXPECT_EQ(tree->model()->index(1, 0).data().toString(), QStringLiteral("组1"));
    EXPECT_EQ(tree->currentIndex().row(), 1) << "the moved item stays current";
}

TEST_F(CommonPanelTest, TreeNamesAreCutToSixCharactersWithoutLineBreaks)
{
    // Typed in the name editor opened by F2
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, tree);
    typeText(editor, QStringLiteral("大厅灯光总控制台"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on its next turn of the event loop
    EXPECT_TRUE(zvtest::waitUntil([&] { return root()->children.at(0)->name != QStringLiteral("组1"); }, 5000));
    EXPECT_EQ(root()->children.at(0)->name, QStringLiteral("大厅灯光总控"));
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("大厅灯光总控"));

    auto *model = static_cast<QStandardItemModel *>(tree->model());
    model->item(0)->setText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(root()->children.at(0)->name, QStringLiteral("abc"));
    model->item(0)->setText(QStringLiteral("\n"));
    EXPECT_EQ(root()->children.at(0)->name, QStringLiteral("abc")) << "an empty name keeps the old one";
    EXPECT_EQ(model->item(0)->text(), QStringLiteral("abc"));
}

TEST_F(CommonPanelTest, ANewCommandHasTheDefaultsAndTheFormWritesThroughTheCells)
{
    const CmdLetPtr package = makePackage();
    ASSERT_TRUE(package && package->isPackage());
    EXPECT_EQ(package->name, QStringLiteral("指令1"));
    EXPECT_TRUE(detail->isEnabled());
    click("btn_AddCommand");
    ASSERT_EQ(package->children.size(), 1);
    EXPECT_EQ(rows(list), (QList<QStringList>{{"命令1", "", "56000", "0", "16进制"}}));
    EXPECT_EQ(panel->currentCommand(), package->children.at(0));
    EXPECT_EQ(list->columnWidth(0), 70);
    EXPECT_EQ(list->columnWidth(1), 100);

    const CmdLetPtr command = package->children.at(0);
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_ip"), QStringLiteral("10.1.2.3"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_port"), QStringLiteral("7000"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_delay"), QStringLiteral("250"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_cmdName"), QStringLiteral("开灯"));
    EXPECT_EQ(command->address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(command->port, 7000);
    EXPECT_EQ(command->delayTime, 250);
    EXPECT_EQ(command->name, QStringLiteral("开灯"));
    EXPECT_EQ(rows(list).at(0), (QStringList{"开灯", "10.1.2.3", "7000", "250", "16进制"}));

    // Clearing the name restores it
    auto *name = child<QLineEdit>(panel.get(), "lineEdit_cmdName");
    typeInto(name, QString());
    EXPECT_EQ(name->text(), QStringLiteral("开灯"));
    EXPECT_EQ(command->name, QStringLiteral("开灯"));

    // Text as typed; the type buttons
    auto *text = child<QTextEdit>(panel.get(), "textEdit_cmd");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("ON 1"));
    EXPECT_EQ(command->commandText, QStringLiteral("ON 1"));
    QTest::mouseClick(toggle("rbtn_string"), Qt::LeftButton);
    EXPECT_EQ(command->commandSendType, 1);
    EXPECT_EQ(rows(list).at(0).at(4), QStringLiteral("字符串"));
    QTest::mouseClick(toggle("rbtn_hex"), Qt::LeftButton);
    EXPECT_EQ(command->commandSendType, 0);

    // UDP to COM: the serial port and baud rate the combo boxes show
    auto *com = child<QComboBox>(panel.get(), "cmb_com");
    auto *baud = child<QComboBox>(panel.get(), "cmb_combaud");
    {
        // What the hidden serial page shows
        ZSignalsBlocker blocker{com, baud};
        com->addItem(QStringLiteral("ttyS7"));
        com->setCurrentText(QStringLiteral("ttyS7"));
        baud->setCurrentText(QStringLiteral("9600"));
    }
    QTest::mouseClick(toggle("rbtn_com"), Qt::LeftButton);
    EXPECT_EQ(command->connectionType, 0);
    EXPECT_EQ(command->com, QStringLiteral("ttyS7"));
    EXPECT_EQ(command->baudRate, 9600);
    EXPECT_EQ(rows(list).at(0).mid(1, 2), (QStringList{"ttyS7", "9600"}));
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stkWidget_connectMode")->currentWidget()->objectName(),
              QStringLiteral("page_comcfg"));
    baud->setCurrentText(QStringLiteral("57600"));
    EXPECT_EQ(command->baudRate, 57600);
    // TCP hides Test
    QTest::mouseClick(toggle("rbtn_tcp"), Qt::LeftButton);
    EXPECT_EQ(command->connectionType, 2);
    EXPECT_EQ(command->address, QStringLiteral("10.1.2.3"));
    EXPECT_FALSE(button("btn_cmdTest")->isVisible());
}

TEST_F(CommonPanelTest, CommandsCopyTheLastOrdinaryCommandsConnectionAndMove)
{
    const CmdLetPtr package = makePackage();
    click("btn_AddCommand");
    const CmdLetPtr first = package->children.at(0);
    first->connectionType = 2;
    first->address = QStringLiteral("192.168.0.9");
    first->port = 4001;
    const CmdLetPtr delay = createCmdLet(QStringLiteral("等"), 1, package);
    delay->commandSendType = 3;
    delay->delayTime = 500;
    click("btn_AddCommand");
    ASSERT_EQ(package->children.size(), 3);
    const CmdLetPtr added = package->children.at(2);
    EXPECT_EQ(added->name, QStringLiteral("命令2"));
    EXPECT_EQ(added->connectionType, 2);
    EXPECT_EQ(added->address, QStringLiteral("192.168.0.9"));
    EXPECT_EQ(added->port, 4001);

    // Showing the package again lists the delay entry with its delay page
    tree->setCurrentIndex(tree->model()->index(0, 0));
    EXPECT_FALSE(detail->isEnabled());
    EXPECT_EQ(rows(list).size(), 2) << "a top-level group keeps the rows, disabled";
    tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
    ASSERT_EQ(rows(list).size(), 3);
    EXPECT_EQ(rows(list).at(1), (QStringList{"等", "500", "", "500", ""}));
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stackedWidget")->currentWidget()->objectName(),
              QStringLiteral("page_delaySet"));

    // Moving: the first row up and the last row down change nothing
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(names(package), (QStringList{"命令1", "等", "命令2"}));
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(package), (QStringList{"等", "命令1", "命令2"}));
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(package), (QStringList{"等", "命令2", "命令1"}));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(names(package), (QStringList{"等", "命令2"}));
    EXPECT_EQ(rows(list).size(), 2);
}

TEST_F(CommonPanelTest, ASerialPortNotOnTheMachineLeavesTheComboAsItWas)
{
    const CmdLetPtr package = makePackage();
    auto *com = child<QComboBox>(panel.get(), "cmb_com");
    {
        ZSignalsBlocker blocker{com};
        com->addItems({QStringLiteral("ttyS0"), QStringLiteral("ttyS1")});
        com->setCurrentIndex(1);
    }
    const CmdLetPtr known = createCmdLet(QStringLiteral("甲"), 1, package);
    known->connectionType = 0;
    known->com = QStringLiteral("ttyS0");
    const CmdLetPtr unknown = createCmdLet(QStringLiteral("乙"), 1, package);
    unknown->connectionType = 0;
    unknown->com = QStringLiteral("COM1");
    panel->showPackage(package);
    EXPECT_EQ(com->currentText(), QStringLiteral("ttyS0"));
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(com->currentText(), QStringLiteral("ttyS0")) << "the port shown before stays";
    EXPECT_EQ(unknown->com, QStringLiteral("COM1")) << "showing writes nothing";
    EXPECT_TRUE(toggle("rbtn_com")->isChecked());
}

TEST_F(CommonPanelTest, LayoutHintsGoIntoTheRecord)
{
    auto *orientation = child<QComboBox>(panel.get(), "cmb_orientation");
    orientation->setCurrentIndex(1);
    EXPECT_EQ(common->moduleData()->orientation, 2);
    EXPECT_EQ(child<QLabel>(panel.get(), "label_perline")->text(), QStringLiteral("每列显示"));
    auto *spin = child<QSpinBox>(panel.get(), "spin_perline");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(common->moduleData()->lineMaxNum, 5);
    module->setModuleName(QStringLiteral("新名"));
    EXPECT_EQ(root()->name, QStringLiteral("新名"));
}

TEST_F(CommonPanelTest, TestSendsWhatTheFormShows)
{
    makePackage();
    click("btn_AddCommand");
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_ip"), QStringLiteral("127.0.0.1"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_port"), QString::number(receiver.localPort()));
    auto *text = child<QTextEdit>(panel.get(), "textEdit_cmd");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("a1 B2"));
    click("btn_cmdTest");
    ASSERT_TRUE(zvtest::waitUntil([&] { return receiver.hasPendingDatagrams(); }, 5000));
    EXPECT_EQ(receiver.receiveDatagram().data(), QByteArray::fromHex("a1b2"));

    // The IPv4 validator refuses a host name
    auto *ip = child<QLineEdit>(panel.get(), "lineEdit_ip");
    ip->setFocus();
    ip->selectAll();
    QTest::keyClicks(ip, QStringLiteral("host"));
    EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.1"));
    for (QString refused : {QStringLiteral("host"), QStringLiteral("256.1.1.1"), QStringLiteral("::1")}) {
        int at = 0;
        EXPECT_EQ(ip->validator()->validate(refused, at), QValidator::Invalid) << refused.toStdString();
    }

    // To a serial port the serial manager has, of no stored type (whose protocol would greet it)
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), QString());
    ZComDevManager::instance()->addDevice(pty.slavePath());
    auto *com = child<QComboBox>(panel.get(), "cmb_com");
    com->addItem(pty.slavePath());
    com->setCurrentText(pty.slavePath());
    child<QComboBox>(panel.get(), "cmb_combaud")->setCurrentText(QStringLiteral("19200"));
    QTest::mouseClick(toggle("rbtn_com"), Qt::LeftButton);
    QTest::mouseClick(toggle("rbtn_string"), Qt::LeftButton);
    EXPECT_TRUE(button("btn_cmdTest")->isVisible());
    click("btn_cmdTest");
    // (the manager's probes of an untyped port may come before it or after)
    EXPECT_EQ(pty.readBytesBesides(5, ZComDevManager::probeFrames(), 5000), QByteArray("a1 B2"));
    EXPECT_EQ(pty.outputSpeed(), 19200);
    ZComDevManager::instance()->closeAll();
}
