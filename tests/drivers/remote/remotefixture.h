#pragma once
// The remote-control suites' fixture: the product started with a server on a free port of its own,
// its users "pad" (password "secret", mode 3) and "old" (clear text), and the helpers around it.

#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QJsonArray>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QTcpServer>
#include <QUrl>
#include <QTcpSocket>
#include <QSet>
#include <QUdpSocket>
#include <QWebSocket>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "kinds/bridge/browser/cmdaddwebbrowser.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/zsyssetting.h"
#include "actions/media/cmdmediaaddfile.h"
#include "apps/launcher/playpagewidget.h"
#include "remoteclient.h"
#include "remotesettings.h"
#include "ptypair.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "surfaces/dialogs/settings/zlinkagedevicewidget.h"
#include "base/common/zmd5cachemanager.h"
#include "drivers/remote/zremotejson.h"
#include "base/core/zcommandmanager.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "apps/launcher/zlauncherstartup.h"
#include "surfaces/mainwindow/chrome/zipadconnectwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmessages.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zlotterydata.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/stage/st_monitorinfostru.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"
#include "drivers/remote/zwebsocketmanager.h"

namespace remotetest {

inline const QString kReal = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");

struct User
{
    QString name;
    QString password;
    qint32 mode;
};

inline QByteArray userList(const QList<User> &users)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(users.size());
    for (const User &user : users)
        stream << user.name << user.password << user.mode;
    return bytes;
}

inline QList<User> storedUsers()
{
    QList<User> users;
    QDataStream stream(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CloudControlUserData")));
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        User user;
        stream >> user.name >> user.password >> user.mode;
        users << user;
    }
    return users;
}

// Counts one message id of the message engine.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(int id) : m_id(id) { ZMsgEngine::instance()->subscribe(this, id); }
    ~MessageCounter() override { ZMsgEngine::instance()->removeReceiver(this); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) == m_id)
            ++count;
    }

private:
    int m_id;
};

