// The tablet's road into the real program: `zorvane` started as its own process with remote
// control switched on in its settings, a tablet on a real WebSocket connection to
// 127.0.0.1 (the port set in its settings: never the product's 1702) logging in, driving the show and hearing its pushes.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <memory>

#include "acceptanceroad.h"
#include "programrun.h"
#include "remoteclient.h"
#include "xsession.h"
#include "zvtestenv.h"

namespace acceptance {

namespace remoteroad {

// The id of the library's media item of that name in a GetMediaLibs reply; empty when none.
QString mediaIdIn(const QJsonArray &nodes, const QString &name)
{
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        if (!node.value(QStringLiteral("isGroup")).toBool() && node.value(QStringLiteral("name")).toString() == name)
            return node.value(QStringLiteral("id")).toString();
        const QString inside = mediaIdIn(node.value(QStringLiteral("data")).toArray(), name);
        if (!inside.isEmpty())
            return inside;
    }
    return QString();
}

} // namespace remoteroad

class RemoteRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = zvtest::privateRoot() + QStringLiteral("/home-remote");
        log = zvtest::privateRoot() + QStringLiteral("/zorvane-remote.log");
        QString error;
        ASSERT_TRUE(x.start({QStringLiteral("1920x1080x24")}, zvtest::privateRoot() + QStringLiteral("/xvfb-remote.log"), &error))
            << qPrintable(error);
        // The operator's settings: remote control on, this host the master (role 2), one tablet
        // user whose password an older version stored in clear
        const QString folder = home + QStringLiteral("/.config/Zorvane Vox");
        QDir().mkpath(folder);
        const QByteArray users = oneClearTabletUser();
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("CouldControlEnable"), true);
        settings.setValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        settings.setValue(QStringLiteral("CloudControlUserData"), users);
        settings.setValue(QStringLiteral("AutoLoadProject"), false);
        settings.setValue(QStringLiteral("RemoteControlPort"), int(remotetest::serverPort()));
        settings.sync();
        program = std::make_unique<ProgramRun>(home, x.displayName());
        ASSERT_TRUE(program->start({}, log)) << "bin/zorvane did not start";
    }
    void TearDown() override
    {
        if (program)
            program->stop();
    }
    QString iniPath() const { return home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"); }
    // Connects as soon as the program listens.
    bool connectWhenListening(remotetest::RemoteClient &client)
    {
        return zvtest::waitUntil([&] { return program->running() && client.open(); }, roadMs(120000));
    }

    QString home;
    QString log;
    XSession x;
    std::unique_ptr<ProgramRun> program;
};

TEST_F(RemoteRoad, ATabletLogsInDrivesTheProgramAndHearsItsChanges)
{
    remotetest::RemoteClient tablet;
    ASSERT_TRUE(connectWhenListening(tablet)) << "the program opened no remote-control server on " << remotetest::serverPort() << " (log " << qPrintable(log) << ")";
    const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tablet-1"));
    ASSERT_EQ(welcome.value(QStringLiteral("code")).toInt(), 1) << tablet.texts().join(' ').toStdString();
    const QJsonObject data = welcome.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("serverName")).toString(), QStringLiteral("ZorvaneServer"));
    EXPECT_EQ(data.value(QStringLiteral("productName")).toString(), QStringLiteral("Zorvane Vox"));
    EXPECT_EQ(data.value(QStringLiteral("supportMode")).toInt(), 2);
    // The clear-text password of the old record is stored hashed from now on
    QString stored;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            QSettings settings(iniPath(), QSettings::IniFormat);
            QDataStream stream(settings.value(QStringLiteral("CloudControlUserData")).toByteArray());
            quint32 count = 0;
            QString name;
            qint32 mode = 0;
            stream >> count >> name >> stored >> mode;
            return count == 1 && name == QLatin1String("pad") && stored != QLatin1String("secret");
        },
        roadMs(10000)));
    EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("secret")));

    // A second connection that has not logged in gets no answer but the heartbeat's
    remotetest::RemoteClient stranger;
    ASSERT_TRUE(stranger.open());
    stranger.send(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 5}}, QStringLiteral("x"));
    const QJsonObject beat = stranger.request(QStringLiteral("ZorvaneMsg_HeartBeat"),
                                              QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("s")}});
    EXPECT_EQ(beat.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(stranger.count(QStringLiteral("ZorvaneMsg_Volume")), 0);

    // The tablet sets the volume: answered, carried out by the program and pushed back
    const QJsonObject volume = tablet.request(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 30}});
    EXPECT_EQ(volume.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 30);
    const QJsonObject pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"), roadMs(15000));
    ASSERT_FALSE(pushed.isEmpty()) << "no volume push";
    EXPECT_EQ(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 30);
    EXPECT_EQ(stranger.count(QStringLiteral("ZorvaneMsg_Volume")), 0);
    // Black-out on and off through the program's own switch; its two steps are pushed
    const QJsonObject black = tablet.request(QStringLiteral("ZorvaneMsg_BlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), true}});
    EXPECT_TRUE(black.value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool());
    const QJsonObject ended = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), roadMs(15000));
    ASSERT_FALSE(ended.isEmpty()) << "no black-screen push";
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            return tablet.request(QStringLiteral("ZorvaneMsg_GetBlackScreen"))
                .value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool();
        },
        roadMs(15000)));
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_ProjectInfo")).value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(program->running());
}

