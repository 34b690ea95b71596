// The central-control road in the real program, by real input: "设置" > "中控配置" from the title
// bar, a package and a command made with the buttons, the address, port and bytes typed into the
// form, Test sending them to a UDP socket of the test, the splicer's connection, audio inputs and a
// linkage command edited, the list saved, and after a new start the same command found in the
// dialog and sent again.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSettings>
#include <QUdpSocket>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

namespace {

// Places in the title bar, its "设置" menu and the dialog, from their windows' top-left corners
// (the dialog without a shadow band: no compositor runs on the test's X server)
const int kCentralControlRow = 9;
const QPoint kAddPackage(339, 144);
const QPoint kFirstGroup(259, 177);
const QPoint kAddCommand(1079, 144);
const QPoint kAddress(767, 394);
const QPoint kPort(1001, 394);
const QPoint kCommandText(822, 509);
const QPoint kTest(1068, 570);
const QPoint kSaveAndClose(572, 649);
const QPoint kClose(676, 649);
const QPoint kSplicerRow(80, 183);
const QPoint kSplicerTcp(367, 175);
const QPoint kSplicerAddress(377, 203);
const QPoint kAddInput(272, 270);
const QPoint kAddLinkageCommand(260, 579);

} // namespace

class CentralControlRoad : public AcceptanceRoad
{
protected:
    // Opens "中控配置" through the title bar's "设置" menu; id 0 when it did not open.
    TopWindow openConfig(const QString &step)
    {
        return openSettingsEntry(step, kCentralControlRow, QStringLiteral("中控配置"));
    }
    // The next datagram the socket receives; empty when none came in time
    QByteArray nextDatagram(QUdpSocket &socket)
    {
        QByteArray data;
        XSession::waitFor(10000, [&] {
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(50))
                return false;
            data = socket.receiveDatagram().data();
            return true;
        });
        return data;
    }
    QJsonArray storedModules() const
    {
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        return QJsonDocument::fromJson(store.value(QStringLiteral("CentralCtrlData")).toByteArray())
            .object()
            .value(QStringLiteral("ModuleList"))
            .toArray();
    }
};

TEST_F(CentralControlRoad, ACommandMadeInTheDialogIsSentSavedAndBackAfterANewStart)
{
    NEEDS(prepare(QStringLiteral("central-control"), {QStringLiteral("1920x1080x24")}));
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QString port = QString::number(device.localPort());
    NEEDS(startProgram(QStringLiteral("start"), {}));

    {
        const QString step = QStringLiteral("command-sent");
        const TopWindow dialog = openConfig(step);
        NEEDS(dialog.id != 0);
        // 组1 > 指令1 > 命令1, to the test's socket; the command added once the group shows
        const QImage empty = lookAt(m_x, dialog);
        clickIn(dialog, kAddPackage);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, settledSince(m_x, dialog, empty), QStringLiteral("the dialog showed no new group")));
        clickIn(dialog, kAddCommand);
        clickIn(dialog, kAddress);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("127.0.0.1"));
        m_x.key(QStringLiteral("Return"));
        clickIn(dialog, kPort);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(port);
        m_x.key(QStringLiteral("Return"));
        clickIn(dialog, kCommandText);
        m_x.type(QStringLiteral("A1 B2 0c"));
        clickIn(dialog, kTest);
        const QByteArray sent = nextDatagram(device);
        check(step, sent == QByteArray::fromHex("a1b20c"),
              QStringLiteral("Test sent \"%1\" to the socket, A1 B2 0C expected").arg(QString::fromLatin1(sent.toHex(' '))));
        stepDone(step);

        // The splicer: TCP to an address, two audio inputs, a command of the first linkage action
        const QString splicer = QStringLiteral("splicer-edited");
        clickIn(dialog, kSplicerRow);
        clickIn(dialog, kSplicerTcp);
        clickIn(dialog, kSplicerAddress);
        m_x.type(QStringLiteral("10.0.0.9"));
        m_x.key(QStringLiteral("Return"));
        clickIn(dialog, kAddInput);
        clickIn(dialog, kAddInput);
        clickIn(dialog, kAddLinkageCommand);
        stepDone(splicer);

        const QString saved = QStringLiteral("list-saved");
        clickIn(dialog, kSaveAndClose);
        NEEDS(check(saved, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the dialog stayed open after \"保存并关闭\"")));
        const QJsonObject command = storedModules()
                                        .at(0).toObject()
                                        .value(QStringLiteral("commandGroups")).toArray().at(0).toObject()
                                        .value(QStringLiteral("commandPackages")).toArray().at(0).toObject()
                                        .value(QStringLiteral("commands")).toArray().at(0).toObject();
        check(saved, command.value(QStringLiteral("address")).toString() == QStringLiteral("127.0.0.1")
                         && command.value(QStringLiteral("port")).toInt() == device.localPort()
                         && command.value(QStringLiteral("commandText")).toString() == QStringLiteral("A1 B2 0c"),
              QStringLiteral("the stored command is %1").arg(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact))));
        const QJsonObject wall = storedModules().at(1).toObject();
        const QJsonArray inputs = wall.value(QStringLiteral("audioMatrixInfo")).toObject()
                                      .value(QStringLiteral("signalSourceAudioInputMap")).toArray();
        const QJsonArray linkage = wall.value(QStringLiteral("commandGroups")).toArray().at(0).toObject()
                                       .value(QStringLiteral("commandPackages")).toArray().at(0).toObject()
                                       .value(QStringLiteral("commands")).toArray();
        check(saved, wall.value(QStringLiteral("connectionType")).toInt() == 2
                         && wall.value(QStringLiteral("address")).toString() == QStringLiteral("10.0.0.9"),
              QStringLiteral("the stored splicer connects by %1 to \"%2\"")
                  .arg(wall.value(QStringLiteral("connectionType")).toInt())
                  .arg(wall.value(QStringLiteral("address")).toString()));
        check(saved, inputs.size() == 2 && inputs.at(1).toObject().value(QStringLiteral("signalSourceID")).toString() == QStringLiteral("2"),
              QStringLiteral("the stored audio inputs are %1").arg(QString::fromUtf8(QJsonDocument(inputs).toJson(QJsonDocument::Compact))));
        check(saved, linkage.size() == 1 && linkage.at(0).toObject().value(QStringLiteral("name")).toString() == QStringLiteral("命令1"),
              QStringLiteral("the stored linkage commands are %1").arg(QString::fromUtf8(QJsonDocument(linkage).toJson(QJsonDocument::Compact))));
        stepDone(saved);
        NEEDS(quitProgram(saved));
    }

    {
        const QString step = QStringLiteral("command-back");
        NEEDS(startProgram(QStringLiteral("restart"), {}));
        const TopWindow dialog = openConfig(step);
        NEEDS(dialog.id != 0);
        // The group opened, its package chosen: the stored command shows in the form
        const QImage closed = lookAt(m_x, dialog);
        clickIn(dialog, kFirstGroup);
        m_x.key(QStringLiteral("Right"));
        m_x.key(QStringLiteral("Down"));
        NEEDS(check(step, settledSince(m_x, dialog, closed), QStringLiteral("the dialog showed nothing of the stored group")));
        clickIn(dialog, kTest);
        const QByteArray sent = nextDatagram(device);
        check(step, sent == QByteArray::fromHex("a1b20c"),
              QStringLiteral("after a new start Test sent \"%1\", A1 B2 0C expected").arg(QString::fromLatin1(sent.toHex(' '))));
        stepDone(step);
        clickIn(dialog, kClose);
        quitProgram(step);
    }
}

} // namespace acceptance
