#include "zvgroupmaster.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "zanydataevent.h"
#include "zcommandmanager.h"
#include "zconnection.h"
#include "zinnerpointer.h"
#include "zlauncherclient.h"
#include "zmsgengine.h"
#include "zprojectmanager.h"
#include "zsdnetwork.h"
#include "zvtestenv.h"

namespace {

const QByteArray groupKey = "zv-group-master-key";

ZLauncherClient::Options options(const QString &program, QList<quint16> peerPorts)
{
    ZLauncherClient::Options o;
    o.groupKey = groupKey;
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

// Counts the commands of the master that reached this host's network manager.
class Arrivals : public QObject
{
public:
    Arrivals() { ZMsgEngine::instance()->subscribe(this, 2520); }
    ~Arrivals() override { ZMsgEngine::instance()->unsubscribe(this, 2520); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override
    {
        auto *message = dynamic_cast<ZAnyDataEvent *>(event);
        if (message && message->holds<ZNetCommandMessage>()
            && std::get<0>(message->value<ZNetCommandMessage>()) == ZvGroupMaster::masterName())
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
            tell("meeting " + pack.indexedValue(0).toString().toUtf8().toBase64() + ' '
                 + QByteArray::number(pack.indexedValue(1).toDouble()));
            return result;
        });
        handlers.insert(-7, [this, leave](ZConnection *connection, const ZDataPack &pack) {
            const QVariant result = leave(connection, pack);
            restart();
            return result;
        });
        connect(&m_input, &QSocketNotifier::activated, this, &MasterHost::onInput);
        m_client.start();
        m_client.connectTo(ZvGroupMaster::localName(), m_bits);
    }
    bool connected() const { return m_client.connectionNames().contains(ZvGroupMaster::localName()); }
    void tell(const QByteArray &line)
    {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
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
        const ZInnerPointer::Stack reported = pointer->childStack(ZvGroupMaster::localName());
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
    ZLauncherClient m_client;
    QSocketNotifier m_input;
    QByteArray m_buffer;
};

int groupMasterHost()
{
    MasterHost master(quint16(qEnvironmentVariableIntValue("ZV_GROUP_PORT")), qEnvironmentVariableIntValue("ZV_GROUP_BITS"));
    if (!zvtest::waitUntil([&] { return master.connected(); }, 20000))
        return 1;
    master.tell("ready");
    // Until the test closes the line
    while (!master.finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}
const zvtest::ChildRole masterRole("group-master", &groupMasterHost);

} // namespace

ZvGroupMaster::ZvGroupMaster(int role, int bits)
{
    m_local = std::make_unique<ZLauncherClient>(QStringLiteral("local"), role, QMap<QString, ZDataPack>(),
                                                options(QStringLiteral("GroupLocal"), {}));
    m_local->start();
    ZSDNetwork::instance()->setClient(m_local.get());
    // A host takes commands from the group only with a project open
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("group-master"));
    env.insert(QStringLiteral("ZV_GROUP_PORT"), QString::number(m_local->listeningPort()));
    env.insert(QStringLiteral("ZV_GROUP_BITS"), QString::number(bits));
    m_master.setProcessEnvironment(env);
    m_master.setProcessChannelMode(QProcess::SeparateChannels);
    m_master.setReadChannel(QProcess::StandardOutput);
    QObject::connect(&m_master, &QProcess::readyReadStandardOutput, this, &ZvGroupMaster::onOutput);
    QObject::connect(&m_master, &QProcess::readyReadStandardError, this,
                     [this] { std::fputs(m_master.readAllStandardError().constData(), stderr); });
    m_master.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!m_master.waitForStarted(10000))
        return;
    zvtest::waitUntil([this] { return m_ready && !m_local->upstreamName(0xFFFF).isEmpty(); }, 30000);
    m_ready = m_ready && !m_local->upstreamName(0xFFFF).isEmpty();
}

ZvGroupMaster::~ZvGroupMaster()
{
    ZSDNetwork::instance()->setClient(nullptr);
    m_master.closeWriteChannel();
    if (!m_master.waitForFinished(10000)) {
        m_master.kill();
        m_master.waitForFinished(5000);
    }
    m_local.reset();
}

QString ZvGroupMaster::localName()
{
    return QStringLiteral("127.0.0.1:GroupLocal");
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
    if (!m_ready)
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

void ZvGroupMaster::write(const QByteArray &line)
{
    m_master.write(line + '\n');
    m_master.waitForBytesWritten(5000);
}

void ZvGroupMaster::onOutput()
{
    m_buffer += m_master.readAllStandardOutput();
    int end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QList<QByteArray> words = m_buffer.left(end).split(' ');
        m_buffer.remove(0, end + 1);
        if (words.value(0) == "ready") {
            m_ready = true;
            continue;
        }
        if (words.value(0) != "meeting" || words.size() != 3)
            continue;
        const QString name = QString::fromUtf8(QByteArray::fromBase64(words.at(1)));
        const double schedule = words.at(2).toDouble();
        const int step = int(schedule);
        // Half steps report that an inner point was left: the master has nothing to answer
        if (schedule != double(step))
            continue;
        meetings << name + QLatin1Char(':') + QString::number(step);
        if (onMeeting)
            onMeeting(name, step);
        if (leaves.contains(step)) {
            write("leave");
            continue;
        }
        if (silences.contains(step))
            continue;
        bool given = answers.contains(step);
        QVariant value = answers.value(step);
        if (!given && answerFor)
            value = answerFor(step, &given);
        write("answer " + words.at(1) + ' ' + words.at(2) + ' ' + (given ? encode(value) : QByteArray("-")));
    }
}
