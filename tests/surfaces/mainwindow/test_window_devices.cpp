// The Settings menu's device entries: the serial port list (2092) over real pseudo-terminals and
// the central-control configuration (2093) with what it stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "chromefixtures.h"
#include "drivers/devices/zcctrlcommonmodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "surfaces/devicepanels/zcentralctrlwidget.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/znetdevmanager.h"
#include "surfaces/dialogs/settings/zcomlistdlg.h"
#include "drivers/devices/zcontroldev.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zstartuphooks.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "zvmessagelog.h"

namespace windowdevicestest {

// A pseudo-terminal whose slave end stands for a serial port.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            name = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
    int master = -1;
    QString name;
};

// Counts the messages of one id.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(int id) : id(id) { ZMsgEngine::instance()->subscribe(this, id); }
    ~MessageCounter() override { ZMsgEngine::instance()->removeReceiver(this); }
    int id;
    int count = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) == id)
            ++count;
    }
};

QStringList portTexts(ZComDevManager *manager)
{
    QStringList texts;
    for (ZControlDev *device : manager->devices())
        texts << device->portText();
    return texts;
}

class WindowDevicesTest : public chrometest::MainWindowTest
{
};

TEST_F(WindowDevicesTest, ThePortListShowsPluggedPortsAndKeepsTheChosenTypes)
{
    PseudoTerminal first, second;
    ASSERT_FALSE(first.name.isEmpty());
    ASSERT_FALSE(second.name.isEmpty());
    config->setConfigValue(QStringLiteral("ComList"), second.name + QStringLiteral(",6;bad"));
    ZComDevManager *manager = ZComDevManager::instance();
    ASSERT_NE(manager, nullptr) << "the window makes the manager";

    // Ports come from the device watcher; one that cannot be opened is dropped
    ZUSBDeviceManger *watcher = ZUSBDeviceManger::instance();
    for (const QString &name : {first.name, second.name, QStringLiteral("/dev/zv-no-such-port")})
        watcher->portArrived(name);
    watcher->portArrived(first.name);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !portTexts(manager).contains(QStringLiteral("/dev/zv-no-such-port")); }, 5000));
    const QStringList ports = portTexts(manager);
    EXPECT_EQ(ports.count(first.name), 1) << "a port plugged twice has one device";
    ASSERT_EQ(ports.count(second.name), 1);
    EXPECT_EQ(ports.indexOf(second.name), 0) << "typed devices first";
    for (ZControlDev *device : manager->devices())
        EXPECT_EQ(device->deviceState(), 3) << qPrintable(device->portText());
    ZControlDev *splicer = manager->deviceOfType(6);
    ASSERT_NE(splicer, nullptr);
    EXPECT_EQ(splicer->deviceName(), QStringLiteral("拼接器"));
    EXPECT_FALSE(splicer->isAutoType());

    // The entry lists each port; the user's type sticks and is stored when the list closes
    QString title;
    QStringList rows;
    bool firstHasBox = false;
    int presetAfterChoice = -1;
    chrometest::onNextFrame([&](ZFrameDialog *frame) {
        title = frame->windowTitle();
        auto *list = frame->findChild<ZComListDlg *>();
        ASSERT_NE(list, nullptr);
        QTableWidget *table = list->table();
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->item(row, 0)->text();
        const int row = rows.indexOf(QStringLiteral("       ") + first.name);
        auto *box = table->cellWidget(row, 1) ? table->cellWidget(row, 1)->findChild<QComboBox *>() : nullptr;
        firstHasBox = box && box->currentText() == QStringLiteral("未知");
        if (box) {
            box->setCurrentIndex(7);
            emit box->activated(7);
        }
        zvtest::waitUntil([&] { return manager->deviceOfType(7) != nullptr; }, 5000);
        QCoreApplication::processEvents();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text().endsWith(first.name) && table->cellWidget(r, 1))
                presetAfterChoice = table->cellWidget(r, 1)->findChild<QComboBox *>()->currentIndex();
        }
        frame->button(ZFrameDialog::Close)->click();
    });
    ZDynamicMenu::execCommand(2092);
    EXPECT_EQ(title, QStringLiteral("COM口"));
    // The machine's own ports may be listed too; the one that failed is not
    for (const QString &name : {first.name, second.name})
        EXPECT_EQ(rows.count(QStringLiteral("       ") + name), 1) << qPrintable(rows.join(QLatin1Char('|')));
    EXPECT_FALSE(rows.join(QLatin1Char('|')).contains(QStringLiteral("zv-no-such-port")));
    EXPECT_TRUE(firstHasBox);
    EXPECT_EQ(presetAfterChoice, 7);
    const QStringList stored =
        config->getConfigString(QStringLiteral("ComList")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored.contains(first.name + QStringLiteral(",7")));
    EXPECT_TRUE(stored.contains(second.name + QStringLiteral(",6")));

    // Closing stores the types and ends every device
    manager->closeAll();
    EXPECT_TRUE(manager->devices().isEmpty());
    EXPECT_EQ(config->getConfigString(QStringLiteral("ComList")).split(QLatin1Char(';')).size(), 2);
}

