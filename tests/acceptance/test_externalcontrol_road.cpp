// The consoles' road in the real program, by real input: a MIDI controller named "APC40 mkII" on a
// JACK server is put into its mode when the program first shows; "设置" > "DMX映射" from the title
// bar, two channels learnt from the console's Art-Net datagrams (a channel already taken is refused
// with the warning), the page closed, the program started anew, and in a new project the console's
// faders set the volume and switch the canvas mode through the file the page saved; "MIDI映射" learns
// the controller's pad for the mute, which after the new start mutes the program and shows it. The
// program answers nothing on its Art-Net port (a free one, set in "DMXInPort": another program on
// the machine may hold 6454).

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QUdpSocket>
#include <rtmidi/RtMidi.h>

#include "acceptanceroad.h"
#include "jackserver.h"

namespace acceptance {

namespace dmxroad {

// Places in the title bar, its "设置" menu and the page, from their windows' top-left corners
// (the dialog without a shadow band: no compositor runs on the test's X server)
const int kDmxRow = 5;
const QPoint kPageStudy(679, 71);
const QPoint kPageClose(704, 14);
// The table's rows: the first one's middle, 30 px apart; the key column's span
const int kFirstRowY = 138;
const int kRowHeight = 30;
const int kNameX = 85;
const int kKeyLeft = 505;
const int kKeyRight = 690;
// Rows of the "通用" tab
const int kVolumeRow = 2;
const int kCanvasSwitchRow = 7;
// The MIDI page: its entry, learning button, the mute's row and the key column's span (after
// the mode column)
const int kMidiRow = 4;
const QPoint kMidiStudy(676, 71);
const int kMuteRow = 3;
const int kMidiKeyLeft = 540;
const int kMidiKeyRight = 650;
// The console's channels (1-based, as the page shows them)
const int kVolumeChannel = 9;
const int kSwitchChannel = 10;

// An ArtDmx packet of sub-net 0, universe 0 with 512 channels, the given ones set.
QByteArray artDmx(const QList<QPair<int, int>> &channels)
{
    QByteArray data(512, '\0');
    for (const auto &channel : channels)
        data[channel.first - 1] = char(channel.second);
    return QByteArray("Art-Net", 8) + QByteArray::fromHex("0050000e000000000200") + data;
}

QByteArray artPoll()
{
    return QByteArray("Art-Net", 8) + QByteArray::fromHex("0020000e0600");
}

class ExternalControlRoad : public AcceptanceRoad
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_console.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
        // The ArtDmx header: ID, OpCode 0x5000 little-endian, ProtVer 14, sequence, physical,
        // SubUni, Net, LengthHi 2, Length 0
        const QByteArray packet = artDmx({});
        ASSERT_EQ(packet.size(), 18 + 512);
        ASSERT_EQ(packet.mid(8, 10).toHex(), QByteArray("0050000e000000000200"));
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
        m_artNetPort = probe.localPort();
    }
    // The program's Art-Net port, in its settings before it starts.
    void setArtNetPort()
    {
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("DMXInPort"), int(m_artNetPort));
        store.sync();
    }
    // One frame of the console to the program.
    void console(const QList<QPair<int, int>> &channels)
    {
        send(artDmx(channels));
    }
    // Broadcast on the loopback network, as consoles broadcast: every program listening on the
    // port hears it (another one that runs meanwhile would take a share of datagrams sent to it)
    void send(const QByteArray &datagram)
    {
        ASSERT_EQ(m_console.writeDatagram(datagram, QHostAddress(QStringLiteral("127.255.255.255")), m_artNetPort),
                  datagram.size())
            << qPrintable(m_console.errorString());
        XSession::pause(150);
    }
    void clickRow(const TopWindow &page, int row) { clickIn(page, QPoint(kNameX, kFirstRowY + row * kRowHeight)); }
    // The light pixels of a row's key cell: the channel's text, none while it is empty.
    int keyText(const TopWindow &page, int row) const
    {
        const QRect cell(page.geometry.x() + kKeyLeft, page.geometry.y() + kFirstRowY + row * kRowHeight - 10,
                         kKeyRight - kKeyLeft, 20);
        return findColour(m_x.grab(0, cell), [](QRgb c) { return qGray(c) > 150; }).count;
    }
    // The light pixels of a row's key cell on the MIDI page.
    int midiKeyText(const TopWindow &page, int row) const
    {
        const QRect cell(page.geometry.x() + kMidiKeyLeft, page.geometry.y() + kFirstRowY + row * kRowHeight - 10,
                         kMidiKeyRight - kMidiKeyLeft, 20);
        return findColour(m_x.grab(0, cell), [](QRgb c) { return qGray(c) > 150; }).count;
    }
    QString midiMappingFile() const
    {
        return m_home + QStringLiteral("/.local/share/Zorvane Vox/ExternalControlConf_MIDI");
    }
    QString mappingFile() const { return m_home + QStringLiteral("/.local/share/Zorvane Vox/ExternalControlConf_DMX"); }
    // Whatever the program sent back to the console.
    int replies()
    {
        int count = 0;
        while (m_console.hasPendingDatagrams() || m_console.waitForReadyRead(100)) {
            m_console.receiveDatagram();
            ++count;
        }
        return count;
    }

    QUdpSocket m_console;
    quint16 m_artNetPort = 0;
};

