#include "zvgroupmaster.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "base/core/zcommandaction.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zconnection.h"
#include "drivers/hosts/zinnerpointer.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace {

const QByteArray groupKey = "zv-group-master-key";

ZLauncherClient::Options options(const QString &program, QList<quint16> peerPorts)
{
    return zvGroupOptions(groupKey, program, peerPorts);
}

QByteArray encode(const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << value;
    return bytes.toBase64();
}

QVariant decode(const QByteArray &text)
{
    QVariant value;
    QDataStream stream(QByteArray::fromBase64(text));
    stream.setVersion(QDataStream::Qt_5_12);
    stream >> value;
    return value;
}

void tellLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Counts the commands of the master that reached this host's network manager.
class Arrivals : public QObject
{
public:
    Arrivals() { ZMsgEngine::instance()->subscribe(this, ZMsg::PeerCommand); }
    ~Arrivals() override { ZMsgEngine::instance()->unsubscribe(this, ZMsg::PeerCommand); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override
    {
        const auto command = zmsg::read<ZMsg::PeerCommand>(event);
        if (command && std::get<0>(*command) == ZvGroupMaster::masterName())
            ++count;
    }
};

// The second process: the master. Lines on stdin: "send <bits> <type> <pack>", "answer <name>
// <step> <value>" ("-" for none), "leave"; lines on stdout: "ready", "meeting <name> <step>".
class MasterHost : public QObject
{
public:
    MasterHost(quint16 peerPort, int bits)
        : m_bits(bits), m_client(QStringLiteral("master"), 2, {}, options(QStringLiteral("GroupMaster"), {peerPort})),
          m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        auto &handlers = ZSDNetwork::requestHandlers();
        const ZSDNetwork::RequestHandler progress = handlers.value(-9);
        const ZSDNetwork::RequestHandler leave = handlers.value(-7);
        // What this host reports and when it leaves, seen where it arrives
        handlers.insert(-9, [this, progress](ZConnection *connection, const ZDataPack &pack) {
            const QVariant result = progress(connection, pack);
            const QString name = pack.indexedValue(0).toString();
            const double step = pack.indexedValue(1).toDouble();
            tell("meeting " + name.toUtf8().toBase64() + ' ' + QByteArray::number(step));
            // A point's opening meeting lasts 500 ms: the master answers it at once, with no value
            if (step == 0)
                answer(name, 0, QVariant());
            return result;
        });
        handlers.insert(-7, [this, leave](ZConnection *connection, const ZDataPack &pack) {
            const QVariant result = leave(connection, pack);
            restart();
            return result;
        });
        connect(&m_input, &QSocketNotifier::activated, this, &MasterHost::onInput);
        m_client.start();
        m_client.connectTo(m_localName, m_bits);
    }
    bool connected() const { return m_client.connectionNames().contains(m_localName); }
    void tell(const QByteArray &line) { tellLine(line); }
    bool finished = false;

private:
    // A fresh synchronisation with this host as the one downstream host.
    void restart()
    {
        ZInnerPointer *pointer = m_client.innerPointer();
        while (!pointer->stack().isEmpty())
            pointer->finish();
        pointer->quitSync();
        pointer->beginSync(true, m_bits);
    }
    void answer(const QString &name, double step, const QVariant &value)
    {
        ZInnerPointer *pointer = m_client.innerPointer();
        const ZInnerPointer::Stack reported = pointer->childStack(m_localName);
        int upTo = -1;
        for (int i = 0; i < reported.size(); ++i) {
            if (reported.at(i).name == name && reported.at(i).schedule == step)
                upTo = i;
        }
        // This host has gone on: a later meeting is answered instead
        if (upTo < 0)
            return;
        for (int i = 0; i <= upTo; ++i) {
            const bool last = i == upTo;
            pointer->updateSelf(reported.at(i).name, reported.at(i).schedule, [last, value] { return last ? value : QVariant(); });
        }
    }
    void onInput()
    {
        char chunk[65536];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            finished = true;
            m_input.setEnabled(false);
            return;
        }
        m_buffer.append(chunk, int(got));
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = m_buffer.left(end).split(' ');
            m_buffer.remove(0, end + 1);
            if (words.value(0) == "send" && words.size() == 4) {
                restart();
                m_client.sendToRelated(words.at(1).toInt(), words.at(2).toInt(),
                                       ZDataPack::fromByteArray(QByteArray::fromBase64(words.at(3))), QString());
            } else if (words.value(0) == "answer" && words.size() == 4) {
                answer(QString::fromUtf8(QByteArray::fromBase64(words.at(1))), words.at(2).toDouble(),
                       words.at(3) == "-" ? QVariant() : decode(words.at(3)));
            } else if (words.value(0) == "leave") {
                ZInnerPointer *pointer = m_client.innerPointer();
                while (!pointer->stack().isEmpty())
                    pointer->finish();
                pointer->quitSync();
            }
        }
    }

    int m_bits;
    // The test host, named as its role has it
    const QString m_localName = ZvGroupPeer::nameOf(qEnvironmentVariableIntValue("ZV_GROUP_LOCAL_ROLE"));
    ZLauncherClient m_client;
    QSocketNotifier m_input;
    QByteArray m_buffer;
};