TEST_F(WindowDevicesTest, ClosingEndsTheSerialDevicesOnlyWhenTheSaveQuestionLetsItClose)
{
    PseudoTerminal port;
    ASSERT_FALSE(port.name.isEmpty());
    config->setConfigValue(QStringLiteral("Unattended"), false);
    config->setConfigValue(QStringLiteral("AutoBackup"), false);
    window->initAfterShow();
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->isVisible(); }, 10000));
    ZComDevManager *manager = ZComDevManager::instance();
    ZUSBDeviceManger::instance()->portArrived(port.name);
    ASSERT_TRUE(portTexts(manager).contains(port.name));
    QTemporaryDir folder;
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    ASSERT_TRUE(projects->hasUnsavedChanges()) << "a new project is not written until saved";

    // A network control device has sent a datagram: its UDP socket is open
    const char datagram[] = "PING";
    const int channels = ZNetDevManager::instance()->openCount();
    EXPECT_EQ(channels, 2) << "the console and text-command channels";
    ASSERT_TRUE(ZNetDevManager::instance()->send(39001, QStringLiteral("127.0.0.1"), datagram, 4));
    ASSERT_EQ(ZNetDevManager::instance()->openCount(), channels + 1);

    // Message 1013 with its payload, as the window posts it when it closes
    zvtest::MessageLog<ZMsg::DropClient> probe;
    QStringList asked;
    zvtest::answerNextDialog(&asked, ZFrameDialog::Cancel);
    window->onClose();
    EXPECT_FALSE(asked.isEmpty()) << "the save question was asked";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(projects->isProjectOpen());
    EXPECT_TRUE(portTexts(manager).contains(port.name)) << "a cancelled close keeps the devices";
    EXPECT_EQ(ZNetDevManager::instance()->openCount(), channels + 1);

    config->setConfigValue(QStringLiteral("ComList"), QString());
    manager->devices().first()->setDeviceType(7, true);
    zvtest::answerNextDialog(nullptr, ZFrameDialog::No);
    window->onClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(projects->isProjectOpen());
    EXPECT_TRUE(manager->devices().isEmpty());
    EXPECT_EQ(ZNetDevManager::instance()->openCount(), 0) << "the UDP devices close with the window";
    EXPECT_EQ(config->getConfigString(QStringLiteral("ComList")), port.name + QStringLiteral(",7"));
    // The window's end (2) comes first; the project close's drop (1) of the title bar's panel,
    // if it comes at all, only after it
    EXPECT_TRUE(zvtest::waitUntil([&] { return probe.count<ZMsg::DropClient>() > 0; }, 5000));
    EXPECT_EQ(probe.of<ZMsg::DropClient>().first(), 2);
    EXPECT_EQ(probe.of<ZMsg::DropClient>().count(2), 1);
}

TEST(ComDevTypes, EveryTypeHasItsName)
{
    const char *names[] = {"未知", "Omni", "视频控台(Orca)", "视频控台(Pavo)", "视频控台(Vega)",
                           "视频控台(Lyra)", "拼接器", "显示面板", "万能中控"};
    for (int type = 0; type < 9; ++type)
        EXPECT_EQ(ZComDevManager::typeName(type), QString::fromUtf8(names[type]));
    EXPECT_TRUE(ZComDevManager::typeName(9).isEmpty());
}

QJsonArray storedModules(ZConfiger *config)
{
    return QJsonDocument::fromJson(config->getConfigByteArray(QStringLiteral("CentralCtrlData")))
        .object()
        .value(QStringLiteral("ModuleList"))
        .toArray();
}

