// The splicer module editor page, offscreen: the connection, the audio matrix tables and the
// linkage commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QValidator>

#include "panelfixture.h"
#include "surfaces/devicepanels/zcctrlsplicercfgpanel.h"
#include "drivers/devices/zcctrlsplicermodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "zvtestenv.h"

using namespace CentralControl;
using namespace panelfixture;

namespace {

class SplicerPanelTest : public ::testing::Test
{
protected:
    void open(const std::function<void(st_SplicerModuleStru &)> &prepare = {})
    {
        module = ZCentralControlManager::createModule(QStringLiteral("拼接器"), 2);
        splicer = module.dynamicCast<ZCCtrlSplicerModule>();
        if (prepare)
            prepare(*splicer->splicerData());
        panel.reset(new ZCCtrlSplicerCfgPanel);
        panel->setModule(module);
        showActive(panel.get());
        inputs = child<QTableWidget>(panel.get(), "tableWidget_AudioInput");
        outputs = child<QTableWidget>(panel.get(), "tableWidget_AudioOutput");
        list = child<QTreeView>(panel.get(), "cmdListTree");
    }
    void click(const char *name) { QTest::mouseClick(child<QAbstractButton>(panel.get(), name), Qt::LeftButton); }
    QLineEdit *edit(QTableWidget *table, int row, int column)
    {
        return qobject_cast<QLineEdit *>(table->cellWidget(row, column));
    }
    QList<QPair<QString, QString>> &sources() { return splicer->splicerData()->audioMatrixInfo->signalSourceAudioInputMap; }
    CmdLetPtr package(int index) { return splicer->rootNode()->children.at(0)->children.at(index); }

    ModulePtr module;
    QSharedPointer<ZCCtrlSplicerModule> splicer;
    std::unique_ptr<ZCCtrlSplicerCfgPanel> panel;
    QTableWidget *inputs = nullptr;
    QTableWidget *outputs = nullptr;
    QTreeView *list = nullptr;
};

} // namespace

