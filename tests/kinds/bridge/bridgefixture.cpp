#include "bridgefixture.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zthreadhelper.h"
#include "zvtestenv.h"

QList<int> PlayerRun::types() const
{
    QList<int> list;
    for (const auto &frame : received)
        list << frame.first;
    return list;
}

QByteArray PlayerRun::block(int type) const
{
    for (const auto &frame : received)
        if (frame.first == type)
            return frame.second;
    return QByteArray();
}

OpenMessage readOpen(const QByteArray &block)
{
    QDataStream stream(block);
    stream.setVersion(QDataStream::Qt_5_12);
    qint32 type = 0, mode = -1;
    OpenMessage open;
    stream >> type >> mode >> open.path >> open.argument;
    open.mode = mode;
    return open;
}

PlayerFolder::PlayerFolder() : m_dir(zvtest::privateRoot() + QStringLiteral("/players-XXXXXX"))
{
    // ZV_KEEP_PLAYERS keeps the scripts and records of a run for a look afterwards.
    if (qEnvironmentVariableIsSet("ZV_KEEP_PLAYERS")) {
        m_dir.setAutoRemove(false);
        std::fprintf(stderr, "player folder %s\n", qPrintable(m_dir.path()));
    }
}

void PlayerFolder::install(const QString &program, const QStringList &script, const QString &variant)
{
    const QString target = QDir(path()).filePath(program);
    if (!QFile::exists(target)) {
        ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("bridge_scriptedplayer")), target));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    }
    const QString name = variant.isEmpty() ? program : QStringLiteral("%1-%2").arg(program, variant);
    QFile file(QDir(path()).filePath(name + QStringLiteral(".script")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
}

void PlayerFolder::removeProgram(const QString &program)
{
    QFile::remove(QDir(path()).filePath(program));
}

QList<PlayerRun> PlayerFolder::runs(const QString &program) const
{
    QList<PlayerRun> list;
    const QStringList files = QDir(path()).entryList({program + QStringLiteral("-*.rec")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(QDir(path()).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        PlayerRun run;
        run.file = name;
        int writes = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const qint64 at = line.section(QLatin1Char(' '), 0, 0).toLongLong();
            const QString word = line.section(QLatin1Char(' '), 1, 1);
            const QString rest = line.section(QLatin1Char(' '), 2);
            if (word.isEmpty())
                continue;
            if (!run.startedAt)
                run.startedAt = at;
            if (word == QLatin1String("arg"))
                run.args << rest.section(QLatin1Char(' '), 1);
            else if (word == QLatin1String("script"))
                run.script = rest;
            else if (word == QLatin1String("env"))
                run.env.insert(rest.section(QLatin1Char('='), 0, 0), rest.section(QLatin1Char('='), 1));
            else if (word == QLatin1String("connected"))
                run.connectedAt = at;
            else if (word == QLatin1String("beat"))
                ++run.beats;
            else if (word == QLatin1String("recv"))
                run.received.append({rest.section(QLatin1Char(' '), 0, 0).toInt(),
                                     QByteArray::fromBase64(rest.section(QLatin1Char(' '), 1).toLatin1())});
            else if (word == QLatin1String("sent")) {
                run.sentAt << at;
                if (++writes == 2)
                    run.firstSentAfterKey = at;
            } else if (word == QLatin1String("end"))
                run.end = rest;
        }
        list << run;
    }
    return list;
}

bool PlayerFolder::waitRuns(const QString &program, int count, bool ended, int timeoutMs)
{
    return zvtest::waitUntil(
        [&] {
            const QList<PlayerRun> all = runs(program);
            if (all.size() < count)
                return false;
            if (!ended)
                return true;
            for (const PlayerRun &run : all)
                if (run.end.isEmpty())
                    return false;
            return true;
        },
        timeoutMs);
}

void BridgeTest::SetUp()
{
    ZThreadHelper *worker = ZThreadHelper::instance();
    if (!worker->invoker())
        worker->startAndWait();
    players = std::make_unique<PlayerFolder>();
    ZPlayerProtocol::setProgramFolder(players->path());
    setTimeouts(500, 5000, 8000, 100);
}

void BridgeTest::setTimeouts(int identify, int start, int work, int heartbeat)
{
    ZOfficeServer::shutDown();
    ZPlayerProtocol::Timeouts times;
    times.identify = identify;
    times.start = start;
    times.work = work;
    times.heartbeat = heartbeat;
    ZPlayerProtocol::setTimeouts(times);
    ZOfficeServer::startUp();
    ASSERT_TRUE(waitFor([] { return ZOfficeServer::instance()->isListening(); }));
}

void BridgeTest::TearDown()
{
    ZOfficeServer::shutDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZPlayerProtocol::setTimeouts(ZPlayerProtocol::Timeouts());
    ZPlayerProtocol::setProgramFolder(QString());
    // Players still running lose the connection and end; their records go with the folder.
    players->waitRuns(QStringLiteral("PageHost"), 0, true, 3000);
    players->waitRuns(QStringLiteral("DocHost"), 0, true, 3000);
    players.reset();
}

bool BridgeTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return zvtest::waitUntil(condition, timeoutMs);
}
