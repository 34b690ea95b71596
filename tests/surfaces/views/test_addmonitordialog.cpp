// The add-output dialog and the integer validator of its size fields.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "screeneditfixture.h"
#include "surfaces/views/zaddmonitordialog.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/shell/widgets/zintvalidator.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "model/stage/zmonitormanager.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using namespace screenedittest;

namespace {

// The group as a network client reports it: this host at 10.0.0.1 and four others.
class HostsClient : public ZvScriptedClient
{
public:
    HostsClient()
    {
        add(QStringLiteral("10.0.0.5"), 16, QString());
        add(QStringLiteral("10.0.0.6:Zorvane"), 2, QStringLiteral("10.0.0.1:Zorvane"));
        add(QStringLiteral("10.0.0.7:Zorvane"), 2, QStringLiteral("10.0.0.9:Zorvane"));
        add(QStringLiteral("10.0.0.8:Zorvane"), 8, QString());
        own.address = QHostAddress(QStringLiteral("10.0.0.1"));
    }
    // Every host, whatever the bits asked
    void relatedNames(QStringList *names, int) const override { *names += nodes.keys(); }
    void connectedNames(QStringList *names, int) const override { *names += nodes.keys(); }
    bool isPresent(const QString &) const override { return true; }

private:
    void add(const QString &name, int role, const QString &host)
    {
        ZNetData node;
        node.address = QHostAddress(name.section(QLatin1Char(':'), 0, 0));
        node.role = role;
        node.holder = host;
        node.program = QStringLiteral("Zorvane");
        node.version = QStringLiteral("1.0");
        nodes.insert(name, node);
    }
};

// Picks the row of the name on the next device page and ends it with Ok.
void pickOnNextDevicePage(const QString &name, QStringList *offered)
{
    onModal([name, offered](QDialog *dialog) {
        auto *page = dialog->findChild<ZDeviceSelectionWidget *>();
        if (page) {
            for (int row = 0; row < page->rowCount(); ++row)
                offered->append(page->cellText(row, 1));
            if (auto *table = page->findChild<QTableWidget *>())
                table->setCurrentCell(page->rowOf(name), 1);
        }
        acceptNextModal();
    });
}

} // namespace

// The finder shows display computers, and on a master the display-role hosts that list it.
TEST(DisplayMachineFinder, ShowsDisplayComputersAndOnAMasterItsOwnHosts)
{
    HostsClient client;
    ZSDNetwork *network = ZSDNetwork::instance();
    network->setClient(&client);
    const struct
    {
        int role;
        QString name;
        bool hidden;
    } cases[] = {
        {1, "10.0.0.5", false}, {1, "10.0.0.6:Zorvane", false}, {1, "10.0.0.7:Zorvane", true},
        {1, "10.0.0.8:Zorvane", true}, {2, "10.0.0.5", false}, {2, "10.0.0.6:Zorvane", true},
    };
    for (const auto &entry : cases) {
        network->setRole(entry.role);
        EXPECT_EQ(ZAddMonitorDialog::hidesDevice(entry.name), entry.hidden) << entry.role << entry.name.toStdString();
    }
    network->setRole(0);
    network->setClient(nullptr);
    EXPECT_TRUE(ZAddMonitorDialog::chooseDisplayMachine(18, QStringLiteral("t")).isEmpty()) << "no network";
}

TEST_F(ScreenEdit, FindPutsTheChosenDisplayMachineIntoTheAddress)
{
    HostsClient client;
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(1);
    ZAddMonitorDialog dialog(QStringLiteral("Monitor2"), 49920, 27904);
    dialog.setLocal(false);
    QStringList offered;
    pickOnNextDevicePage(QStringLiteral("10.0.0.6:Zorvane"), &offered);
    dialog.find();
    EXPECT_EQ(dialog.addressEdit()->text(), QStringLiteral("10.0.0.6"));
    EXPECT_EQ(offered.size(), 2) << offered.join(',').toStdString();

    // The editor's "发现" does the same for the current output
    ZSDNetwork::instance()->setRole(2);
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    openEditor();
    editor->selectItemOfLabel(itemNamed(*editor, QStringLiteral("Monitor1"))->label);
    pickOnNextDevicePage(QStringLiteral("10.0.0.5"), &offered);
    editor->form().btnFind->click();
    EXPECT_EQ(editor->form().lineEdit_ip->text(), QStringLiteral("10.0.0.5"));
    ZSDNetwork::instance()->setRole(0);
    ZSDNetwork::instance()->setClient(nullptr);
}

TEST(IntValidator, StatesOfTexts)
{
    ZUILIB::ZIntValidator validator(0, 49920);
    const struct
    {
        QString text;
        QValidator::State state;
    } cases[] = {
        {QString(), QValidator::Intermediate},      {QStringLiteral("-"), QValidator::Intermediate},
        {QStringLiteral("0"), QValidator::Acceptable}, {QStringLiteral("49920"), QValidator::Acceptable},
        {QStringLiteral("49921"), QValidator::Invalid}, {QStringLiteral("-1"), QValidator::Invalid},
        {QStringLiteral("12a"), QValidator::Invalid},   {QStringLiteral("99999999999"), QValidator::Invalid},
    };
    for (const auto &entry : cases) {
        QString text = entry.text;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), entry.state) << entry.text.toStdString();
    }
    validator.setRange(5, 10);
    QString text = QStringLiteral("anything");
    validator.fixup(text);
    EXPECT_EQ(text, QStringLiteral("5"));
    QString four = QStringLiteral("4");
    int pos = 0;
    EXPECT_EQ(validator.validate(four, pos), QValidator::Invalid) << "a partial number below the range";
}