int groupMasterHost()
{
    MasterHost master(quint16(qEnvironmentVariableIntValue("ZV_GROUP_LOCAL_PORT")), qEnvironmentVariableIntValue("ZV_GROUP_BITS"));
    if (!zvtest::waitUntil([&] { return master.connected(); }, 20000))
        return 1;
    master.tell("ready");
    // Until the test closes the line
    while (!master.finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}
const zvtest::ChildRole masterRole("group-master", &groupMasterHost);

// A command type no host runs: it only marks a place in the stream of commands.
constexpr int MarkerType = 9952;

} // namespace

ZLauncherClient::Options zvGroupOptions(const QByteArray &key, const QString &program, QList<quint16> peerPorts)
{
    ZLauncherClient::Options o;
    o.groupKey = key;
    o.address = QHostAddress::LocalHost;
    o.port = 0;
    o.peerPorts = peerPorts;
    o.program = program;
    o.version = QStringLiteral("1.0");
    o.heartbeatMs = 200;
    o.retryMs = 300;
    o.beaconMs = 300;
    return o;
}

ZvGroupPeer::ZvGroupPeer(const QString &childRole, int role, QMap<QString, QString> env, QList<quint16> peerPorts)
{
    m_local = std::make_unique<ZLauncherClient>(QStringLiteral("local"), role, QMap<QString, ZDataPack>(),
                                                options(QStringLiteral("GroupLocal"), peerPorts));
    m_local->start();
    ZSDNetwork::instance()->setClient(m_local.get());
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), childRole);
    env.insert(QStringLiteral("ZV_GROUP_LOCAL_PORT"), QString::number(m_local->listeningPort()));
    env.insert(QStringLiteral("ZV_GROUP_LOCAL_ROLE"), QString::number(role));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        environment.insert(it.key(), it.value());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, this, &ZvGroupPeer::onOutput);
    QObject::connect(&m_process, &QProcess::readyReadStandardError, this,
                     [this] { std::fputs(m_process.readAllStandardError().constData(), stderr); });
    m_process.start(QCoreApplication::applicationFilePath(), QStringList());
    m_started = m_process.waitForStarted(10000);
}

ZvGroupPeer::~ZvGroupPeer()
{
    // The lines still coming are read no more: the derived host is gone
    QObject::disconnect(&m_process, nullptr, this, nullptr);
    ZSDNetwork::instance()->setClient(nullptr);
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_local.reset();
}

void ZvGroupPeer::waitReady(const std::function<bool()> &related)
{
    if (!m_started)
        return;
    zvtest::waitUntil([&] { return m_childReady && related(); }, 30000);
    m_ready = m_childReady && related();
}

QString ZvGroupPeer::localName()
{
    return nameOf(2);
}

