// The real PageHost process and its settings: "Language" picks the translation file beside the
// program, seen in the title of its window on the X server; "DumpLevel" installs the crash
// handler, whose report a fatal signal leaves in the dump folder.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <memory>

#include "model/media/browserparams.h"
#include "pagehostfixture.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "zvtestenv.h"
// Xlib last: its macros clash with Qt's names
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// One user's folders for a PageHost run, with its ZConfig settings.
struct PlayerUser
{
    QTemporaryDir root{zvtest::privateRoot() + QStringLiteral("/player-XXXXXX")};
    QString config() const { return root.path() + QStringLiteral("/config"); }
    QString data() const { return root.path() + QStringLiteral("/data"); }
    void set(const QString &key, const QString &value) const
    {
        QDir().mkpath(config() + QStringLiteral("/Zorvane Vox"));
        QSettings ini(config() + QStringLiteral("/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(key, value);
    }
};

// The library's end for one PageHost: its server, the started program and the connection.
class PlayerRun
{
public:
    PlayerRun(const PlayerUser &user, const QString &program, const QStringList &extraEnvironment = {})
    {
        QLocalServer::removeServer(ZPlayerProtocol::socketPath(m_name));
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_listening = m_server.listen(ZPlayerProtocol::socketPath(m_name));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.config());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), user.data());
        for (const QString &pair : extraEnvironment)
            environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_player.setProcessEnvironment(environment);
        m_player.setProcessChannelMode(QProcess::ForwardedChannels);
        m_params.hidden = true;
        m_params.key = QUuid::createUuid().toString();
        m_player.start(program, {m_name, QUuid::createUuid().toString()});
    }
    ~PlayerRun()
    {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished(10000);
        }
    }
    // Started, and connected to the library's server.
    bool connect()
    {
        if (!m_listening || !m_player.waitForStarted(10000) || !m_server.waitForNewConnection(60000))
            return false;
        m_link.reset(m_server.nextPendingConnection());
        if (!m_link)
            return false;
        // The window is made from the record the library sends after the key.
        m_link->write((ZPlayerMessage(ZPlayerProtocol::PageRecord) << m_params).frame());
        m_link->flush();
        return true;
    }
    void beat()
    {
        if (m_link) {
            m_link->write(ZPlayerProtocol::heartbeat());
            m_link->flush();
            m_link->readAll();
        }
    }
    QProcess &player() { return m_player; }

private:
    QString m_name = QUuid::createUuid().toString();
    BrowserParams m_params;
    QLocalServer m_server;
    bool m_listening = false;
    QProcess m_player;
    std::unique_ptr<QLocalSocket> m_link;
};

// The names of the top-level X windows of a process (by _NET_WM_PID).
QStringList windowNamesOf(qint64 pid)
{
    QStringList names;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return names;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (pidAtom != None && nameAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *value = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &value) == Success && value && items == 1 && format == 32) {
                const qint64 owner = qint64(*reinterpret_cast<unsigned long *>(value));
                XFree(value);
                value = nullptr;
                if (owner != pid)
                    continue;
                if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type, &format, &items, &after,
                                       &value) == Success && value) {
                    names << QString::fromUtf8(reinterpret_cast<const char *>(value), int(items));
                    XFree(value);
                }
            } else if (value) {
                XFree(value);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return names;
}

// A translation file made by lrelease: the window's title in the context of the page window.
bool writeTranslation(const QString &qmFile, const QString &title)
{
    QDir().mkpath(QFileInfo(qmFile).path());
    const QString tsFile = qmFile + QStringLiteral(".ts");
    QFile ts(tsFile);
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n<context><name>PageHostClass</name>"
             "<message><source>PageHost</source><translation>"
             + title.toHtmlEscaped().toUtf8() + "</translation></message></context>\n</TS>\n");
    ts.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(ZV_LRELEASE), {tsFile, QStringLiteral("-qm"), qmFile});
    return lrelease.waitForFinished(60000) && lrelease.exitCode() == 0 && QFile::exists(qmFile);
}

QString program()
{
    return zvtest::binaryPath(QStringLiteral("PageHost"));
}

} // namespace