TEST_F(ExternalControlRoad, ChannelsLearntOnTheDmxPageRunTheShowAfterANewStart)
{
    NEEDS(prepare(QStringLiteral("external-control"), {QStringLiteral("1920x1080x24")}));
    setArtNetPort();
    // The program finds the JACK server through the environment it starts with
    zvtest::JackServer jack;
    // (the program, a client of the server, ends before it)
    ProgramEndsHere programEndsFirst(m_program);
    QString jackError;
    NEEDS(check(QStringLiteral("start"), jack.start(&jackError), jackError));
    // The controller's input, "APC40 mkII:lights": what the program sends it
    zvtest::MidiRecorder lights("APC40 mkII", "lights");
    RtMidiOut pads(RtMidi::UNIX_JACK, "APC40 pads");
    pads.openVirtualPort("pads");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    check(QStringLiteral("start"),
          XSession::waitFor(10000, [&] { return lights.messages().contains(QByteArray::fromHex("f047012960000442000000f7")); }),
          QStringLiteral("the controller \"APC40 mkII\" got %1 messages, none its mode message").arg(lights.messages().size()));

    {
        const QString step = QStringLiteral("channels-learnt");
        const TopWindow page = openSettingsEntry(step, kDmxRow, QStringLiteral("DMX映射"));
        NEEDS(page.id != 0);
        // Learning off: the console's fader binds nothing
        clickRow(page, kVolumeRow);
        console({});
        console({{kVolumeChannel, 40}});
        XSession::pause(300);
        check(step, keyText(page, kVolumeRow) == 0,
              QStringLiteral("with learning off the volume's key cell shows a channel"));
        // Learning on: the fader's next move names its channel in the row
        clickIn(page, kPageStudy);
        console({{kVolumeChannel, 100}});
        check(step, XSession::waitFor(5000, [&] { return keyText(page, kVolumeRow) > 10; }),
              QStringLiteral("the volume's key cell shows no channel after the fader moved while learning"));
        // The same channel for the canvas switch: refused with the warning, the row stays empty
        clickRow(page, kCanvasSwitchRow);
        QList<TopWindow> before = m_x.topWindows();
        console({{kVolumeChannel, 0}});
        const TopWindow warning = waitNewWindow(before, 5000);
        check(step, warning.id != 0, QStringLiteral("learning a taken channel showed no warning"));
        if (warning.id) {
            m_x.focus(warning);
            m_x.key(QStringLiteral("Return"));
            check(step, XSession::waitFor(5000, [&] { return !isShown(warning); }),
                  QStringLiteral("the warning stayed open after Enter"));
        }
        check(step, keyText(page, kCanvasSwitchRow) == 0,
              QStringLiteral("the canvas switch took the volume's channel"));
        console({{kSwitchChannel, 100}});
        check(step, XSession::waitFor(5000, [&] { return keyText(page, kCanvasSwitchRow) > 10; }),
              QStringLiteral("the canvas switch's key cell shows no channel after its fader moved"));
        stepDone(step);

        const QString saved = QStringLiteral("page-closed");
        clickIn(page, kPageClose);
        NEEDS(check(saved, XSession::waitFor(10000, [&] { return !isShown(page); }),
                    QStringLiteral("the page stayed open after its close button")));
        check(saved, XSession::waitFor(5000, [&] { return QFile(mappingFile()).size() > 0; }),
              QStringLiteral("no mapping file at %1 after the changed page closed").arg(mappingFile()));
        stepDone(saved);

        // "设置" > "MIDI映射": the mute's row learns the controller's pad
        const QString midi = QStringLiteral("pad-learnt");
        const TopWindow midiPage = openSettingsEntry(midi, kMidiRow, QStringLiteral("MIDI映射"));
        NEEDS(midiPage.id != 0);
        clickRow(midiPage, kMuteRow);
        clickIn(midiPage, kMidiStudy);
        std::vector<unsigned char> press{0x90, 60, 100};
        pads.sendMessage(&press);
        check(midi, XSession::waitFor(5000, [&] { return midiKeyText(midiPage, kMuteRow) > 10; }),
              QStringLiteral("the mute's key cell shows no key after the pad was pressed while learning"));
        stepDone(midi);
        clickIn(midiPage, kPageClose);
        NEEDS(check(midi, XSession::waitFor(10000, [&] { return !isShown(midiPage); }),
                    QStringLiteral("the MIDI page stayed open after its close button")));
        check(midi, XSession::waitFor(5000, [&] { return QFile(midiMappingFile()).size() > 0; }),
              QStringLiteral("no MIDI mapping file after the changed page closed"));
        NEEDS(quitProgram(midi));
    }

    {
        const QString step = QStringLiteral("console-runs-show");
        lights.clear();
        NEEDS(startProgram(QStringLiteral("restart"), {}));
        NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("console"), false));
        const bool real = XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("RealMode")).toBool(); });
        NEEDS(check(step, real, QStringLiteral("a new project stays in the pre-edit mode")));
        // The first frame only records; the volume fader at 128 of 255 gives 50
        console({});
        console({{kVolumeChannel, 128}});
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("Volume")).toInt() == 50; }),
              QStringLiteral("the volume is %1 after the fader went to 128, 50 expected")
                  .arg(storedSetting(QStringLiteral("Volume")).toString()));
        // The switch channel's trigger leaves the real mode; there the volume fader does nothing
        console({{kVolumeChannel, 128}, {kSwitchChannel, 200}});
        check(step, XSession::waitFor(10000, [&] { return !storedSetting(QStringLiteral("RealMode")).toBool(); }),
              QStringLiteral("the canvas switch's fader left the real mode on"));
        console({{kVolumeChannel, 64}, {kSwitchChannel, 200}});
        XSession::pause(500);
        check(step, storedSetting(QStringLiteral("Volume")).toInt() == 50,
              QStringLiteral("in the pre-edit mode the volume fader set the volume to %1")
                  .arg(storedSetting(QStringLiteral("Volume")).toString()));
        // Back to the real mode (the trigger fires on the way up only), then the fader works again
        console({{kVolumeChannel, 64}, {kSwitchChannel, 0}});
        console({{kVolumeChannel, 64}, {kSwitchChannel, 90}});
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("RealMode")).toBool(); }),
              QStringLiteral("the canvas switch's second trigger left the pre-edit mode on"));
        console({{kVolumeChannel, 255}, {kSwitchChannel, 90}});
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("Volume")).toInt() == 100; }),
              QStringLiteral("the volume is %1 after the fader went to 255, 100 expected")
                  .arg(storedSetting(QStringLiteral("Volume")).toString()));
        // The mute's pad shows "not muted" since the program loaded the file; pressed, it mutes the
        // program and turns to the colour of "muted"
        check(step, lights.waitFor(QByteArray::fromHex("903c03")),
              QStringLiteral("the mute's pad was not lit for \"not muted\" (%1 messages)").arg(lights.messages().size()));
        std::vector<unsigned char> press{0x90, 60, 100};
        pads.sendMessage(&press);
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("Mute")).toBool(); }),
              QStringLiteral("the mute's pad did not mute the program"));
        check(step, lights.waitFor(QByteArray::fromHex("903c5f")),
              QStringLiteral("the mute's pad did not turn to the colour of \"muted\""));
        // A console asking who is there gets no answer
        send(artPoll());
        check(step, replies() == 0, QStringLiteral("the program answered the console"));
        stepDone(step);
    }
}

} // namespace dmxroad