QString ZvGroupPeer::nameOf(int role)
{
    // A display host is named by its address alone
    return role == 16 ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.1:GroupLocal");
}

void ZvGroupPeer::write(const QByteArray &line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

void ZvGroupPeer::onOutput()
{
    m_buffer += m_process.readAllStandardOutput();
    int end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QList<QByteArray> words = m_buffer.left(end).split(' ');
        m_buffer.remove(0, end + 1);
        if (words.value(0) == "ready")
            m_childReady = true;
        else
            onLine(words);
    }
}

ZvGroupMaster::ZvGroupMaster(int role, int bits)
    : ZvGroupPeer(QStringLiteral("group-master"), role, {{QStringLiteral("ZV_GROUP_BITS"), QString::number(bits)}})
{
    waitReady([this] { return !m_local->upstreamName(0xFFFF).isEmpty(); });
}

QString ZvGroupMaster::masterName()
{
    return QStringLiteral("127.0.0.1:GroupMaster");
}

bool ZvGroupMaster::run(const ZCMD::ZCommandPtr &command, int timeoutMs)
{
    return command && run(command->type(), command->pack(), timeoutMs);
}

bool ZvGroupMaster::run(int type, const ZDataPack &pack, int timeoutMs)
{
    if (!ready())
        return false;
    Arrivals arrivals;
    write("send " + QByteArray::number(ZSDNetwork::instance()->role()) + ' ' + QByteArray::number(type) + ' '
          + pack.toByteArray().toBase64());
    if (!zvtest::waitUntil([&] { return arrivals.count > 0; }, timeoutMs))
        return false;
    // The command was queued behind the message; a call queued now runs once it has run
    bool ran = false;
    ZCMD::postToMainThread([&ran] { ZCMD::ZCommandManager::instance()->runPosted([&ran] { ran = true; }); });
    return zvtest::waitUntil([&] { return ran; }, timeoutMs);
}

QStringList ZvGroupMaster::meetingsOf(const QString &method) const
{
    QStringList found;
    for (const QString &meeting : meetings) {
        const QString name = meeting.section(QLatin1Char(':'), 0, -2);
        if (name.section(QLatin1Char('@'), 1, 1) == method)
            found << method + QLatin1Char(':') + meeting.section(QLatin1Char(':'), -1);
    }
    return found;
}

void ZvGroupMaster::onLine(const QList<QByteArray> &words)
{
    if (words.value(0) != "meeting" || words.size() != 3)
        return;
    const QString name = QString::fromUtf8(QByteArray::fromBase64(words.at(1)));
    const double schedule = words.at(2).toDouble();
    const int step = int(schedule);
    // Half steps report that an inner point was left: the master has nothing to answer
    if (schedule != double(step))
        return;
    meetings << name + QLatin1Char(':') + QString::number(step);
    if (onMeeting)
        onMeeting(name, step);
    if (leaves.contains(step)) {
        write("leave");
        return;
    }
    if (silences.contains(step))
        return;
    bool given = answers.contains(step);
    QVariant value = answers.value(step);
    if (!given && answerFor)
        value = answerFor(step, &given);
    write("answer " + words.at(1) + ' ' + words.at(2) + ' ' + (given ? encode(value) : QByteArray("-")));
}

ZvGroupSlave::ZvGroupSlave(int role)
{
    m_slave = std::make_unique<ZLauncherClient>(QStringLiteral("slave"), role, QMap<QString, ZDataPack>(),
                                                options(QStringLiteral("GroupSlave"), {}));
    m_slave->start();
    m_local = std::make_unique<ZLauncherClient>(QStringLiteral("local"), 2, QMap<QString, ZDataPack>(),
                                                options(QStringLiteral("GroupLocal"), {m_slave->listeningPort()}));
    m_local->start();
    ZSDNetwork::instance()->setClient(m_local.get());
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZMsgEngine::instance()->subscribe(this, ZMsg::PeerCommand);
    // The wake-ups and leaves that reach the slave, read where they arrive
    auto &handlers = ZSDNetwork::requestHandlers();
    m_handlers.insert(-8, handlers.value(-8));
    handlers.insert(-8, [this, wake = handlers.value(-8)](ZConnection *connection, const ZDataPack &pack) {
        if (connection && connection->client() == m_slave.get())
            wakes.append({pack.indexedValue(0).toString(), pack.indexedValue(1).toDouble(), pack.indexedValue(2)});
        return wake(connection, pack);
    });
    m_local->connectTo(slaveName(), role);
    m_ready = zvtest::waitUntil([this] { return m_local->connectionNames().contains(slaveName())
                                                && !m_slave->upstreamName(0xFFFF).isEmpty(); },
                                20000);
}