TEST_F(ScreenEdit, AddOutputDialogListsTheLocalOutputsAndFillsTheRecord)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080, 1);
    ZAddMonitorDialog dialog(QStringLiteral("Monitor2"), 49920, 27904);
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("1920"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("1080"));
    ZAddMonitorDialog small(QStringLiteral("x"), 800, 600);
    EXPECT_EQ(small.widthEdit()->text(), QStringLiteral("800"));
    EXPECT_EQ(small.heightEdit()->text(), QStringLiteral("600"));

    QListWidget *list = dialog.outputList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("无"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("1,1920*1080,主屏,不推荐"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("2,1280*720-已绑定")) << "port 1 is bound to Monitor1";
    EXPECT_EQ(list->currentRow(), 0);

    list->setCurrentRow(2);
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("1280"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("720"));
    st_MonitorInfoStru record;
    record.name = QStringLiteral("old");
    record.darkCompensate = 7;
    dialog.getParam(&record);
    EXPECT_EQ(record.name, QStringLiteral("Monitor2"));
    EXPECT_EQ(record.iBindPort, 1);
    EXPECT_EQ(record.omni, -1);
    EXPECT_EQ(record.width, 1280.0f);
    EXPECT_EQ(record.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(record.originalrect, QRect(1920, 0, 1280, 720));
    EXPECT_EQ(record.edid, QStringLiteral("EDID-B"));
    EXPECT_EQ(record.darkCompensate, 7) << "other fields keep the caller's values";

    list->setCurrentRow(0);
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("1920"));
    st_MonitorInfoStru none;
    dialog.getParam(&none);
    EXPECT_EQ(none.iBindPort, -1);
    EXPECT_EQ(none.omni, -1);
}

TEST_F(ScreenEdit, AddOutputDialogOffersAnUnknownDisplayMachineNothing)
{
    ZAddMonitorDialog dialog(QStringLiteral("Monitor2"), 49920, 27904);
    dialog.setLocal(false);
    dialog.addressEdit()->setText(QStringLiteral("10.1.2.3"));
    ASSERT_EQ(dialog.outputList()->count(), 1);
    EXPECT_EQ(dialog.outputList()->item(0)->text(), QStringLiteral("无"));
    st_MonitorInfoStru record;
    dialog.getParam(&record);
    EXPECT_EQ(record.address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(record.iBindPort, -1);
    EXPECT_EQ(record.originalrect, QRect(0, 0, 0, 0));
}

TEST_F(ScreenEdit, AddOutputDialogRefusesEmptyAndTakenNames)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    openEditor();
    ZAddMonitorDialog dialog(editor->nextOutputName(), 49920, 27904);
    dialog.setParam(editor.get());
    EXPECT_EQ(dialog.existingNames(), QStringList{QStringLiteral("Monitor1")});
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Monitor2"));

    const struct
    {
        QString typed;
        QString warning;
    } cases[] = {{QString(), QStringLiteral("显示口名称不能为空")},
                 {QStringLiteral("Monitor1"), QStringLiteral("显示口名称重复")}};
    for (const auto &entry : cases) {
        dialog.nameEdit()->setText(entry.typed);
        QString title;
        QString text;
        onModal([&](QDialog *box) {
            auto *frame = box->findChild<ZFrameDialog *>();
            title = frame->windowTitle();
            for (QLabel *label : box->findChildren<QLabel *>())
                text += label->text();
            frame->button(ZFrameDialog::Ok)->click();
        });
        dialog.onNameEditFinished();
        EXPECT_EQ(title, QStringLiteral("添加显示口"));
        EXPECT_TRUE(text.contains(entry.warning)) << text.toStdString();
        EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Monitor2"));
    }
    dialog.nameEdit()->setText(QStringLiteral("Stage Left"));
    dialog.onNameEditFinished();
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Stage Left"));
}

TEST_F(ScreenEdit, AddOutputDialogSizeFieldsRefuseOutOfRangeTyping)
{
    ZAddMonitorDialog dialog(QStringLiteral("Monitor2"), 49920, 27904);
    dialog.show();
    QLineEdit *width = dialog.widthEdit();
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("49921"));
    EXPECT_EQ(width->text(), QStringLiteral("4992")) << "the last digit is refused";
    width->selectAll();
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_TRUE(width->text().isEmpty());
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(width->text(), QStringLiteral("0")) << "fixup writes the bottom";
}

TEST_F(ScreenEdit, AddOutputDialogLetsALogOffThroughOnlyWhenUnattended)
{
    ZAddMonitorDialog dialog(QStringLiteral("Monitor2"), 49920, 27904);
    dialog.show();
    ZConfiger::instance()->setConfigValue(QStringLiteral("Unattended"), false);
    EXPECT_FALSE(dialog.letsLogOffThrough());
    ZConfiger::instance()->setConfigValue(QStringLiteral("Unattended"), true);
    EXPECT_TRUE(dialog.letsLogOffThrough());
    dialog.hide();
    EXPECT_FALSE(dialog.letsLogOffThrough()) << "only while the dialog is open";
    ZConfiger::instance()->setConfigValue(QStringLiteral("Unattended"), false);
}