// The operator makes the project and adds the clip by mouse and keys; a tablet then works on the
// canvas and the output. What it asks for shows in the program's pixels and in the file the
// operator saves, and it hears of each change.
class TabletRoad : public AcceptanceRoad
{
protected:
    // Remote control on, this host the master, the tablet's user
    bool writeSettings() { return writeTabletSettings(remotetest::serverPort()); }
    int canvasShows(const std::function<bool(QRgb)> &colour) const
    {
        return findColour(m_x.grab(0, canvasView()), colour).count;
    }
    // The output window on the second display
    int outputShows(const std::function<bool(QRgb)> &colour) const
    {
        const OutputLook look = lookAtOutput();
        return look.grabbed() ? look.count(colour) : -1;
    }
    // "N blue pixels", or why the output window could not be grabbed
    QString outputTold() const { return lookAtOutput().told(isBlue, QStringLiteral("blue pixels")); }
    // Fewer than `most` pixels of the colour on an output window that could be grabbed
    bool outputBelow(const std::function<bool(QRgb)> &colour, int most) const
    {
        const int count = outputShows(colour);
        return count >= 0 && count < most;
    }
    // Ctrl+S, then the project file as read once it shows what was saved (or after 10 s)
    SavedProject save(const QString &path, const std::function<bool(const SavedProject &)> &saved)
    {
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject file;
        XSession::waitFor(10000, [&] {
            file = readProject(path);
            return file.read && saved(file);
        });
        return file;
    }
    // The next push of that name whose "data" passes the test; empty when none came in time.
    QJsonObject pushed(remotetest::RemoteClient &tablet, const QString &name, int timeoutMs,
                       const std::function<bool(const QJsonValue &)> &accept)
    {
        QJsonObject found;
        XSession::waitFor(timeoutMs, [&] {
            for (QJsonObject next = tablet.waitFor(name, 0); !next.isEmpty(); next = tablet.waitFor(name, 0)) {
                if (!next.contains(QStringLiteral("identificationID")) && accept(next.value(QStringLiteral("data")))) {
                    found = next;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
};

TEST_F(TabletRoad, ATabletPlacesTheOperatorsClipBlacksOutClearsTheCanvasAndHearsTheProgramGo)
{
    // Two displays: the new project makes the second one an output with its screen on the canvas
    NEEDS(prepare(QStringLiteral("remote-tablet"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    NEEDS(check(QStringLiteral("start"), writeSettings(), QStringLiteral("the settings file could not be written")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    const QString projectPath = m_home + QStringLiteral("/Documents/tablet-show.Vox");
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("tablet-show"), true));
    NEEDS(addClipThroughLibrary(QStringLiteral("clip-added"), clipPath(QStringLiteral("blue"))));
    stepDone(QStringLiteral("clip-added"));

    remotetest::RemoteClient tablet;
    {
        const QString step = QStringLiteral("logged-in");
        NEEDS(logInTablet(step, tablet, QStringLiteral("tablet-1")));
        stepDone(step);
    }
    {
        // The tablet switches the work mode to the pre-edit area and back to the output: the
        // program stores each, and the change to the output is pushed
        const QString step = QStringLiteral("real-mode");
        for (const bool wanted : {false, true}) {
            tablet.request(QStringLiteral("ZorvaneMsg_PretidingModeChanged"), QJsonObject{{QStringLiteral("realMode"), wanted}});
            check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("RealMode")).toBool() == wanted; }),
                  QStringLiteral("the program did not store the work mode \"RealMode\" %1").arg(wanted));
        }
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_SetPretidingMode"), 10000, [&](const QJsonValue &data) {
                         return data.toObject().value(QStringLiteral("realMode")).toBool();
                     }).isEmpty(),
              QStringLiteral("no push of the work mode"));
        NEEDS(check(step, storedSetting(QStringLiteral("RealMode")).toBool(), QStringLiteral("not in the real mode")));
        stepDone(step);
    }
    QString clipId;
    QString fileId;
    {
        const QString step = QStringLiteral("clip-dropped");
        XSession::waitFor(10000, [&] {
            const QJsonArray libraries = tablet.request(QStringLiteral("ZorvaneMsg_GetMediaLibs")).value(QStringLiteral("MediaLibs")).toArray();
            clipId = remoteroad::mediaIdIn(libraries, QStringLiteral("blue.mp4"));
            return !clipId.isEmpty();
        });
        NEEDS(check(step, !clipId.isEmpty(), QStringLiteral("the tablet's library tree names no blue.mp4")));
        const QJsonObject dropped = tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                                                   QJsonObject{{QStringLiteral("x-ratio"), 0.5},
                                                               {QStringLiteral("y-ratio"), 0.5},
                                                               {QStringLiteral("id"), clipId}});
        NEEDS(check(step, dropped.value(QStringLiteral("code")).toInt() == 1,
                    QStringLiteral("the drop was answered ") + QString::fromUtf8(QJsonDocument(dropped).toJson(QJsonDocument::Compact))));
        const QJsonObject list = pushed(tablet, QStringLiteral("ZorvaneMsg_UpdateProgFileList"), 15000, [&](const QJsonValue &data) {
            for (const QJsonValue &entry : data.toArray()) {
                if (entry.toObject().value(QStringLiteral("media")).toObject().value(QStringLiteral("id")).toString() == clipId) {
                    fileId = entry.toObject().value(QStringLiteral("id")).toString();
                    return true;
                }
            }
            return false;
        });
        check(step, !list.isEmpty(), QStringLiteral("no pushed program list holds the dropped clip"));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return canvasShows(isBlue) >= 200; }),
                    QStringLiteral("the canvas shows %1 blue pixels after the drop").arg(canvasShows(isBlue))));
        stepDone(step);
    }
    {
        // The tablet lays the clip over the output's screen, by the corners the screen list gives
        const QString step = QStringLiteral("clip-on-screen");
        const QJsonArray screens = tablet.request(QStringLiteral("ZorvaneMsg_UpdateScreenList")).value(QStringLiteral("data")).toArray();
        NEEDS(check(step, !screens.isEmpty(), QStringLiteral("the tablet's screen list is empty")));
        QJsonObject move = screens.first().toObject().value(QStringLiteral("dstRect")).toObject();
        move.insert(QStringLiteral("id"), fileId);
        const int before = canvasShows(isBlue);
        tablet.request(QStringLiteral("ZorvaneMsg_FilePositionChanged"), move);
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_filePositionChanged"), 10000, [&](const QJsonValue &data) {
                         const QJsonObject entry = data.toArray().first().toObject();
                         return entry.value(QStringLiteral("id")).toString() == fileId
                                && entry.value(QStringLiteral("dstRect")).toObject() == screens.first().toObject().value(QStringLiteral("dstRect")).toObject();
                     }).isEmpty(),
              QStringLiteral("no push of the file's new place"));
        check(step, XSession::waitFor(20000, [&] { return canvasShows(isBlue) > before * 2; }),
              QStringLiteral("the clip on the canvas did not grow over the screen: %1 blue pixels, %2 before").arg(canvasShows(isBlue)).arg(before));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputShows(isBlue) >= 100000; }),
                    QStringLiteral("the output window shows %1").arg(outputTold())));
        stepDone(step);
    }
    {
        // The operator saves: the clip the tablet placed is in the real stage's program
        const QString step = QStringLiteral("saved");
        const SavedProject saved = save(projectPath, [&](const SavedProject &file) { return file.liveFiles.contains(clipId); });
        NEEDS(check(step, saved.read, saved.error));
        check(step, saved.liveFiles.contains(clipId),
              QStringLiteral("the saved \"实时节目\" holds %1 files, not the clip %2").arg(saved.liveFiles.size()).arg(clipId));
        stepDone(step);
    }
    {
        // Black-out from the tablet: the output goes dark, the switch's end is pushed; and back
        const QString step = QStringLiteral("black-out");
        tablet.request(QStringLiteral("ZorvaneMsg_BlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), true}});
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), 15000, [](const QJsonValue &data) {
                         const QJsonObject object = data.toObject();
                         return object.value(QStringLiteral("blackscreen")).toBool()
                                && !object.value(QStringLiteral("blackscreenSwitching")).toBool(true);
                     }).isEmpty(),
              QStringLiteral("no push of the black-out's end"));
        check(step, XSession::waitFor(15000, [&] { return outputBelow(isBlue, 50); }),
              QStringLiteral("the output window still shows %1 in the black-out").arg(outputTold()));
        stepDone(step);
        tablet.request(QStringLiteral("ZorvaneMsg_BlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), false}});
        check(step, XSession::waitFor(15000, [&] { return outputShows(isBlue) >= 100000; }),
              QStringLiteral("the output window shows %1 after the black-out ended").arg(outputTold()));
    }
    {
        // The tablet clears the canvas: the clip goes from the canvas and the output, and it hears so
        const QString step = QStringLiteral("cleared");
        tablet.request(QStringLiteral("ZorvaneMsg_ClearFileOnCanvas"));
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_DeleteProgFile"), 15000, [&](const QJsonValue &data) {
                         return data.toObject().value(QStringLiteral("id")).toString() == fileId;
                     }).isEmpty(),
              QStringLiteral("no push of the removed file %1").arg(fileId));
        check(step, XSession::waitFor(15000, [&] { return canvasShows(isBlue) < 50 && outputBelow(isBlue, 50); }),
              QStringLiteral("after the clearing the canvas shows %1 blue pixels and the output %2")
                  .arg(canvasShows(isBlue))
                  .arg(outputTold()));
        stepDone(step);
    }
    {
        // Saved and "退出": the tablet hears the project close and that the program goes
        const QString step = QStringLiteral("quit");
        EXPECT_TRUE(m_program->running());
        const SavedProject saved = save(projectPath, [&](const SavedProject &file) { return !file.liveFiles.contains(clipId); });
        check(step, saved.read && !saved.liveFiles.contains(clipId),
              QStringLiteral("the project saved after the clearing still holds the clip"));
        NEEDS(quitProgram(step));
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_CloseProject"), 10000, [](const QJsonValue &) { return true; }).isEmpty(),
              QStringLiteral("no push of the closed project"));
        check(step, !pushed(tablet, QStringLiteral("ZorvaneMsg_DisconnectWebSocket"), 10000, [](const QJsonValue &data) {
                         const QJsonObject object = data.toObject();
                         return object.value(QStringLiteral("discode")).toInt() == 2 && !object.contains(QStringLiteral("deviceid"));
                     }).isEmpty(),
              QStringLiteral("no disconnect push with code 2 when the program ended: ") + tablet.texts().join(QLatin1Char(' ')).right(300));
    }
}

} // namespace acceptance