namespace timecodesettingsroad {

// The rows of the system settings' page list, from the dialog's top-left corner (rows 30 px high)
QPoint pageRow(int row)
{
    return QPoint(60, 64 + 30 * row);
}
const int kMidiPage = 7;

// The time-code fields of the "MIDI" page set by keys on a JACK server with a timecode source
// "Clock" and a receiver "MTC receiver": the source LTC, the MTC input "Clock", the output "MTC
// receiver" ticked; Ok stores them, they are kept over a new start, and the page opened again
// shows them (an Ok that changes only the source keeps the others).
class TimeCodeSettingsRoad : public AcceptanceRoad
{
protected:
    QString stored(const char *key) const { return storedSetting(QLatin1String(key)).toString(); }
    QString storedTimeCode() const
    {
        return QStringLiteral("TimeCodeMode %1, MTCDeviceName \"%2\", LTCDeviceName \"%3\", MTCOutDevs \"%4\"")
            .arg(stored("TimeCodeMode"), stored("MTCDeviceName"), stored("LTCDeviceName"), stored("MTCOutDevs"));
    }
    bool isSet(const char *mode) const
    {
        return stored("TimeCodeMode") == QLatin1String(mode) && stored("MTCDeviceName") == QLatin1String("Clock")
               && stored("MTCOutDevs") == QLatin1String("MTC receiver");
    }
    // The system settings on the MIDI page, the page list holding the keys.
    TopWindow openMidiPage(const QString &step)
    {
        const TopWindow dialog = openSettingsEntry(step, 0, QStringLiteral("系统设置"));
        if (!dialog.id)
            return dialog;
        m_x.focus(dialog);
        waitPainted(dialog, 10000);
        clickIn(dialog, pageRow(kMidiPage));
        waitPainted(dialog, 10000);
        return dialog;
    }
    bool okAndClosed(const QString &step, const TopWindow &dialog)
    {
        m_x.key(QStringLiteral("Return"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("the settings dialog stayed open after Return"));
    }
};

TEST_F(TimeCodeSettingsRoad, TheMidiPagesTimeCodeFieldsAreKeptOverANewStart)
{
    NEEDS(prepare(QStringLiteral("timecode-settings"), {QStringLiteral("1920x1080x24")}));
    zvtest::JackServer jack;
    // (the program, a client of the server, ends before it)
    ProgramEndsHere programEndsFirst(m_program);
    QString jackError;
    NEEDS(check(QStringLiteral("start"), jack.start(&jackError), jackError));
    zvtest::MidiRecorder receiver("MTC receiver", "in");
    RtMidiOut clock(RtMidi::UNIX_JACK, "Clock");
    clock.openVirtualPort("mtc");
    NEEDS(startProgram(QStringLiteral("start"), {}));

    {
        // Focus on the page list: the source, the MTC input, the LTC input, the output list
        const QString step = QStringLiteral("time-code-set");
        // The program lists new ports within its next look: a person who saw "Clock" missing
        // opens the page again. The space toggles the output's tick: it is pressed only while the
        // settings do not hold it yet (a busy program stores an Ok's settings late, and a second
        // space took back the tick the first Ok had stored)
        for (int attempt = 0; attempt < 3; ++attempt) {
            const TopWindow dialog = openMidiPage(step);
            NEEDS(dialog.id != 0);
            // (the page shows the settings as they stood at its open)
            const bool ticked = stored("MTCOutDevs") == QLatin1String("MTC receiver");
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Down"));
            m_x.key(QStringLiteral("Tab"));
            m_x.type(QStringLiteral("Clock"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Home"));
            if (!ticked)
                m_x.key(QStringLiteral("space"));
            stepDone(step);
            NEEDS(okAndClosed(step, dialog));
            if (XSession::waitFor(15000, [&] { return isSet("1"); }))
                break;
        }
        NEEDS(check(step, isSet("1"), QStringLiteral("after Ok the settings hold %1").arg(storedTimeCode())));
    }

    {
        const QString step = QStringLiteral("restart");
        NEEDS(quitProgram(step));
        NEEDS(startProgram(step, {}));
        check(step, isSet("1"), QStringLiteral("after the new start the settings hold %1").arg(storedTimeCode()));
        stepDone(step);
    }

    {
        // Opened again: only the source goes back to MTC; the fields shown keep the rest
        const QString step = QStringLiteral("time-code-reopened");
        const TopWindow dialog = openMidiPage(step);
        NEEDS(dialog.id != 0);
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Up"));
        stepDone(step);
        NEEDS(okAndClosed(step, dialog));
        check(step, XSession::waitFor(10000, [&] { return stored("TimeCodeMode") == QLatin1String("0"); }),
              QStringLiteral("the source did not go back to MTC: %1").arg(storedTimeCode()));
        check(step, isSet("0"), QStringLiteral("the page opened again did not keep the fields: %1").arg(storedTimeCode()));
    }
}

// A program file marked to send time code, on a JACK server with a receiver "MTC receiver": the
// "MIDI" page ticks that output and chooses "节目文件"; in a new project the blue clip is saved as a
// pre-plan (Ctrl+D) and the pre-plan's tile double-clicked onto the output; the clip selected on
// the canvas, the "属性" panel's "发送时间码" box is clicked and the receiver hears Start and quarter
// frames; Ctrl+S keeps the mark in the saved pre-plan, and the program started again with the
// project sends the clip's time code once its pre-plan is called again.
class TimeCodeFileRoad : public TimeCodeSettingsRoad
{
protected:
    // Places in the main window of the 1920 x 1080 screen: the first tile of the "预案" panel
    static constexpr QPoint kFirstPrePlan{1409, 445};
    static constexpr int kPropertyRow = 5;
    // The "属性" panel's "发送时间码" box of a clip of a pre-plan's program, the page turned to its end
    static constexpr QPoint kTimeCodeBox{1509, 794};
    // Where the wheel turns the "属性" panel's page
    static constexpr QPoint kPanelWheel{1526, 613};

    static QByteArray mtcStart() { return QByteArray(1, char(0xFA)); }
    QPoint inMain(const QPoint &at) { return mainWindow().geometry.topLeft() + at; }
    // Quarter frames arrived: each of the eight pieces, sixteen in all
    static bool quarterFramesArrived(const zvtest::MidiRecorder &receiver)
    {
        QSet<int> pieces;
        int count = 0;
        for (const QByteArray &m : receiver.messages()) {
            if (m.size() == 2 && quint8(m.at(0)) == 0xF1) {
                pieces.insert(quint8(m.at(1)) >> 4);
                ++count;
            }
        }
        return pieces.size() == 8 && count >= 16;
    }
    static QString heard(const zvtest::MidiRecorder &receiver)
    {
        QStringList hex;
        for (const QByteArray &m : receiver.messages().mid(0, 12))
            hex << QString::fromLatin1(m.toHex());
        return hex.isEmpty() ? QStringLiteral("nothing") : hex.join(QLatin1Char(' '));
    }
    // The saved project's stored file packs marked to send: their "bTimeCodeSnd" attributes
    static int savedMarks(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return QString::fromUtf8(file.readAll()).count(QRegularExpression(QStringLiteral("bTimeCodeSnd=\"(1|true)\"")));
    }
    // Double-clicks the first pre-plan tile: its program is called onto the output
    void callFirstPrePlan() { m_x.doubleClick(0, inMain(kFirstPrePlan)); }
    // Waits until the "预案" panel shows a tile of the stage's blue clip (and holds it for two looks)
    bool prePlanTileShown() const
    {
        int looks = 0;
        return XSession::waitFor(20000, [&] {
            looks = findColour(m_x.grab(0, prePlanPanel()), isBlue).count >= 16 ? looks + 1 : 0;
            return looks >= 2;
        });
    }
};

TEST_F(TimeCodeFileRoad, AClipMarkedOnItsPageSendsTimeCodeAndKeepsTheMarkOverANewStart)
{
    NEEDS(prepare(QStringLiteral("timecode-file"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/mtc-show.Vox");
    zvtest::JackServer jack;
    // (the program, a client of the server, ends before it)
    ProgramEndsHere programEndsFirst(m_program);
    QString jackError;
    NEEDS(check(QStringLiteral("start"), jack.start(&jackError), jackError));
    zvtest::MidiRecorder receiver("MTC receiver", "in");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    {
        // Focus on the page list: past the source and the inputs to the output list, then the
        // rate and the object sent
        const QString step = QStringLiteral("outputs-set");
        const auto isSet = [this] { return stored("MTCOutDevs") == QLatin1String("MTC receiver") && stored("MTCOutObj") == QLatin1String("1"); };
        for (int attempt = 0; attempt < 3; ++attempt) {
            const TopWindow dialog = openMidiPage(step);
            NEEDS(dialog.id != 0);
            for (int i = 0; i < 4; ++i)
                m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Home"));
            m_x.key(QStringLiteral("space"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Down"));
            stepDone(step);
            NEEDS(okAndClosed(step, dialog));
            if (XSession::waitFor(5000, isSet))
                break;
        }
        NEEDS(check(step, isSet(), QStringLiteral("after Ok MTCOutDevs is \"%1\", MTCOutObj \"%2\"").arg(stored("MTCOutDevs"), stored("MTCOutObj"))));
    }
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("mtc-show"), false));
    QRect picture;
    NEEDS(placeBlueClip(QStringLiteral("clip-placed"), &picture));
    {
        const QString step = QStringLiteral("pre-plan-called");
        NEEDS(saveStageAsPrePlan(step));
        NEEDS(check(step, prePlanTileShown(), QStringLiteral("the \"预案\" panel shows no tile of the new pre-plan")));
        callFirstPrePlan();
        // (the stage's clip shows before the call as after it: nothing tells the call taken)
        XSession::pause(1500);
        XSession::waitFor(15000, [&] { return !pictureOf(isBlue).isNull(); });
        NEEDS(check(step, !(picture = pictureOf(isBlue)).isNull(), QStringLiteral("the called pre-plan shows no blue clip")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("marked");
        receiver.clear();
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        // The clip chosen on the canvas: the panel's hint gives way to the clip's pages (a busy
        // program may miss the first click; a person clicks again)
        const QRect panel(inMain(kPanelWheel) - QPoint(150, 150), QSize(300, 300));
        const auto steady = [&](const QRect &area) {
            return XSession::waitFor(10000, [&] {
                const QImage seen = m_x.grab(0, area);
                XSession::pause(300);
                return m_x.grab(0, area) == seen;
            });
        };
        steady(panel);
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
            const QImage before = m_x.grab(0, panel);
            m_x.click(0, picture.center());
            chosen = XSession::waitFor(5000, [&] { return m_x.grab(0, panel) != before; });
        }
        steady(panel);
        for (int turn = 0; turn < 40; ++turn)
            m_x.click(0, inMain(kPanelWheel), 5);
        // The page at its end once its rows hold still
        steady(QRect(inMain(kTimeCodeBox) - QPoint(300, 150), QSize(320, 170)));
        stepDone(step);
        m_x.click(0, inMain(kTimeCodeBox));
        const bool sent = XSession::waitFor(15000, [&] { return receiver.messages().contains(mtcStart()) && quarterFramesArrived(receiver); });
        NEEDS(check(step, sent, QStringLiteral("after the click on \"发送时间码\" the receiver heard %1").arg(heard(receiver))));
        stepDone(QStringLiteral("sending"));
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        NEEDS(check(step, XSession::waitFor(15000, [&] { return savedMarks(projectPath) >= 1; }),
                    QStringLiteral("the saved project holds %1 file marked to send time code").arg(savedMarks(projectPath))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(quitProgram(step));
        receiver.clear();
        NEEDS(startProgram(step, {projectPath}));
        NEEDS(check(step, prePlanTileShown(), QStringLiteral("the \"预案\" panel shows no tile of the saved pre-plan")));
        callFirstPrePlan();
        const bool sent = XSession::waitFor(20000, [&] { return receiver.messages().contains(mtcStart()) && quarterFramesArrived(receiver); });
        check(step, sent, QStringLiteral("the pre-plan called after the new start: the receiver heard %1").arg(heard(receiver)));
        stepDone(step);
    }
}

} // namespace timecodesettingsroad
} // namespace acceptance