TEST_F(WindowDevicesTest, CentralControlStartsWithItsDefaultsAndStoresOnlyWhatChanged)
{
    config->setConfigValue(QStringLiteral("CentralCtrlData"), QByteArray());
    config->setConfigValue(QStringLiteral("CentralCtrlImgData"), QStringList{QStringLiteral("only one")});
    // The application runs its start-up hooks as it is made; one of them registers the entry
    runStartupHooks();
    ASSERT_TRUE(ZDynamicMenu::hasCommand(2093));
    ZCentralControlManager *manager = ZCentralControlManager::instance();
    const QList<ModulePtr> modules = manager->modules();
    ASSERT_EQ(modules.size(), 2);
    EXPECT_EQ(modules.at(0)->moduleName(), QStringLiteral("模块1"));
    EXPECT_EQ(modules.at(0)->moduleType(), 0);
    const QJsonArray groups = modules.at(0)->toJson().value(QStringLiteral("commandGroups")).toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("groupName")).toString(), QStringLiteral("组1"));
    EXPECT_TRUE(modules.at(0)->toJson().value(QStringLiteral("guid")).toString().isEmpty());
    EXPECT_EQ(modules.at(1)->moduleName(), QStringLiteral("拼接器"));
    EXPECT_EQ(modules.at(1)->toJson().value(QStringLiteral("port")).toInt(), 56000);
    const QMap<int, QString> defaults{{0, QStringLiteral(":/centralctrl/Resources/centerControl/icon_control_name.png")},
                                      {1, QStringLiteral("CustomeLog.png")}};
    EXPECT_EQ(manager->imageMap(), defaults);
    EXPECT_TRUE(config->getConfigByteArray(QStringLiteral("CentralCtrlData")).isEmpty()) << "nothing stored yet";

    MessageCounter listChanged(3001), picturesChanged(3002);
    QString title;
    QStringList afterSaves;
    chrometest::onNextFrame([&](ZFrameDialog *frame) {
        title = frame->windowTitle();
        auto *page = frame->findChild<CentralControl::ZCentralCtrlWidget *>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size(), QSize(1100, 563));
        auto *save = frame->findChild<QPushButton *>(QStringLiteral("btnSave"));
        // The page's copies carry GUIDs of their own, so the first Save stores the list
        save->click();
        afterSaves << QString::number(storedModules(config).size());
        // A second Save without edits stores nothing
        config->setConfigValue(QStringLiteral("CentralCtrlData"), QByteArrayLiteral("{\"ModuleList\":[]}"));
        save->click();
        afterSaves << QString::number(storedModules(config).size());
        page->addModule();
        EXPECT_EQ(page->moduleList().last()->moduleName(), QStringLiteral("模块2"));
        page->setImage(1, QStringLiteral("/pictures/logo.png"));
        frame->findChild<QPushButton *>(QStringLiteral("btnSaveAndClose"))->click();
    });
    ZDynamicMenu::execCommand(2093);
    EXPECT_EQ(title, QStringLiteral("中控配置"));
    EXPECT_EQ(afterSaves, (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    const QJsonArray stored = storedModules(config);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(2).toObject().value(QStringLiteral("moduleName")).toString(), QStringLiteral("模块2"));
    EXPECT_FALSE(stored.at(0).toObject().value(QStringLiteral("guid")).toString().isEmpty());
    EXPECT_EQ(manager->modules().size(), 3);
    EXPECT_EQ(config->configVariant(QStringLiteral("CentralCtrlImgData")).toStringList(),
              (QStringList{defaults.value(0), QStringLiteral("/pictures/logo.png")}));
    EXPECT_EQ(manager->imageMap().value(1), QStringLiteral("/pictures/logo.png"));
    EXPECT_EQ(picturesChanged.count, 1) << "3002 is sent at once";
    EXPECT_TRUE(zvtest::waitUntil([&] { return listChanged.count == 2; }, 5000)) << listChanged.count;

    // Close stores nothing
    chrometest::onNextFrame([&](ZFrameDialog *frame) {
        frame->findChild<CentralControl::ZCentralCtrlWidget *>()->addModule();
        frame->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
    ZDynamicMenu::execCommand(2093);
    EXPECT_EQ(storedModules(config).size(), 3);
}

TEST(CentralControlStore, AStoredListKeepsItsModulesAndAlwaysHasASplicer)
{
    ZConfiger *config = ZConfiger::instance();
    const QJsonArray list{
        QJsonObject{{QStringLiteral("moduleType"), 0}, {QStringLiteral("moduleName"), QStringLiteral("灯光")},
                    {QStringLiteral("guid"), QStringLiteral("{G}")}, {QStringLiteral("visible"), false},
                    {QStringLiteral("commandGroups"), QJsonArray{QJsonObject{{QStringLiteral("groupName"), QStringLiteral("g")}}}}},
        QJsonObject{{QStringLiteral("moduleType"), 1}, {QStringLiteral("moduleName"), QStringLiteral("dropped")}},
        QJsonValue(5),
    };
    config->setConfigValue(QStringLiteral("CentralCtrlData"),
                           QJsonDocument(QJsonObject{{QStringLiteral("ModuleList"), list}}).toJson(QJsonDocument::Compact));
    ZCentralControlManager *manager = ZCentralControlManager::instance();
    const QList<ModulePtr> modules = manager->modules();
    ASSERT_EQ(modules.size(), 3);
    const QJsonObject first = modules.at(0)->toJson();
    EXPECT_EQ(first.value(QStringLiteral("moduleName")).toString(), QStringLiteral("灯光"));
    EXPECT_EQ(first.value(QStringLiteral("guid")).toString(), QStringLiteral("{G}"));
    EXPECT_FALSE(first.value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(first.value(QStringLiteral("commandGroups")).toArray().size(), 1);
    EXPECT_EQ(modules.at(1)->moduleName(), QString()) << "a number reads as an empty common module";
    EXPECT_FALSE(modules.at(1)->toJson().value(QStringLiteral("guid")).toString().isEmpty());
    EXPECT_EQ(modules.at(2)->moduleType(), 2);
    EXPECT_EQ(modules.at(2)->moduleName(), QStringLiteral("拼接器"));
    EXPECT_EQ(ZCentralControlManager::createModule(QStringLiteral("x"), 1), ModulePtr());
}

} // namespace windowdevicestest