ZvGroupSlave::~ZvGroupSlave()
{
    ZMsgEngine::instance()->unsubscribe(this, ZMsg::PeerCommand);
    for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it)
        ZSDNetwork::requestHandlers().insert(it.key(), it.value());
    ZSDNetwork::instance()->setClient(nullptr);
    m_local.reset();
    m_slave.reset();
}

void ZvGroupSlave::customEvent(QEvent *event)
{
    const auto read = zmsg::read<ZMsg::PeerCommand>(event);
    if (!read)
        return QObject::customEvent(event);
    const ZNetCommandMessage &command = *read;
    // The slave names this host so; this host would name the slave otherwise
    if (std::get<0>(command) != ZvGroupPeer::localName())
        return;
    // Everything sent before it has been read
    if (std::get<1>(command) == MarkerType) {
        m_marked = true;
        return;
    }
    received.append({std::get<1>(command), std::get<2>(command)});
    ZInnerPointer *pointer = m_slave->innerPointer();
    while (!pointer->stack().isEmpty())
        pointer->finish();
    pointer->quitSync();
    pointer->beginSync(false, 0xFFFF);
    if (m_ahead.isEmpty())
        pointer->updateSelf(QStringLiteral("elsewhere"), 0, {});
    else
        pointer->updateSelf(m_ahead, 1e9, {});
}

QList<int> ZvGroupSlave::receivedTypes() const
{
    QList<int> types;
    for (const Received &command : received)
        types << command.type;
    return types;
}

QVariant ZvGroupSlave::wokenWith(const QString &pointName, int step) const
{
    for (const Wake &wake : wakes) {
        if (wake.name == pointName && wake.step == step)
            return wake.value;
    }
    return QVariant();
}

QList<int> ZvGroupSlave::wokenSteps(const QString &pointName) const
{
    QList<int> steps;
    for (const Wake &wake : wakes) {
        if (wake.name == pointName && wake.step == int(wake.step))
            steps << int(wake.step);
    }
    return steps;
}

namespace {
// A command of this host for every kind of related host, whose redo runs the call.
class Within : public ZCMD::ZCommandAction
{
public:
    explicit Within(std::function<void()> call) : m_call(std::move(call)) {}
    int type() const override { return 9951; }
    void redo() override { m_call(); }

protected:
    int attributes() const override { return ZCMD::ToBackup | ZCMD::ToSlave | ZCMD::ToDisplay; }

private:
    std::function<void()> m_call;
};
} // namespace

bool ZvGroupSlave::runWithin(const QString &pointName, const std::function<void()> &call)
{
    if (!ready())
        return false;
    aheadIn(pointName);
    wakes.clear();
    ZConfiger *config = ZConfiger::instance();
    const QVariant sync = config->configVariant(QStringLiteral("SyncCommandEnable"));
    config->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ZCMD::ZCommandManager::instance()->execute(QSharedPointer<Within>::create(call));
    config->setConfigValue(QStringLiteral("SyncCommandEnable"), sync);
    // Sent after the wake-ups and the leave: once it is read, they have been
    m_marked = false;
    m_local->sendToRelated(0xFFFF, MarkerType, ZDataPack(), QString());
    return zvtest::waitUntil([&] { return m_marked; }, 10000);
}


QString ZvGroupSlave::slaveName()
{
    return QStringLiteral("127.0.0.1:GroupSlave");
}
