// The OSC mapping page on its own, and OSC in the running program: the main window's first
// showing opens the input and loads the operator's OSC file, oscsend messages change the show,
// and the page from the tools menu changes a mode that is saved when it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include "apps/launcher/playpagewidget.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/osc/zosc.h"
#include "surfaces/externalpanels/zosckeyeditwidget.h"
#include "drivers/external/osc/zoscmanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvfreeport.h"
#include "zvplaypagecontainers.h"
#include "zvtestenv.h"

namespace {

QString oscFile()
{
    return ZConfiger::getAppDataPath() + QStringLiteral("/ExternalControlConf_OSC");
}

// The combo boxes of column 1 and how many of them are enabled.
QPair<int, int> modeBoxes(QTableWidget *table)
{
    int boxes = 0;
    int enabled = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QWidget *box = table->cellWidget(row, 1)) {
            ++boxes;
            enabled += box->isEnabled() ? 1 : 0;
        }
    }
    return {boxes, enabled};
}

int rowOf(QTableWidget *table, int id)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 2)->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

bool oscsend(quint16 port, const char *address, const char *value)
{
    QProcess process;
    process.start(QStringLiteral("oscsend"), {QStringLiteral("127.0.0.1"), QString::number(port), QLatin1String(address),
                                              QStringLiteral("f"), QLatin1String(value)});
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

} // namespace

TEST(OscPage, ListsTheGeneralAndPreplanAddressesWithModesLiveOnlyWhileSetting)
{
    QFile::remove(oscFile());
    auto page = std::make_unique<ZOscKeyEditWidget>();
    page->initTabs(0);
    page->show();
    QTabWidget *tabs = page->tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("通用"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("预案调用"));
    QTableWidget *table = page->tableWidget();
    ASSERT_EQ(table->rowCount(), 14);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("/osc/play/Globalplay"));
    EXPECT_EQ(table->item(13, 2)->text(), QStringLiteral("/osc/Black"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("        指令"));
    EXPECT_EQ(modeBoxes(table), qMakePair(5, 0)) << "play, stop and the three colour keys; disabled";
    EXPECT_TRUE(page->listWidget()->isHidden());
    EXPECT_EQ(page->size(), QSize(675, 473));

    page->studyButton()->click();
    EXPECT_EQ(modeBoxes(table), qMakePair(5, 5));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(table->rowCount(), 36);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text().trimmed(), QStringLiteral("预案序号"));
    EXPECT_EQ(table->item(4, 0)->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(table->item(35, 2)->text(), QStringLiteral("/osc/Plan/32"));
    EXPECT_EQ(modeBoxes(table), qMakePair(34, 34)) << "all but the two group steps, in the button's state";
    page->studyButton()->click();
    EXPECT_EQ(modeBoxes(table), qMakePair(34, 0));

    // Selecting shows the address, "复制" copies it; without a selection the text stays
    table->setCurrentCell(rowOf(table, ECID_Plan1 + 6), 0);
    EXPECT_EQ(page->addressEdit()->text(), QStringLiteral("/osc/Plan/7"));
    EXPECT_TRUE(page->addressEdit()->isReadOnly());
    page->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/osc/Plan/7"));
    table->setCurrentItem(nullptr);
    EXPECT_EQ(page->addressEdit()->text(), QStringLiteral("/osc/Plan/7"));

    // Opened and closed without a change: nothing written
    page.reset();
    EXPECT_FALSE(QFile::exists(oscFile()));
}

