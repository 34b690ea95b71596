// The system settings' "DMX" and "OSC" pages end to end: the keys collected after Ok run as the
// settings command, and then the Art-Net receiver takes the chosen universe's ArtDmx datagrams
// only, and the OSC input hears a python3 client on the new port.
#include <QProcess>
#include <QUdpSocket>

#include "artnetsender.h"
#include "externalfixture.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "surfaces/dialogs/settings/zglobaldmxset.h"
#include "surfaces/dialogs/settings/zglobaloscset.h"
#include "drivers/external/osc/zosc.h"
#include "actions/commands/zsyssetting.h"
#include "zvtestenv.h"

#include <QComboBox>
#include <QLineEdit>

using namespace externaltest;

namespace settingsdevicepagestest {

class DevicePages : public ExternalControlTest
{
protected:
    // The page's changed keys as the dialog's Ok runs them
    static void accept(const QVariantMap &changed)
    {
        if (!changed.isEmpty())
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(changed)));
    }
};

TEST_F(DevicePages, TheDmxInputTakesTheUniverseChosenOnThePage)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("DMXSubNet"), 0);
    config->setConfigValue(QStringLiteral("DMXUniverse"), 0);
    ZDmx *dmx = receiverOnFreePort();
    ASSERT_NE(dmx->boundPort(), 0);
    const quint16 port = dmx->boundPort();
    QList<QByteArray> received;
    const QMetaObject::Connection connection = QObject::connect(
        dmx, &ZExternalControlDevice::controlAction,
        [&](ECD_Type, ECD_ID, QString, int, QByteArray data) { received << data; });

    {
        ZGlobalDmxSet page;
        page.findChild<QComboBox *>(QStringLiteral("cbSubNet"))->setCurrentIndex(1);
        page.findChild<QComboBox *>(QStringLiteral("cbUniverse"))->setCurrentIndex(3);
        QVariantMap changed;
        page.getChangedSettings(changed);
        EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("DMXSubNet"), 1}, {QStringLiteral("DMXUniverse"), 3}}));
        accept(changed);
    }
    ASSERT_TRUE(zvtest::waitUntil([config] { return config->getConfigInt(QStringLiteral("DMXUniverse")) == 3; }, 5000));
    const QByteArray wanted = frame({{1, 11}});
    const QByteArray other = frame({{1, 99}});
    // SubUni: the sub-net in the high four bits, the universe in the low four
    const SendResult sent = sendDatagrams(port, {artDmx(0x00, other), artDmx(0x13, wanted), artDmx(0x31, other)}, 300);
    ASSERT_TRUE(sent.ran) << qPrintable(sent.error);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, QList<QByteArray>{wanted});
    QObject::disconnect(connection);
}

TEST_F(DevicePages, AfterOkTheOscInputListensOnTheNewPort)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("OSCInEnable"), false);
    config->setConfigValue(QStringLiteral("OSCInPort"), 0);
    const quint16 port = freeUdpPort();
    ZOsc *osc = ZOsc::instance();
    {
        ZGlobalOscSet page;
        page.enableBox()->click();
        page.portBox()->setText(QString::number(port));
        QVariantMap changed;
        page.getChangedSettings(changed);
        EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("OSCInEnable"), true}}));
        accept(changed);
    }
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("OSCInEnable")); }, 5000));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("OSCInPort")), int(port));
    ASSERT_EQ(osc->listeningPort(), port);
    const int before = osc->receivedCount();
    // An OSC client of its own: python3 sends "/osc/Black" with one float until it is heard
    const QString script = QStringLiteral(
        "import socket,struct,sys\n"
        "def s(t):\n"
        "    b=t.encode()+b'\\0'\n"
        "    return b+b'\\0'*((4-len(b)%4)%4)\n"
        "m=s('/osc/Black')+s(',f')+struct.pack('>f',0.0)\n"
        "socket.socket(socket.AF_INET,socket.SOCK_DGRAM).sendto(m,('127.0.0.1',int(sys.argv[1])))\n");
    bool heard = false;
    for (int attempt = 0; attempt < 10 && !heard; ++attempt) {
        QProcess client;
        client.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, QString::number(port)});
        ASSERT_TRUE(client.waitForFinished(10000)) << "python3 did not run";
        ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().constData();
        heard = zvtest::waitUntil([&] { return osc->receivedCount() > before; }, 1000);
    }
    EXPECT_TRUE(heard) << "the OSC input heard nothing on port " << port;
}

} // namespace settingsdevicepagestest
