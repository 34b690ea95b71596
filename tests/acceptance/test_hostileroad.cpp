// Hostile peers against the running program: `zorvane` on an X server of its own with remote
// control, OSC and the group of hosts switched on, every port a free one named in its settings.
// Strangers hold connections that never log in, guessers burst wrong passwords, a desk floods
// its OSC port with damaged and oversized datagrams and a host without the key sends bogus
// hellos and frames, while the real tablet logs in and drives the show, the desk's real message
// runs and the operator's window opens a page and paints it.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QJsonDocument>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>
#include <functional>
#include <memory>
#include <vector>

#include "acceptanceroad.h"
#include "remoteclient.h"
#include "xsession.h"

namespace acceptance {

namespace hostileroad {

// The "设置" menu's "DMX映射" page and its close button, from the page's top-left corner
const int kDmxRow = 5;
const QPoint kPageClose(704, 14);

quint16 freeTcpPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : quint16(0);
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : quint16(0);
}

// An OSC string: its bytes, a terminating zero, padded to four
QByteArray oscString(const QByteArray &text)
{
    QByteArray out = text;
    out.append('\0');
    while (out.size() % 4)
        out.append('\0');
    return out;
}

// An OSC message of that address with `count` float arguments of that value
QByteArray oscFloats(const QByteArray &address, int count, float value)
{
    QByteArray out = oscString(address) + oscString(',' + QByteArray(count, 'f'));
    quint32 bits = 0;
    memcpy(&bits, &value, sizeof bits);
    char word[4];
    qToBigEndian(bits, word);
    for (int i = 0; i < count; ++i)
        out.append(word, 4);
    return out;
}

QByteArray loginText(const QString &password, int n)
{
    const QJsonObject message{{QStringLiteral("ZorvaneMsg"), QStringLiteral("ZorvaneMsg_Authentication")},
                              {QStringLiteral("identificationID"), QStringLiteral("guess-%1").arg(n)},
                              {QStringLiteral("params"),
                               QJsonObject{{QStringLiteral("username"), QStringLiteral("pad")},
                                           {QStringLiteral("password"), password},
                                           {QStringLiteral("deviceid"), QStringLiteral("guesser")},
                                           {QStringLiteral("ip"), QStringLiteral("203.0.113.7")}}}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace hostileroad

class HostileRoad : public AcceptanceRoad
{
protected:
    // Remote control on, this host the master, the tablet's user, the OSC input and the group's
    // network on free ports
    bool writeSettings()
    {
        m_oscPort = hostileroad::freeUdpPort();
        m_hostPort = hostileroad::freeTcpPort();
        quint16 peerPort = hostileroad::freeTcpPort();
        while (peerPort == m_hostPort)
            peerPort = hostileroad::freeTcpPort();
        const bool written = writeTabletSettings(remotetest::serverPort(),
                                                 {{QStringLiteral("OSCInEnable"), true},
                                                  {QStringLiteral("OSCInPort"), int(m_oscPort)},
                                                  {QStringLiteral("GroupKey"), QStringLiteral("hostile-road-group")},
                                                  {QStringLiteral("SDNetworkInterface"), QStringLiteral("127.0.0.1")},
                                                  {QStringLiteral("SDNetworkPort"), int(m_hostPort)},
                                                  {QStringLiteral("SDNetworkPeerPorts"), QString::number(peerPort)}});
        return written && m_oscPort && m_hostPort && peerPort;
    }
    // Whether the tablet's show is blacked out, as the program answers it
    bool blackedOut(remotetest::RemoteClient &tablet)
    {
        return tablet.request(QStringLiteral("ZorvaneMsg_GetBlackScreen"))
            .value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool();
    }
    // The tablet's heartbeat is answered
    bool beats(remotetest::RemoteClient &tablet)
    {
        return tablet.request(QStringLiteral("ZorvaneMsg_HeartBeat"), QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("tablet-1")}})
                   .value(QStringLiteral("code")).toInt() == 1;
    }
    // Whether the tablet heard the volume change to that value (in time)
    bool volumePushed(remotetest::RemoteClient &tablet, int volume, int timeoutMs = 15000)
    {
        return XSession::waitFor(timeoutMs, [&] {
            for (QJsonObject next = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"), 0); !next.isEmpty();
                 next = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"), 0)) {
                if (!next.contains(QStringLiteral("identificationID"))
                    && next.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt() == volume)
                    return true;
            }
            return false;
        });
    }
    // A connection from that loopback address (another host to the program) to the group's port;
    // null when it never connected
    std::unique_ptr<QTcpSocket> hostSocket(const QString &from)
    {
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->bind(QHostAddress(from)))
            return nullptr;
        // Connected once: one over the program's bound of handshakes is closed again at once
        QTcpSocket *raw = socket.get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw] { raw->setProperty("connected", true); });
        raw->connectToHost(QHostAddress::LocalHost, m_hostPort);
        if (!XSession::waitFor(10000, [raw] { return raw->property("connected").toBool(); }))
            return nullptr;
        return socket;
    }
    static bool allClosed(const std::vector<std::unique_ptr<remotetest::SilentClient>> &clients)
    {
        for (const auto &client : clients) {
            if (!client->isClosed())
                return false;
        }
        return true;
    }

    quint16 m_oscPort = 0;
    quint16 m_hostPort = 0;
};