namespace {

class OscWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        config->setConfigValue(QStringLiteral("DrawLine"), false);
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        config->setConfigValue(QStringLiteral("Volume"), 20);
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::Any), 0));
        port = probe.localPort();
        probe.close();
        config->setConfigValue(QStringLiteral("OSCInPort"), int(port));
        config->setConfigValue(QStringLiteral("OSCInEnable"), true);
        // The window opens the Art-Net input too: on a free port, not the one another program
        // on the machine may hold
        config->setConfigValue(QStringLiteral("DMXInPort"), zvtest::freeLoopbackPort(SOCK_DGRAM));
        // The operator's file: the black-out in either mode
        ZDataPack root;
        root.setName(QStringLiteral("ExternalControlCfg"));
        root.setValue(QStringLiteral("device"), QStringLiteral("OSC"));
        root.setValue(QStringLiteral("version"), QStringLiteral("1.0"));
        ZDataPack item;
        item.setName(QStringLiteral("cfgItem"));
        item.setValue(QStringLiteral("invokeID"), int(ECID_Black));
        item.setValue(QStringLiteral("address"), QStringLiteral("/osc/Black"));
        item.setValue(QStringLiteral("action"), 2);
        item.setValue(QStringLiteral("mode"), 0);
        item.setValue(QStringLiteral("modeSelect"), false);
        item.setValue(QStringLiteral("range"), 100);
        root.appendChild(item);
        QDir().mkpath(ZConfiger::getAppDataPath());
        QFile file(oscFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(root.toBase64().toLatin1());
        file.close();
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        StageManagerGetter()->createDefaultStages();
        containers.attach();
        EXPECT_NE(ZDmx::instance()->boundPort(), ZDmx::ArtNetPort) << "the Art-Net input took the fixed port";
    }
    void TearDown() override { containers.detach(); }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
    quint16 port = 0;
};

} // namespace

TEST_F(OscWindow, OscsendRunsTheShowAndTheMenuPageSavesAChangedMode)
{
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ASSERT_TRUE(externalControlStarted());
    EXPECT_EQ(ZOsc::instance()->listeningPort(), port);
    EXPECT_EQ(ZOscManager::instance()->invokeConf(ECID_Black).mode, 0) << "the operator's file was loaded";

    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("osc.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ZConfiger *config = ZConfiger::instance();
    ASSERT_TRUE(oscsend(port, "/osc/play/GlobalVolume", "0.5")) << "liblo-tools' oscsend";
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigInt(QStringLiteral("Volume")) == 50; }, 10000))
        << config->getConfigInt(QStringLiteral("Volume"));
    // In the pre-edit mode the black-out runs by the file's mode
    config->setConfigValue(QStringLiteral("RealMode"), false);
    ASSERT_TRUE(oscsend(port, "/osc/Black", "1.0"));
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));
    config->setConfigValue(QStringLiteral("RealMode"), true);

    // The page from the tools menu: the red key's mode set to the real-time mode
    QFile::remove(oscFile());
    bool disabledBefore = false;
    QString shownAddress;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        auto *page = frame ? frame->findChild<ZOscKeyEditWidget *>() : nullptr;
        if (!page)
            return;
        timer->stop();
        timer->deleteLater();
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("OSC映射"));
        QTableWidget *table = page->tableWidget();
        const int red = rowOf(table, ECID_CallRed);
        auto *mode = qobject_cast<QComboBox *>(table->cellWidget(red, 1));
        if (!mode) {
            ADD_FAILURE() << "no mode box on the red key";
            frame->reject();
            return;
        }
        disabledBefore = !mode->isEnabled();
        page->studyButton()->click();
        mode->setCurrentIndex(1);
        table->setCurrentCell(red, 0);
        shownAddress = page->addressEdit()->text();
        frame->reject();
    });
    timer->start(20);
    ZDynamicMenu::execCommand(2095);
    EXPECT_TRUE(disabledBefore);
    EXPECT_EQ(shownAddress, QStringLiteral("/osc/CallRed"));
    EXPECT_EQ(ZOscManager::instance()->invokeConf(ECID_CallRed).mode, 1);
    ASSERT_TRUE(QFile::exists(oscFile())) << "a changed table is saved when the page closes";
    OscInvokeConf red = ZOscManager::instance()->invokeConf(ECID_CallRed);
    red.mode = 0;
    ZOscManager::instance()->setInvokeConf(ECID_CallRed, red);
    ZOscManager::instance()->load(QString());
    EXPECT_EQ(ZOscManager::instance()->invokeConf(ECID_CallRed).mode, 1);
}
