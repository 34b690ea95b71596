// The central-control configuration (menu command 2093): each module's editor page beside the
// module list, an edit saved into the stored module list and shown again when the dialog opens
// anew.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

#include "panelfixture.h"
#include "surfaces/devicepanels/zcctrlcommoncfgpanel.h"
#include "surfaces/devicepanels/zcctrlsplicercfgpanel.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "surfaces/devicepanels/zcentralctrlwidget.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zstartuphooks.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace CentralControl;
using namespace panelfixture;

namespace {

// Runs act inside the next central-control dialog's own loop; act ends the dialog.
void onConfigDialog(const std::function<void(ZFrameDialog *, ZCentralCtrlWidget *)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        ZCentralCtrlWidget *page = frame ? frame->findChild<ZCentralCtrlWidget *>() : nullptr;
        if (!page)
            return;
        timer->stop();
        timer->deleteLater();
        act(frame, page);
    });
    timer->start(20);
}

QJsonArray stored()
{
    return QJsonDocument::fromJson(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CentralCtrlData")))
        .object()
        .value(QStringLiteral("ModuleList"))
        .toArray();
}

} // namespace

TEST(CentralControlDialog, EditsAreSavedAndShownAgain)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("CentralCtrlData"), QByteArray());
    runStartupHooks();
    ASSERT_TRUE(ZDynamicMenu::hasCommand(2093));
    bool walked = false;
    onConfigDialog([&](ZFrameDialog *frame, ZCentralCtrlWidget *page) {
        walked = true;
        QApplication::setActiveWindow(frame);
        QListWidget *modules = page->listWidget();
        ASSERT_EQ(modules->count(), 2);
        EXPECT_EQ(modules->currentRow(), 0);
        auto *common = qobject_cast<ZCCtrlCommonCfgPanel *>(page->currentModulePage());
        ASSERT_NE(common, nullptr) << "the common module's page is shown first";
        modules->setCurrentRow(1);
        EXPECT_NE(qobject_cast<ZCCtrlSplicerCfgPanel *>(page->currentModulePage()), nullptr);
        modules->setCurrentRow(0);
        ASSERT_EQ(page->currentModulePage(), common);

        // 组1 > 指令1 > 命令1 to 127.0.0.1:7100 with a text
        auto *tree = child<QTreeView>(common, "treeView");
        tree->setCurrentIndex(tree->model()->index(0, 0));
        QTest::mouseClick(child<QPushButton>(common, "btn_AddCmdPack"), Qt::LeftButton);
        if (QWidget *editor = QApplication::focusWidget())
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(common, "btn_AddCommand"), Qt::LeftButton);
        typeInto(child<QLineEdit>(common, "lineEdit_ip"), QStringLiteral("127.0.0.1"));
        typeInto(child<QLineEdit>(common, "lineEdit_port"), QStringLiteral("7100"));
        auto *text = child<QTextEdit>(common, "textEdit_cmd");
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("01 02"));
        QTest::mouseClick(frame->findChild<QPushButton *>(QStringLiteral("btnSaveAndClose")), Qt::LeftButton);
    });
    ZDynamicMenu::execCommand(2093);
    ASSERT_TRUE(walked);

    const QJsonArray list = stored();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject package = list.at(0)
                                    .toObject()
                                    .value("commandGroups").toArray().at(0).toObject()
                                    .value("commandPackages").toArray().at(0).toObject();
    EXPECT_EQ(package.value("packageName").toString(), QStringLiteral("指令1"));
    const QJsonObject command = package.value("commands").toArray().at(0).toObject();
    EXPECT_EQ(command.value("name").toString(), QStringLiteral("命令1"));
    EXPECT_EQ(command.value("address").toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(command.value("port").toInt(), 7100);
    EXPECT_EQ(command.value("commandText").toString(), QStringLiteral("01 02"));
    EXPECT_EQ(list.at(1).toObject().value("moduleType").toInt(), 2);

    // The manager holds what was saved, so remote clients may send that command
    st_CommandSendStru request;
    request.connectionType = 1;
    request.commandSendType = 0;
    request.address = QStringLiteral("127.0.0.1");
    request.port = 7100;
    request.commandText = QStringLiteral("01 02");
    EXPECT_TRUE(ZCentralControlManager::instance()->isConfiguredCommand(request));

    // Opened anew: the same tree and command, read from the stored list
    walked = false;
    onConfigDialog([&](ZFrameDialog *frame, ZCentralCtrlWidget *page) {
        walked = true;
        auto *common = qobject_cast<ZCCtrlCommonCfgPanel *>(page->currentModulePage());
        ASSERT_NE(common, nullptr);
        auto *tree = child<QTreeView>(common, "treeView");
        const QModelIndex packageIndex = tree->model()->index(0, 0, tree->model()->index(0, 0));
        EXPECT_EQ(packageIndex.data().toString(), QStringLiteral("指令1"));
        tree->setCurrentIndex(packageIndex);
        EXPECT_EQ(rows(child<QTreeView>(common, "cmdListTree")),
                  (QList<QStringList>{{"命令1", "127.0.0.1", "7100", "0", "16进制"}}));
        QTest::mouseClick(frame->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    ZDynamicMenu::execCommand(2093);
    EXPECT_TRUE(walked);
}