TEST(SplicerIds, NextIdTable)
{
    const struct
    {
        const char *id;
        const char *next;
    } cases[] = {
        {"1", "2"},           {"IN9", "IN10"},   {"A09", "A10"},        {"A-B", "A-B"},        {"", "1"},
        {"ABCDEFGHI9", "ABCDEFGHI9"}, {"999999999", "1000000000"}, {"9999999999", "1"}, {"HDMI9", "HDMI10"},
        {"A", "A"},           {"x99999999999", "x1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZCCtrlSplicerCfgPanel::nextIdOf(QString::fromUtf8(c.id)), QString::fromUtf8(c.next)) << c.id;
}

TEST_F(SplicerPanelTest, OpensWithTheSplicersConnection)
{
    open([](st_SplicerModuleStru &data) {
        data.connectionType = 2;
        data.address = QStringLiteral("10.0.0.5");
        data.port = 5000;
    });
    EXPECT_TRUE(child<QAbstractButton>(panel.get(), "rbtn_splicerTcp")->isChecked());
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stackedWidget")->currentWidget()->objectName(),
              QStringLiteral("page_splicerNet"));
    EXPECT_EQ(child<QLineEdit>(panel.get(), "lineEdit_splicerAddress")->text(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(child<QComboBox>(panel.get(), "cmb_vendor")->currentText(), QStringLiteral("Halvex"));
    EXPECT_EQ(child<QComboBox>(panel.get(), "cmb_type")->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(inputs->item(0, 0)->text(), QStringLiteral("信号源ID"));
    EXPECT_EQ(inputs->item(0, 1)->text(), QStringLiteral("音频输入ID"));
    EXPECT_EQ(outputs->item(0, 0)->text(), QStringLiteral("窗口ID"));
    EXPECT_EQ(inputs->item(0, 0)->flags(), Qt::NoItemFlags);

    typeInto(child<QLineEdit>(panel.get(), "lineEdit_splicerPort"), QStringLiteral("6001"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_splicerAddress"), QStringLiteral("10.0.0.6"));
    EXPECT_EQ(splicer->splicerData()->port, 6001);
    EXPECT_EQ(splicer->splicerData()->address, QStringLiteral("10.0.0.6"));
    click("rbtn_splicerCom");
    EXPECT_EQ(splicer->splicerData()->connectionType, 0);
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stackedWidget")->currentWidget()->objectName(),
              QStringLiteral("page_splicerCom"));
    child<QComboBox>(panel.get(), "cmb_splicerBaudRate")->setCurrentText(QStringLiteral("9600"));
    EXPECT_EQ(splicer->splicerData()->baudRate, 9600);
}

TEST_F(SplicerPanelTest, ASerialSplicerOpensOnTheSerialPage)
{
    open([](st_SplicerModuleStru &data) { data.connectionType = 0; });
    EXPECT_TRUE(child<QAbstractButton>(panel.get(), "rbtn_splicerCom")->isChecked());
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stackedWidget")->currentWidget()->objectName(),
              QStringLiteral("page_splicerCom"));
    EXPECT_EQ(splicer->splicerData()->com, QStringLiteral("COM1")) << "a port not in the list is kept";
    EXPECT_EQ(child<QComboBox>(panel.get(), "cmb_splicerBaudRate")->currentText(), QStringLiteral("115200"));
}

TEST_F(SplicerPanelTest, MatrixRowsProposeTheNextIdsAndFollowTheEdits)
{
    open();
    click("btn_inputAdd");
    EXPECT_EQ(sources(), (QList<QPair<QString, QString>>{{"1", "1"}}));
    click("btn_inputAdd");
    EXPECT_EQ(sources().last(), qMakePair(QStringLiteral("2"), QStringLiteral("2")));
    typeInto(edit(inputs, 2, 0), QStringLiteral("HDMI9"));
    typeInto(edit(inputs, 2, 1), QStringLiteral("A"));
    EXPECT_EQ(sources().last(), qMakePair(QStringLiteral("HDMI9"), QStringLiteral("A")));
    click("btn_inputAdd");
    EXPECT_EQ(sources().last(), qMakePair(QStringLiteral("HDMI10"), QStringLiteral("A")));
    typeInto(edit(inputs, 3, 0), QStringLiteral("ABCDEFGHI9"));
    click("btn_inputAdd");
    EXPECT_EQ(sources().last().first, QStringLiteral("ABCDEFGHI9"));
    EXPECT_EQ(inputs->rowCount(), 5);

    // At most 10 of letters, digits, "-" and "_"
    QLineEdit *id = edit(inputs, 1, 0);
    EXPECT_EQ(id->maxLength(), 10);
    for (const auto &c : {qMakePair(QStringLiteral("A-B_1"), QValidator::Acceptable),
                          qMakePair(QStringLiteral("a b"), QValidator::Invalid),
                          qMakePair(QStringLiteral("源"), QValidator::Invalid)}) {
        QString text = c.first;
        int at = 0;
        EXPECT_EQ(id->validator()->validate(text, at), c.second) << c.first.toStdString();
    }

    // Stripes by row parity
    EXPECT_TRUE(edit(inputs, 1, 0)->styleSheet().contains(QLatin1String("#3c3d41")));
    EXPECT_TRUE(edit(inputs, 2, 1)->styleSheet().contains(QLatin1String("#2a2a2b")));
}

TEST_F(SplicerPanelTest, DeleteInAnEditRemovesItsRowAndRestripes)
{
    open([](st_SplicerModuleStru &data) {
        data.audioMatrixInfo->windowAudioOutputMap = {{"W1", "O1"}, {"W2", "O2"}, {"W3", "O3"}};
    });
    ASSERT_EQ(outputs->rowCount(), 4);
    QLineEdit *second = edit(outputs, 2, 1);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Delete);
    const auto &windows = splicer->splicerData()->audioMatrixInfo->windowAudioOutputMap;
    EXPECT_TRUE(zvtest::waitUntil([&] { return windows.size() == 2; }, 5000));
    EXPECT_EQ(windows, (QList<QPair<QString, QString>>{{"W1", "O1"}, {"W3", "O3"}}));
    ASSERT_EQ(outputs->rowCount(), 3);
    EXPECT_EQ(edit(outputs, 2, 0)->text(), QStringLiteral("W3"));
    EXPECT_TRUE(edit(outputs, 2, 0)->styleSheet().contains(QLatin1String("#2a2a2b")));
    // The remaining edits still write their own pair
    typeInto(edit(outputs, 2, 0), QStringLiteral("W9"));
    EXPECT_EQ(windows.at(1).first, QStringLiteral("W9"));

    // The table's Delete removes the current row; the heading row stays
    const auto deleteCurrentRow = [&](int row) {
        outputs->setCurrentCell(row, 0);
        outputs->setFocus();
        QTest::keyClick(outputs, Qt::Key_Delete);
    };
    deleteCurrentRow(1);
    EXPECT_EQ(windows, (QList<QPair<QString, QString>>{{"W9", "O3"}}));
    deleteCurrentRow(1);
    EXPECT_TRUE(windows.isEmpty());
    for (int i = 0; i < 3; ++i)
        deleteCurrentRow(0);
    ASSERT_EQ(outputs->rowCount(), 1);
    EXPECT_EQ(outputs->item(0, 0)->text(), QStringLiteral("窗口ID"));
}

TEST_F(SplicerPanelTest, LinkageCommandsOfEitherAction)
{
    open();
    auto *hint = child<QLabel>(panel.get(), "label");
    EXPECT_EQ(hint->text(), QStringLiteral("请用\"#param1\"表示音频输入ID，\"#param2\"表示音频输出ID"));
    EXPECT_EQ(panel->currentPackage(), package(0));
    click("btn_AddCommand");
    ASSERT_EQ(package(0)->children.size(), 1);
    const CmdLetPtr first = package(0)->children.at(0);
    EXPECT_EQ(first->name, QStringLiteral("命令1"));
    EXPECT_EQ(first->connectionType, 1);
    EXPECT_EQ(first->port, 56000);
    EXPECT_EQ(first->com, QStringLiteral("COM1"));
    EXPECT_EQ(first->baudRate, 115200);
    EXPECT_EQ(first->commandSendType, 0);
    EXPECT_EQ(panel->currentCommand(), first);
    EXPECT_EQ(rows(list), (QList<QStringList>{{"命令1", "", "56000", "0", "16进制"}}));
    EXPECT_EQ(list->columnWidth(1), 120);
    EXPECT_TRUE(child<QAbstractButton>(panel.get(), "rbtn_udp")->isChecked());

    // TCP with an address, then a text template
    click("rbtn_tcp");
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_ip"), QStringLiteral("192.168.1.9"));
    typeInto(child<QLineEdit>(panel.get(), "lineEdit_port"), QStringLiteral("8000"));
    click("rbtn_string");
    auto *text = child<QTextEdit>(panel.get(), "textEdit_cmd");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("SW #param1 #param2"));
    EXPECT_EQ(first->connectionType, 2);
    EXPECT_EQ(first->address, QStringLiteral("192.168.1.9"));
    EXPECT_EQ(first->port, 8000);
    EXPECT_EQ(first->commandSendType, 1);
    EXPECT_EQ(first->commandText, QStringLiteral("SW #param1 #param2"));

    // Names fill the gap; a new command copies the connection before it
    first->name = QStringLiteral("命令3");
    const CmdLetPtr one = createCmdLet(QStringLiteral("命令1"), 1, package(0));
    one->connectionType = 2;
    one->address = QStringLiteral("192.168.1.10");
    one->port = 8001;
    const CmdLetPtr delay = createCmdLet(QStringLiteral("等"), 1, package(0));
    delay->commandSendType = 3;
    click("btn_AddCommand");
    const CmdLetPtr added = package(0)->children.last();
    EXPECT_EQ(added->name, QStringLiteral("命令2"));
    EXPECT_EQ(added->address, QStringLiteral("192.168.1.10")) << "from the command before the delay entry";
    EXPECT_EQ(added->port, 8001);
    EXPECT_EQ(added->connectionType, 2);

    // The volume action shows its own package and hint
    click("rbtn_setVolume");
    EXPECT_EQ(panel->currentPackage(), package(1));
    EXPECT_TRUE(rows(list).isEmpty());
    EXPECT_EQ(hint->text(), QStringLiteral("请用\"#param1\"表示音频输出ID，\"#param2\"表示目标音量"));
    click("btn_AddCommand");
    EXPECT_EQ(package(1)->children.size(), 1);
    click("rbtn_switchAudio");
    EXPECT_EQ(rows(list).size(), 4);
    EXPECT_EQ(hint->text(), QStringLiteral("请用\"#param1\"表示音频输入ID，\"#param2\"表示音频输出ID"));

    // A delay entry shows the empty delay page; clearing a name restores it
    list->setCurrentIndex(list->model()->index(2, 0));
    EXPECT_EQ(child<QStackedWidget>(panel.get(), "stackedWidget_2")->currentWidget()->objectName(),
              QStringLiteral("page_delaySet"));
    list->setCurrentIndex(list->model()->index(0, 0));
    auto *name = child<QLineEdit>(panel.get(), "lineEdit_cmdName");
    typeInto(name, QString());
    EXPECT_EQ(name->text(), QStringLiteral("命令3"));

    // Switching UDP to COM shows the serial port and baud rate of the details
    click("rbtn_com");
    EXPECT_EQ(package(0)->children.at(0)->connectionType, 0);
    EXPECT_EQ(rows(list).at(0).at(2), child<QComboBox>(panel.get(), "cmb_combaud")->currentText());
}

TEST_F(SplicerPanelTest, AModuleWithoutLinkagePackagesHasADisabledEmptyCommandArea)
{
    module.reset(new ZCCtrlSplicerModule(QStringLiteral("手写")));
    panel.reset(new ZCCtrlSplicerCfgPanel);
    panel->setModule(module);
    showActive(panel.get());
    EXPECT_FALSE(panel->currentPackage());
    EXPECT_FALSE(child<QWidget>(panel.get(), "frame_detail")->isEnabled());
    EXPECT_FALSE(child<QWidget>(panel.get(), "btn_AddCommand")->isEnabled());
    EXPECT_TRUE(rows(child<QTreeView>(panel.get(), "cmdListTree")).isEmpty());
    click("rbtn_setVolume");
    EXPECT_FALSE(child<QWidget>(panel.get(), "frame_detail")->isEnabled());
}