// Each "Language" value, in any case, loads its file from the program's own folder; any other
// value, and none, the toolkit's Chinese file.
TEST(PageHostSettings, TheLanguageSettingChoosesTheTranslationBesideTheProgram)
{
    QTemporaryDir install(zvtest::privateRoot() + QStringLiteral("/install-XXXXXX"));
    const QString copy = install.path() + QStringLiteral("/PageHost");
    ASSERT_TRUE(QFile::copy(program(), copy));
    ASSERT_TRUE(writeTranslation(install.path() + QStringLiteral("/Language/en/pagehost.qm"), QStringLiteral("Page player")));
    ASSERT_TRUE(writeTranslation(install.path() + QStringLiteral("/Language/ru/pagehost.qm"), QStringLiteral("Плеер страниц")));
    ASSERT_TRUE(writeTranslation(install.path() + QStringLiteral("/translations/qt_zh_CN.qm"), QStringLiteral("网页播放器")));

    struct Case
    {
        const char *language; // null: no key
        QString title;
    };
    const Case cases[] = {
        {"EN", QStringLiteral("Page player")},
        {"Ru", QStringLiteral("Плеер страниц")},
        {"de", QStringLiteral("网页播放器")},
        {nullptr, QStringLiteral("网页播放器")},
    };
    for (const Case &c : cases) {
        PlayerUser user;
        if (c.language)
            user.set(QStringLiteral("Language"), QLatin1String(c.language));
        PlayerRun run(user, copy);
        ASSERT_TRUE(run.connect()) << (c.language ? c.language : "none") << ": PageHost did not connect";
        QStringList names;
        const bool titled = zvtest::waitUntil(
            [&] {
                run.beat();
                names = windowNamesOf(run.player().processId());
                return names.contains(c.title);
            },
            60000);
        EXPECT_TRUE(titled) << (c.language ? c.language : "none") << ": " << names.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral("PageHost")));
    }

    // Without any file the built-in title stays
    QFile::remove(install.path() + QStringLiteral("/translations/qt_zh_CN.qm"));
    PlayerUser plain;
    PlayerRun run(plain, copy);
    ASSERT_TRUE(run.connect());
    EXPECT_TRUE(zvtest::waitUntil(
        [&] {
            run.beat();
            return windowNamesOf(run.player().processId()).contains(QStringLiteral("PageHost"));
        },
        60000));
}

// "DumpLevel" 1 and 2 install the crash handler: a fatal signal leaves one report named by the
// program's prefix in the dump folder, with the process status and stack only at 2; 0 installs
// none.
TEST(PageHostSettings, TheDumpLevelInstallsTheCrashHandler)
{
    struct Case
    {
        const char *level;
        int reports;
        bool full;
    };
    const Case cases[] = {{"1", 1, false}, {"2", 1, true}, {"0", 0, false}};
    const QRegularExpression name(QStringLiteral("^ZorvaneVox_PageHost_4\\.8\\.0\\.19560_\\d{14}\\.dmp$"));
    for (const Case &c : cases) {
        PlayerUser user;
        user.set(QStringLiteral("DumpLevel"), QLatin1String(c.level));
        PlayerRun run(user, program(), zvtest::sanitizerSignalsOff());
        ASSERT_TRUE(run.connect()) << c.level;
        const QString dumps = user.data() + QStringLiteral("/Zorvane Vox/dump");
        EXPECT_EQ(QFileInfo(dumps).isDir(), c.reports > 0) << c.level << ": the dump folder is made with the handler";
        ::kill(pid_t(run.player().processId()), SIGSEGV);
        ASSERT_TRUE(run.player().waitForFinished(60000)) << c.level;
        EXPECT_EQ(run.player().exitStatus(), QProcess::CrashExit) << c.level << ": the signal ends the program";
        QStringList reports;
        QDirIterator files(dumps, QDir::Files);
        while (files.hasNext()) {
            files.next();
            reports << files.fileName();
        }
        ASSERT_EQ(reports.size(), c.reports) << c.level << ": " << reports.join(QLatin1Char(' ')).toStdString();
        if (!c.reports)
            continue;
        EXPECT_TRUE(name.match(reports.first()).hasMatch()) << reports.first().toStdString();
        QFile report(dumps + QLatin1Char('/') + reports.first());
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        EXPECT_TRUE(text.contains("SIGSEGV")) << text.left(400).constData();
        EXPECT_TRUE(text.contains("Memory maps:"));
        EXPECT_EQ(text.contains("Process status:"), c.full) << c.level;
        EXPECT_TRUE(text.contains("End of report"));
    }
}
