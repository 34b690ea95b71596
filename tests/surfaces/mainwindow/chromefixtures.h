#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QRectF>
#include <QTimer>
#include <QUuid>
#include <QImage>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "model/stage/st_monitorinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/core/zentrypoints.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/widgets/zkeepawakebackend.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "base/core/zpointrect.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectrecorder.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/project/document/ztemplatemanager.h"
#include "zvbusdaemon.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace chrometest {

// A network client whose answers the test writes: nodes by connection name, reported names by
// relationship bits, and the connections it was told to make.
class ScriptedClient : public ZvScriptedClient
{
public:
    void ownData(ZNetData *data) const override { *data = local; }
    void setRole(int role) override { local.role = role; }
    void setEquipmentName(const QString &name) override { local.name = name; }
    // The hosts it was told to connect, by the bits: they count as related until disconnected
    void connectTo(const QString &name, int bits) override
    {
        if (!madeConnections[bits].contains(name))
            madeConnections[bits].append(name);
    }
    void disconnectFrom(const QString &name) override
    {
        for (QStringList &names : madeConnections)
            names.removeAll(name);
    }
    // Up as the test reports it
    bool isConnected(const QString &name, int bits) const override
    {
        QStringList names;
        ZvScriptedClient::relatedNames(&names, bits);
        return names.contains(name);
    }
    void relatedNames(QStringList *names, int bits) const override
    {
        ZvScriptedClient::relatedNames(names, bits);
        for (auto it = madeConnections.cbegin(); it != madeConnections.cend(); ++it) {
            if (!(it.key() & bits))
                continue;
            for (const QString &name : it.value()) {
                if (!names->contains(name))
                    names->append(name);
            }
        }
    }

    ZNetData &node(const QString &name, const QString &userName, const QString &address, int role,
                   const QString &product = QStringLiteral("Vox"))
    {
        ZNetData &data = nodes[name];
        data.name = userName;
        data.address = QHostAddress(address);
        data.role = role;
        data.program = product;
        return data;
    }

    ZNetData local;
    QMap<int, QStringList> madeConnections;
};

using zvtest::BusDaemon;

// Puts the client in the network for the test's time, with this host's role.
class NetworkScope
{
public:
    NetworkScope(ScriptedClient *client, int role)
    {
        ZSDNetwork *network = ZSDNetwork::instance();
        network->setClient(client);
        network->setRole(role);
    }
    ~NetworkScope()
    {
        ZSDNetwork *network = ZSDNetwork::instance();
        network->enableRelation(2 | 4 | 8, false);
        for (int bit : {1, 2, 4, 8, 16})
            network->setConnections(bit, QStringList());
        network->setClient(nullptr);
        network->setRole(0);
    }
};

// Writes a template file of screens (x, y, w, h) under the name, as the template folder holds it.
inline void writeTemplate(const QString &name, const QList<QRectF> &screens)
{
    auto named = [](const char *text) {
        ZDataPack pack;
        pack.setName(QString::fromLatin1(text));
        return pack;
    };
    ZDataPack screensPack = named("Screens");
    for (const QRectF &rect : screens) {
        st_MonitorInfoStru screen;
        screen.position = pointRectFromRect(rect);
        ZDataPack screenPack = named("screen");
        screen.pack(screenPack);
        screensPack.appendChild(screenPack);
    }
    ZDataPack zorvane = named("Zorvane");
    zorvane.appendChild(screensPack);
    ZDataPack layout = named("MonitorLayout");
    layout.appendChild(zorvane);
    ZDataPack root = named("Template");
    root.appendChild(layout);
    QDir().mkpath(ZTemplateManager::templateFolderPath());
    ZProjectFile::writeXmlFile(root, ZTemplateManager::templateFolderPath() + name + QStringLiteral(".temp"));
}

// A project file on disk (its data folder under the application data, with the cover when one is
// given) and its entry at the front of the recent list.
inline QString addRecentProject(const QString &folder, const QString &name, const QString &time,
                                const QImage &cover = QImage())
{
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    const QString data = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    QDir().mkpath(data);
    if (!cover.isNull())
        cover.save(data + QStringLiteral("/project.jpg"));
    QDir().mkpath(folder + QLatin1Char('/') + name);
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".Vox");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<Zorvane project_type=\"0\" guid=\"%1\"/>").arg(guid).toUtf8());
    file.close();
    st_RecentProjectStru record;
    record.name = name + QStringLiteral(".Vox");
    record.path = path;
    record.time = time;
    ZProjectRecorder::instance()->addProject(record);
    return path;
}

// Empties the recent list without touching any file.
inline void clearRecentProjects()
{
    ZProjectRecorder *recorder = ZProjectRecorder::instance();
    QVector<st_RecentProjectStru> records;
    recorder->projects(records);
    for (int i = records.size() - 1; i >= 0; --i)
        recorder->removeProject(i, false);
}

// Answers the next modal frame dialog with the button from its own event loop; the texts of its
// labels go to text.
inline void answerNextDialog(ZFrameDialog::StandardButton button, QString *text = nullptr)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        ZFrameDialog *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame || !frame->button(button))
            return;
        if (text) {
            QStringList texts;
            for (QLabel *label : frame->findChildren<QLabel *>())
                texts << label->text();
            *text = texts.join(QLatin1Char('|'));
        }
        timer->deleteLater();
        frame->button(button)->click();
    });
    timer->start(20);
}

// Runs act on the next modal frame dialog that holds a widget of type T (any frame for QWidget),
// from that dialog's own event loop; act then ends the dialog itself.
template <class T = QWidget>
void onNextFrame(const std::function<void(ZFrameDialog *)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        if (!frame || !frame->findChild<T *>())
            return;
        // Stopped now: a deletion asked for inside a dialog's loop waits for the outer loop
        timer->stop();
        timer->deleteLater();
        act(frame);
    });
    timer->start(20);
}

// The settings of the full program on an unlocked master host, as the window tests start it.
inline void setMasterWindowSettings(ZConfiger *config)
{
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
}

// The main window of the full program on an unlocked master host.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        setMasterWindowSettings(config);
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
    }

    ZConfiger *config = nullptr;
    ZorvaneWindow *window = nullptr;
};

// A keep-awake backend that records its calls; the system refuses the displays when told to.
class RecordingKeepAwake : public ZKeepAwakeBackend
{
public:
    // Written on the keep-awake thread, read on the test's.
    struct Log
    {
        QList<bool> requests() const { QMutexLocker l(&lock); return m_requests; }
        int releases() const { QMutexLocker l(&lock); return m_releases; }
        QList<Qt::HANDLE> threads() const { QMutexLocker l(&lock); return m_threads; }
        bool refuseDisplays = false;
        mutable QMutex lock;
        QList<bool> m_requests;
        int m_releases = 0;
        QList<Qt::HANDLE> m_threads;
    };
    explicit RecordingKeepAwake(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    bool request(bool displays) override
    {
        QMutexLocker locker(&m_log->lock);
        m_log->m_requests << displays;
        m_log->m_threads << QThread::currentThreadId();
        return !(displays && m_log->refuseDisplays);
    }
    void release() override
    {
        QMutexLocker locker(&m_log->lock);
        ++m_log->m_releases;
    }

private:
    std::shared_ptr<Log> m_log;
};

} // namespace chrometest