class Remote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        setServerSettings();
        config->setConfigValue(QStringLiteral("DrawLine"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        config->setConfigValue(QStringLiteral("CloudPlatformToken"), QStringLiteral("tok-123"));
        // The product's own port is taken (by this fixture, or by another program on the
        // machine): the server listens on the port of the setting alone
        if (!productPort.listen(QHostAddress::Any, ZWebSocketManager::kPort))
            ASSERT_EQ(productPort.serverError(), QAbstractSocket::AddressInUseError) << qPrintable(productPort.errorString());
        ASSERT_NE(remotetest::serverPort(), 0);
        ASSERT_NE(remotetest::serverPort(), ZWebSocketManager::kPort);
        config->setConfigValue(QStringLiteral("RemoteControlPort"), int(remotetest::serverPort()));
        config->setConfigValue(QStringLiteral("CloudControlUserData"),
                               userList({{QStringLiteral("pad"), ZConfiger::passwordHash(QStringLiteral("secret")), 3},
                                         {QStringLiteral("old"), QStringLiteral("clear-pass"), 1}}));
        startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
        ASSERT_TRUE(startup->start());
        window = qobject_cast<ZorvaneWindow *>(startup->window());
        ASSERT_NE(window, nullptr);
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
        manager = ZWebSocketManager::instance();
        // The play page made the manager, which started its server from the settings
        ASSERT_EQ(manager->programEditWidget(), page->programEditArea());
        // The server listens as it is made; a port taken meanwhile by another process is
        // logged, and the server started again on another free one
        for (int attempt = 0; attempt < 5 && !manager->isListening(); ++attempt) {
            config->setConfigValue(QStringLiteral("RemoteControlPort"), int(remotetest::chooseAnotherServerPort()));
            manager->restartFromSettings();
        }
        ASSERT_TRUE(manager->isListening()) << qPrintable(remoteLog());
        EXPECT_EQ(manager->serverPort(), remotetest::serverPort());
        // All tablets of these tests come from one address: failed logins do not slow the next
        manager->logins().setBackOff(0, 0);
    }
    void TearDown() override
    {
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        startup.reset();
    }
    // The server's lines of the log, to tell why it does not listen.
    static QString remoteLog()
    {
        QStringList lines;
        for (const auto &entry : ZLogMsgManage::instance()->entries()) {
            if (entry->text.startsWith(QStringLiteral("Remote control")))
                lines << entry->text;
        }
        return lines.join(QLatin1Char('\n'));
    }
    // A new project from the blank template, on the play page, with the real stage's program.
    void openProject()
    {
        ASSERT_TRUE(folder.isValid());
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(folder.filePath(QStringLiteral("remote.Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible(); }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return realStage() && !realStage()->programList().isEmpty(); }, 10000));
        // A new project stops nothing: the server still listens
        ASSERT_TRUE(manager->isListening());
    }
    ZStageItem *realStage() const { return StageManagerGetter()->findStage(kReal); }
    // Settings applied as the settings pages apply theirs: the command writes them and tells of
    // the keys, delivered before it returns.
    static void applySettings(const QVariantMap &values)
    {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(values)));
        QCoreApplication::sendPostedEvents();
    }
    // A clip in the library's media group, added as the panel adds one.
    ZMediaItemBase *addClip(const QString &name)
    {
        const QString clip = zvtest::makeColourClip(folder.path(), name, QStringLiteral("blue"), 5);
        if (clip.isEmpty())
            return nullptr;
        ZMediaGroup *group = ZMediaManager::instance()->topGroup(1);
        if (!group)
            return nullptr;
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(group->guid(), clip, guid)));
        ZMediaItemBase *item = nullptr;
        zvtest::waitUntil([&] { return (item = ZMediaManager::instance()->findItem(guid)) != nullptr; }, 10000);
        // Probed: a clip placed before its picture size is known fills the canvas
        if (item && !zvtest::waitUntil([&] { return item->initState() == 3; }, 10000))
            return nullptr;
        return item;
    }
    // The request sent anew (what came before cleared) and the text of its reply as it was received:
    // the last text that ends with the request's id; empty when none came in time.
    static QString rawReply(RemoteClient &tablet, const QString &name, const QString &id)
    {
        tablet.clear();
        tablet.send(name, QJsonObject(), id);
        const QString idLine = QStringLiteral("    \"identificationID\": \"%1\"\n}\n").arg(id);
        QString found;
        zvtest::waitUntil(
            [&] {
                for (const QString &text : tablet.texts()) {
                    if (text.endsWith(idLine))
                        found = text;
                }
                return !found.isEmpty();
            },
            10000);
        return found;
    }
    // Proves that the server has answered everything the client sent before: a heartbeat's reply
    // comes after the replies to the earlier messages.
    void settle(RemoteClient &client)
    {
        const QJsonObject beat = client.request(QStringLiteral("ZorvaneMsg_HeartBeat"),
                                                QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("sync")}});
        ASSERT_EQ(beat.value(QStringLiteral("data")).toObject().value(QStringLiteral("deviceid")).toString(),
                  QStringLiteral("sync"));
    }
    // The first pre-plan group that is not the key-picture one, made the library's current group;
    // null when there is none.
    ZMediaGroup *ordinaryPrePlanGroup()
    {
        ZMediaManager *media = ZMediaManager::instance();
        ZMediaGroup *library = media->topGroup(8);
        for (int i = 0; library && library->childGroupAt(i); ++i) {
            if (!library->childGroupAt(i)->isKVGroup()) {
                media->setCurrentGroup(library->childGroupAt(i));
                return library->childGroupAt(i);
            }
        }
        return nullptr;
    }
    QJsonObject loggedIn(RemoteClient &client, const QString &device)
    {
        EXPECT_TRUE(client.open());
        const QJsonObject reply = client.login(QStringLiteral("pad"), QStringLiteral("secret"), device);
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 1) << client.texts().join(' ').toStdString();
        return reply;
    }

    QTemporaryDir folder;
    // Held while the test runs
    QTcpServer productPort;
    std::unique_ptr<ZLauncherStartup> startup;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
    ZWebSocketManager *manager = nullptr;
};

// The Python interpreter that has the websockets client: Debian's first (a python3 of its own
// earlier on the PATH may lack the package); empty when none has it.
QString pythonWithWebsockets();

} // namespace remotetest