TEST_F(HostileRoad, StrangersGuessersABadDeskAndABogusHostNeitherLockOutNorFreezeNorSteerTheShow)
{
    NEEDS(prepare(QStringLiteral("hostile"), {QStringLiteral("1920x1080x24")}));
    NEEDS(check(QStringLiteral("start"), writeSettings(), QStringLiteral("the settings file could not be written")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    // OSC actions run only in an open project
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("hostile-show"), false));

    // Strangers from five other hosts: four connections each that never log in (more than the
    // sixteen places), and a fifth from one of them, which is closed on arrival
    std::vector<std::unique_ptr<remotetest::SilentClient>> strangers;
    {
        const QString step = QStringLiteral("strangers-hold");
        for (int host = 0; host < 5; ++host) {
            for (int i = 0; i < 4; ++i) {
                auto stranger = std::make_unique<remotetest::SilentClient>();
                const QHostAddress from(QStringLiteral("127.0.0.%1").arg(10 + host));
                NEEDS(check(step, stranger->open(0, from),
                            QStringLiteral("no remote-control server on 127.0.0.1:%1 for a stranger from %2 (log %3)")
                                .arg(remotetest::serverPort())
                                .arg(from.toString(), m_log)));
                // Asked before any login: never obeyed
                stranger->sendText(R"({"ZorvaneMsg":"ZorvaneMsg_BlackScreen","identificationID":"s","params":{"blackscreen":true}})");
                strangers.push_back(std::move(stranger));
            }
        }
        remotetest::SilentClient fifth;
        NEEDS(check(step, fifth.open(0, QHostAddress(QStringLiteral("127.0.0.10"))), QStringLiteral("the fifth stranger could not connect")));
        check(step, XSession::waitFor(10000, [&] { return fifth.isClosed(); }),
              QStringLiteral("a fifth connection from one address that has not logged in was kept"));
        stepDone(step);
    }

    remotetest::RemoteClient tablet;
    {
        // The real tablet gets in while the strangers hold their connections
        const QString step = QStringLiteral("tablet-in");
        NEEDS(check(step, tablet.open(), QStringLiteral("the tablet could not connect beside the strangers")));
        const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tablet-1"));
        NEEDS(check(step, welcome.value(QStringLiteral("code")).toInt() == 1,
                    QStringLiteral("with twenty strangers connected the login was answered ") + tablet.texts().join(QLatin1Char(' '))));
        check(step, !blackedOut(tablet), QStringLiteral("a stranger's black-out before login was obeyed"));
        // The show on the output: the desk's black-out and volume act there
        tablet.request(QStringLiteral("ZorvaneMsg_PretidingModeChanged"), QJsonObject{{QStringLiteral("realMode"), true}});
        NEEDS(check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("RealMode")).toBool(); }),
                    QStringLiteral("the program did not store the work mode \"RealMode\" true")));
        stepDone(step);
    }

    std::vector<std::unique_ptr<remotetest::SilentClient>> guessers;
    {
        // A burst of 600 wrong passwords from sixteen connections of four other hosts, 30 each
        const QString step = QStringLiteral("guess-burst");
        int n = 0;
        for (int host = 0; host < 4; ++host) {
            for (int i = 0; i < 4; ++i) {
                auto guesser = std::make_unique<remotetest::SilentClient>();
                NEEDS(check(step, guesser->open(0, QHostAddress(QStringLiteral("127.0.0.%1").arg(30 + host))),
                            QStringLiteral("a guesser could not connect")));
                for (int k = 0; k < 30; ++k, ++n)
                    guesser->sendText(hostileroad::loginText(QStringLiteral("guess%1").arg(n), n));
                guessers.push_back(std::move(guesser));
            }
        }
        // Meanwhile the operator opens a page of the window and it paints, and the tablet is served
        const TopWindow page = openSettingsEntry(step, hostileroad::kDmxRow, QStringLiteral("DMX映射"));
        NEEDS(check(step, page.id != 0 && waitPainted(page, 10000), QStringLiteral("the page did not paint during the burst")));
        check(step, beats(tablet), QStringLiteral("the tablet's heartbeat went unanswered during the burst"));
        const QJsonObject volume = tablet.request(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 30}});
        check(step, volume.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt() == 30,
              QStringLiteral("the tablet's volume was answered ") + QString::fromUtf8(QJsonDocument(volume).toJson(QJsonDocument::Compact)));
        clickIn(page, hostileroad::kPageClose);
        check(step, XSession::waitFor(10000, [&] { return !isShown(page); }), QStringLiteral("the page stayed open after its close button"));
        // Each guesser is closed after its third failure
        check(step, XSession::waitFor(60000, [&] { return allClosed(guessers); }),
              QStringLiteral("a guesser's connection was kept"));
        // Guesses are answered (refused), each address waiting longer after each failure: at
        // least one an address, never more than three a connection
        int answered = 0;
        int most = 0;
        for (const auto &guesser : guessers) {
            const int answers = guesser->countText("ZorvaneMsg_Authentication");
            answered += answers;
            most = qMax(most, answers);
        }
        check(step, answered >= 4 && most <= 3,
              QStringLiteral("%1 guesses were answered, at most %2 on one connection").arg(answered).arg(most));
        check(step, tablet.isConnected() && beats(tablet), QStringLiteral("the tablet lost its connection in the burst"));
        stepDone(step);
    }

    {
        // A desk floods the OSC port: damaged datagrams and black-outs of too many arguments;
        // then its real black-out runs
        const QString step = QStringLiteral("osc-flood");
        QUdpSocket desk;
        const QByteArray oversized = hostileroad::oscFloats("/osc/Black", 200, 1.0f);
        QList<QByteArray> damaged = {
            QByteArray("/osc/Black"),                               // no terminator, no type tags
            hostileroad::oscString("/osc/Black") + ",ffff",         // tags without their arguments
            hostileroad::oscString("/osc/Black") + hostileroad::oscString(",s") + "unterminated",
            QByteArray(2000, '\xff'),
            hostileroad::oscString("#bundle") + QByteArray(8, '\0') + QByteArray::fromHex("7fffffff"),
            // A type tag with a final newline, then its one int
            hostileroad::oscString("/x") + hostileroad::oscString(",i\n") + QByteArray::fromHex("00000001"),
        };
        // Every control character in a tag, last and between readable tags
        for (char c = 1; c < 0x20; ++c) {
            damaged << hostileroad::oscString("/osc/Black") + hostileroad::oscString(QByteArray(",f") + c) + QByteArray(8, '\0')
                    << hostileroad::oscString("/osc/Black") + hostileroad::oscString(QByteArray(",") + c + 'f') + QByteArray(8, '\0');
        }
        damaged << hostileroad::oscString("/osc/Black") + hostileroad::oscString(",f\x7f") + QByteArray(8, '\0');
        for (int round = 0; round < 40; ++round) {
            for (const QByteArray &datagram : damaged)
                desk.writeDatagram(datagram, QHostAddress::LocalHost, m_oscPort);
            desk.writeDatagram(oversized, QHostAddress::LocalHost, m_oscPort);
        }
        check(step, beats(tablet), QStringLiteral("the tablet's heartbeat went unanswered during the flood"));
        // A datagram sent while the port's buffer is still full of the flood may be dropped (it is
        // UDP): the desk sends it again each second until its effect is seen
        const auto sentUntil = [&](const QByteArray &datagram, const std::function<bool()> &seen) {
            for (int attempt = 0; attempt < 15; ++attempt) {
                desk.writeDatagram(datagram, QHostAddress::LocalHost, m_oscPort);
                if (seen())
                    return true;
            }
            return false;
        };
        // The desk's volume, sent after the flood, shows the flood was read
        check(step, sentUntil(hostileroad::oscFloats("/osc/play/GlobalVolume", 1, 0.55f),
                              [&] { return volumePushed(tablet, 55, 1000); }),
              QStringLiteral("the desk's volume after the flood was not carried out"));
        check(step, !blackedOut(tablet), QStringLiteral("a datagram of 200 arguments blacked the show out"));
        // The desk's real message is read after the flood: the show goes black
        check(step, sentUntil(hostileroad::oscFloats("/osc/Black", 1, 1.0f),
                              [&] { return XSession::waitFor(1000, [&] { return blackedOut(tablet); }); }),
              QStringLiteral("the desk's real black-out did not run after the flood"));
        tablet.request(QStringLiteral("ZorvaneMsg_BlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), false}});
        check(step, XSession::waitFor(15000, [&] { return !blackedOut(tablet); }), QStringLiteral("the tablet could not end the black-out"));
        stepDone(step);
    }

    {
        // A host without the key: a hello line that never ends, a bogus hello with a frame after
        // it, and a crowd of handshakes that say nothing; each is closed, none steers the show
        const QString step = QStringLiteral("bogus-host");
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        auto endless = hostSocket(QStringLiteral("127.0.0.50"));
        NEEDS(check(step, endless != nullptr, QStringLiteral("nothing listens on the group's port %1").arg(m_hostPort)));
        endless->write(QByteArray(1024 * 1024, 'Z'));
        auto bogus = hostSocket(QStringLiteral("127.0.0.51"));
        NEEDS(check(step, bogus != nullptr, QStringLiteral("the bogus host could not connect")));
        bogus->write("ZVGROUP 1 0 " + QByteArray(16, 'A').toBase64() + ' ' + QByteArray("record").toBase64() + ' '
                     + QByteArray("127.0.0.1:Vox").toBase64() + "\n<<" + QByteArray(64, '\x7f') + ">>");
        sockets.push_back(std::move(endless));
        sockets.push_back(std::move(bogus));
        for (int i = 0; i < 40; ++i) {
            auto idle = hostSocket(QStringLiteral("127.0.0.52"));
            NEEDS(check(step, idle != nullptr, QStringLiteral("a silent handshake could not connect")));
            sockets.push_back(std::move(idle));
        }
        check(step, beats(tablet), QStringLiteral("the tablet's heartbeat went unanswered with the bogus host"));
        check(step, XSession::waitFor(30000, [&] {
                  for (const auto &socket : sockets) {
                      if (socket->state() != QAbstractSocket::UnconnectedState)
                          return false;
                  }
                  return true;
              }),
              QStringLiteral("a connection of the bogus host was kept past the handshake's deadline"));
        check(step, !blackedOut(tablet), QStringLiteral("the bogus host's frame changed the show"));
        stepDone(step);
    }

    {
        // The strangers' time ran out; the tablet is still served and the window still answers
        const QString step = QStringLiteral("after");
        check(step, XSession::waitFor(60000, [&] { return allClosed(strangers); }),
              QStringLiteral("a connection that never logged in was kept past its deadline"));
        int obeyed = 0;
        for (const auto &stranger : strangers)
            obeyed += stranger->countText("ZorvaneMsg_BlackScreen");
        check(step, obeyed == 0, QStringLiteral("%1 strangers were answered a black-out").arg(obeyed));
        check(step, tablet.isConnected() && beats(tablet), QStringLiteral("the tablet lost its connection"));
        const TopWindow page = openSettingsEntry(step, hostileroad::kDmxRow, QStringLiteral("DMX映射"));
        NEEDS(check(step, page.id != 0 && waitPainted(page, 10000), QStringLiteral("the page did not paint after the attacks")));
        clickIn(page, hostileroad::kPageClose);
        check(step, XSession::waitFor(10000, [&] { return !isShown(page); }), QStringLiteral("the page stayed open after its close button"));
        check(step, m_program->running(), QStringLiteral("the program ended"));
        stepDone(step);
    }
}

} // namespace acceptance
