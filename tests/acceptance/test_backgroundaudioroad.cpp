// The background-music road in the real program, by real input: in a new project the title bar's
// "窗口" > "音频列表" shows the music panel, its add button's file dialog takes a tone whose path is
// typed, the row shows it, a double click plays it (the program's sound carries the tone and the
// panel's progress moves), the panel's mute button silences it and a second press brings it back;
// "设置" > "系统设置" > "音频设置" chooses sound card 2's device and Ok stores it; Ctrl+S saves the
// music with the project and the program started again with the project shows the row again, the
// tone sounding on, and the page shows the stored card. The sound is heard through a JACK server
// of the test's own, whose recorder (the ffmpeg program) writes what the program plays as raw
// samples. A second road routes a clip's sound channels in the grid of the "属性" panel's "声道映射"
// and finds the routing saved and shown again, on ALSA's null output. Both outputs are one device
// that many streams open at once, as on a desktop.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

#include "acceptanceroad.h"
#include "jackserver.h"
#include "zvtestenv.h"

namespace acceptance {

namespace backgroundaudioroad {

// The place of "音频列表" among the "窗口" menu's text rows
const int kAudioRow = 11;
// The one output the road's program finds (ProgramRun::useJackSoundCard)
const char *const kJackOutput = "Zorvane JACK output";
// The recorder's JACK client, whose two inputs the program's output feeds
const char *const kRecorder = "zvrecorder";
// The recorder's samples: mono at the server's rate, 16 bits
constexpr qint64 kRecordedBytesPerSecond = 48000 * 2;
// A peak above this is the tone (about 4000 at ffmpeg's sine amplitude); below the other, silence
constexpr int kTonePeak = 1000;
constexpr int kSilencePeak = 50;
// The place of "属性" among them
const int kPropertyRow = 5;
// In the "属性" panel of a clip (from the main window's corner): the "基础" header, the
// "声道映射" header below it once "基础" is folded, and its channel button once unfolded
const QPoint kBaseHeader(1176, 522);
const QPoint kSoundHeader(1176, 554);
const QPoint kChannelButton(1214, 622);

// Text of the panel: light on its dark ground
bool isLightText(QRgb c)
{
    // played rows are grey (#999999)
    return qGray(c) > 120;
}

class BackgroundAudioRoad : public AcceptanceRoad
{
protected:
    // The panel's content below its title bar: the play page's right quarter below the output
    QRect panelArea() const { return mainArea(0.753, 0.473, 0.997, 0.961); }
    // The panel's parts from its area: the time 60 px high, the transport 48 px below it, the
    // list, then the edit buttons in the bottom 32 px
    QRect timeArea() const
    {
        const QRect p = panelArea();
        return QRect(p.x() + 4, p.y(), p.width() - 8, 60);
    }
    // The blue of the progress slider's played part, below the time texts
    int progressBlue() const
    {
        const QRect t = timeArea();
        return findColour(m_x.grab(0, QRect(t.x(), t.y() + 36, t.width(), 24)),
                          [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 120; })
            .count;
    }
    QRect listArea() const
    {
        const QRect p = panelArea();
        return QRect(p.x() + 4, p.y() + 108, p.width() - 8, p.height() - 108 - 40);
    }
    QPoint addButton() const
    {
        const QRect p = panelArea();
        return QPoint(p.x() + 20, p.bottom() - 12);
    }
    int lightIn(const QRect &area) const { return findColour(m_x.grab(0, area), isLightText).count; }
    // The list rows of "系统设置" (left pane, 30 px rows below the 28 px title and the 20 px margin)
    static QPoint settingsRow(int row) { return QPoint(100, 48 + row * 30 + 15); }
    // The audio page's device box of a card (0..2), from the dialog's top-left corner
    static QPoint cardBox(int card) { return QPoint(kCardBoxX, kCardBoxY + card * kCardBoxStep); }
    static constexpr int kCardBoxX = 680;
    static constexpr int kCardBoxY = 134;
    static constexpr int kCardBoxStep = 32;
    // "设置" > "系统设置" turned to its row 4 "音频设置": the dialog, id 0 when it did not open
    TopWindow openAudioPage(const QString &step)
    {
        const TopWindow dialog = openSettingsEntry(step, 0, QStringLiteral("系统设置"));
        if (!dialog.id)
            return dialog;
        const QImage general = m_x.grab(0, dialog.geometry);
        clickIn(dialog, settingsRow(4));
        check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, dialog.geometry) != general; }),
              QStringLiteral("a click on \"音频设置\" changed nothing in \"系统设置\""));
        waitPainted(dialog, 5000);
        return dialog;
    }
    // The box of a card's device as the page shows it
    QImage cardBoxShown(const TopWindow &dialog, int card) const
    {
        const QPoint at = dialog.geometry.topLeft() + cardBox(card);
        return m_x.grab(0, QRect(at.x() - 150, at.y() - 10, 300, 20));
    }
    // The name's part of the list's first row
    QRect firstName() const
    {
        const QRect list = listArea();
        return QRect(list.x() + 12, list.y(), list.width() / 2, 32);
    }
    // The panel stands with a row in its list: the list's dark ground and text in the first row
    // The panel's mute button: in the transport row below the time, left of the 88-px volume
    // slider (the row's margin 9 px, spacing 6 px, the button 20 px)
    QPoint muteButton() const
    {
        const QRect p = panelArea();
        return QPoint(p.right() - 9 - 88 - 6 - 10, p.y() + 60 + 24);
    }
    // The recorder: the ffmpeg program on the JACK server, writing its two inputs mixed to mono
    // into the file as 16-bit samples; true once it writes
    bool startRecorder(const QString &file)
    {
        m_recorder.setProcessChannelMode(QProcess::MergedChannels);
        m_recorder.setStandardOutputFile(m_home + QStringLiteral("/recorder.log"));
        m_recorder.start(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("jack"),
                          QStringLiteral("-channels"), QStringLiteral("2"), QStringLiteral("-i"), QLatin1String(kRecorder),
                          QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"),
                          QStringLiteral("-flush_packets"), QStringLiteral("1"), QStringLiteral("-f"),
                          QStringLiteral("s16le"), file});
        if (!m_recorder.waitForStarted(10000))
            return false;
        // Its ports exist once it writes: the program's streams find them to connect to
        return XSession::waitFor(20000, [&] { return zvtest::fileSize(file) > 0 || m_recorder.state() == QProcess::NotRunning; })
            && m_recorder.state() == QProcess::Running;
    }
    void TearDown() override
    {
        AcceptanceRoad::TearDown();
        if (m_recorder.state() != QProcess::NotRunning) {
            m_recorder.terminate();
            if (!m_recorder.waitForFinished(5000))
                m_recorder.kill();
            m_recorder.waitForFinished(2000);
        }
        m_jack.stop();
    }
    // The peak of what the program played after the byte mark, once half a second of it is written
    int peakAfter(const QString &file, qint64 mark) const
    {
        if (zvtest::fileSize(file) < mark + kRecordedBytesPerSecond / 2)
            return -1;
        return zvtest::peak(zvtest::samplesFrom(file, mark));
    }
    // Waits until the program's sound carries the tone after the byte mark (a loaded machine may
    // hold the JACK server's cycles for seconds); the peak seen
    bool waitTone(const QString &file, qint64 mark, int *seen) const
    {
        return XSession::waitFor(30000, [&] { return (*seen = peakAfter(file, mark)) > kTonePeak; })
            || recorderSaid(file, mark);
    }
    // What the recorder wrote and said, for a failed wait: false
    bool recorderSaid(const QString &file, qint64 mark) const
    {
        QFile log(m_home + QStringLiteral("/recorder.log"));
        const QByteArray said = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
        std::printf("recorder %s, %lld bytes recorded, %lld after the mark; it said: %s\n",
                    m_recorder.state() == QProcess::Running ? "running" : "ended", zvtest::fileSize(file),
                    zvtest::fileSize(file) - mark, said.constData());
        return false;
    }
    // As waitSilence, with the program ended: a recorder that ends meanwhile is started again,
    // into a file of its own. ffmpeg's JACK input gives up when the server calls it for none of
    // 2 s, as a busy machine's server once did while the program's clients left it ("timed out when
    // waiting for JACK process callback output"); the program's later streams find its ports by name.
    bool waitSilenceAfterTheProgram(QString *file, int *seen)
    {
        qint64 mark = zvtest::fileSize(*file);
        return XSession::waitFor(30000, [&] {
            if (m_recorder.state() != QProcess::Running) {
                recorderSaid(*file, mark);
                timeMark(QStringLiteral("recorder started again"));
                *file = m_home + QStringLiteral("/played-%1.raw").arg(++m_recorderStarts);
                mark = 0;
                if (!startRecorder(*file))
                    return false;
            }
            return tailSilent(*file, mark, seen);
        }) || recorderSaid(*file, mark);
    }
    // Waits until the last half second of the program's sound, all of it after the mark, is silent
    bool waitSilence(const QString &file, qint64 mark, int *seen) const
    {
        return XSession::waitFor(30000, [&] { return tailSilent(file, mark, seen); }) || recorderSaid(file, mark);
    }
    // Whether the file's last half second, all of it after the mark, is silent (its peak in *seen)
    bool tailSilent(const QString &file, qint64 mark, int *seen) const
    {
        const qint64 size = zvtest::fileSize(file);
        if (size < mark + kRecordedBytesPerSecond / 2)
            return false;
        *seen = zvtest::peak(zvtest::samplesFrom(file, size - kRecordedBytesPerSecond / 2));
        return *seen < kSilencePeak;
    }
    zvtest::JackServer m_jack;
    QProcess m_recorder;
    int m_recorderStarts = 0;

    bool panelShowsRow() const
    {
        const QImage list = m_x.grab(0, listArea());
        const int ground = findColour(list, [](QRgb c) { return qAbs(qRed(c) - 0x1d) < 4 && qAbs(qBlue(c) - 0x1d) < 4; }).count;
        return ground > list.width() * list.height() / 2 && lightIn(firstName()) > 30;
    }
};

TEST_F(BackgroundAudioRoad, ToneAddedPlayedSavedAndBackAfterRestart)
{
    NEEDS(prepare(QStringLiteral("bgaudio"), {QStringLiteral("1920x1080x24")}));
    // The sound cards' streams and the music's player each open the output, as on a desktop; the
    // recorder hears them all
    QString jackError;
    NEEDS(check(QStringLiteral("sound"), m_jack.start(&jackError), jackError));
    QString recorded = m_home + QStringLiteral("/played.raw");
    NEEDS(check(QStringLiteral("sound"), startRecorder(recorded),
                QStringLiteral("the ffmpeg program records nothing from the JACK server (see recorder.log)")));
    NEEDS(check(QStringLiteral("sound"), m_program->useJackSoundCard(QLatin1String(kRecorder)),
                QStringLiteral("no .asoundrc in the home")));
    const QString projectPath = m_home + QStringLiteral("/Documents/music-show.Vox");
    // Long enough to sound on through the restart
    const QString tone = zvtest::makeToneClip(m_home + QStringLiteral("/Documents"), QStringLiteral("tone.wav"), 180, 1000);
    NEEDS(check(QStringLiteral("tone"), !tone.isEmpty(), QStringLiteral("ffmpeg made no tone")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("music-show"), false));

    {
        const QString step = QStringLiteral("panel-shown");
        const QImage before = m_x.grab(0, panelArea());
        NEEDS(chooseWindowMenuEntry(step, kAudioRow));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return m_x.grab(0, panelArea()) != before; }),
                    QStringLiteral("\"窗口\" > \"音频列表\" changed nothing where the panel opens")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("tone-added");
        const int before = lightIn(firstName());
        const QList<TopWindow> windows = m_x.topWindows();
        m_x.click(0, addButton());
        const TopWindow chooser = waitNewWindow(windows, 10000);
        NEEDS(check(step, chooser.id != 0, QStringLiteral("the panel's add button opened no file dialog")));
        NEEDS(check(step, waitPainted(chooser, 10000), QStringLiteral("the file dialog never held still")));
        NEEDS(enterPath(step, chooser, tone));
        int text = 0;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (text = lightIn(firstName())) > before + 30; }),
                    QStringLiteral("after the add the first row shows no name (%1 light pixels, %2 before)").arg(text).arg(before)));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("tone-plays");
        const QRect list = listArea();
        const QImage idle = m_x.grab(0, timeArea());
        // Before the play the program's sound is silent
        int seen = 0;
        const bool silent = waitSilence(recorded, zvtest::fileSize(recorded), &seen);
        NEEDS(check(step, silent,
                    QStringLiteral("before the play the program's sound is not silent (peak %1)").arg(seen)));
        const qint64 mark = zvtest::fileSize(recorded);
        const QPoint row(list.x() + list.width() / 3, list.y() + 16);
        m_x.click(0, row, 1);
        m_x.click(0, row, 1);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return m_x.grab(0, timeArea()) != idle; }),
                    QStringLiteral("a double click on the row changed nothing in the panel's time")));
        // The progress slider's blue part grows while the tone plays (a second of 30 is about forty
        // pixels of it)
        const int startBlue = progressBlue();
        int blue = startBlue;
        NEEDS(check(step, XSession::waitFor(15000, [&] { return (blue = progressBlue()) > startBlue + 40; }),
                    QStringLiteral("the panel's progress stands still after the tone started (%1 blue pixels, %2 at the start)")
                        .arg(blue)
                        .arg(startBlue)));
        const bool sounding = waitTone(recorded, mark, &seen);
        NEEDS(check(step, sounding,
                    QStringLiteral("the program's sound carries no tone after the double click (peak %1)").arg(seen)));
        stepDone(step);
    }

    // The panel's mute button silences the music, a second press brings the tone back
    {
        const QString step = QStringLiteral("muted");
        const QImage transport = m_x.grab(0, QRect(muteButton() - QPoint(12, 12), QSize(24, 24)));
        m_x.click(0, muteButton());
        int seen = 0;
        const bool silent = waitSilence(recorded, zvtest::fileSize(recorded), &seen);
        NEEDS(check(step, silent,
                    QStringLiteral("after the mute button the program's sound still carries the tone (peak %1)").arg(seen)));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, QRect(muteButton() - QPoint(12, 12), QSize(24, 24))) != transport; }),
                    QStringLiteral("the mute button looks as before its press")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("unmuted");
        const qint64 mark = zvtest::fileSize(recorded);
        m_x.click(0, muteButton());
        int seen = 0;
        const bool sounding = waitTone(recorded, mark, &seen);
        NEEDS(check(step, sounding,
                    QStringLiteral("after the second press of the mute button the tone stays away (peak %1)").arg(seen)));
        stepDone(step);
    }

    // "设置" > "系统设置" > "音频设置": the first start made card 1 the default device; card 2 takes
    // the sound driver's device from its box, and Ok stores it
    QString chosenName;
    {
        const QString step = QStringLiteral("sound-card-chosen");
        NEEDS(check(step, storedSetting(QStringLiteral("SoundCard1Index")).toInt() == -1,
                    QStringLiteral("the first start stored sound card 1 as %1, not the default device (-1)")
                        .arg(storedSetting(QStringLiteral("SoundCard1Index")).toString())));
        const TopWindow dialog = openAudioPage(step);
        NEEDS(dialog.id != 0);
        stepDone(QStringLiteral("audio-page"));
        const QImage none = cardBoxShown(dialog, 1);
        const QList<TopWindow> windows = m_x.topWindows();
        clickIn(dialog, cardBox(1));
        const TopWindow popup = waitNewWindow(windows, 5000);
        NEEDS(check(step, popup.id != 0, QStringLiteral("a click on card 2's box opened no list")));
        waitPainted(popup, 5000);
        // The last entry: the driver's device after "无" and "默认"
        m_x.key(QStringLiteral("End"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return cardBoxShown(dialog, 1) != none; }),
                    QStringLiteral("card 2's box still shows \"无\" after its last entry was chosen")));
        stepDone(step);
        m_x.key(QStringLiteral("Return"));
        // A busy program may still be closing the box's list when Enter comes: a person whose
        // dialog stays and whose choice is not stored presses Enter again (a dialog that stored
        // it is closing: the sound devices are set up anew)
        bool closed = XSession::waitFor(10000, [&] { return !isShown(dialog); });
        if (!closed && storedSetting(QStringLiteral("SoundCard2Name")).toString() != QLatin1String(kJackOutput)) {
            m_x.focus(dialog);
            m_x.key(QStringLiteral("Return"));
        }
        closed = closed || XSession::waitFor(30000, [&] { return !isShown(dialog); });
        NEEDS(check(step, closed, QStringLiteral("\"系统设置\" stayed open after Enter (its Ok)")));
        QString name;
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                        name = storedSetting(QStringLiteral("SoundCard2Name")).toString();
                        // Both keys written (one after the other) and the device's name read back
                        return storedSetting(QStringLiteral("SoundCard2Index")).toInt() == 0
                            && name == QLatin1String(kJackOutput);
                    }),
                    QStringLiteral("after Ok sound card 2 is stored as %1 \"%2\", not device 0 by its name")
                        .arg(storedSetting(QStringLiteral("SoundCard2Index")).toString(), name)));
        chosenName = name;
    }

    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QString saved;
        const bool holds = XSession::waitFor(10000, [&] {
            QFile file(projectPath);
            saved = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return saved.contains(QLatin1String("AudioPlay")) && saved.contains(tone);
        });
        NEEDS(check(step, holds, QStringLiteral("the saved project holds %1 \"AudioPlay\" and %2 the tone's path")
                                     .arg(saved.contains(QLatin1String("AudioPlay")) ? QString() : QStringLiteral("no"),
                                          saved.contains(tone) ? QString() : QStringLiteral("not"))));
        stepDone(step);
        NEEDS(quitProgram(step));
    }

    {
        const QString step = QStringLiteral("reopened");
        // The program gone, its sound is silent
        int seen = 0;
        const bool silent = waitSilenceAfterTheProgram(&recorded, &seen);
        NEEDS(check(step, silent,
                    QStringLiteral("with the program ended the sound is not silent (peak %1)").arg(seen)));
        const qint64 mark = zvtest::fileSize(recorded);
        NEEDS(startProgram(step, {projectPath}));
        NEEDS(check(step, waitPainted(mainWindow(), 20000), QStringLiteral("the main window never held still")));
        // The panel comes back where the layout kept it; else the Window menu brings it up
        if (!panelShowsRow())
            NEEDS(chooseWindowMenuEntry(step, kAudioRow));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return panelShowsRow(); }),
                    QStringLiteral("after the restart the panel shows no row (%1 light pixels in the first row's name)")
                        .arg(lightIn(firstName()))));
        // The tone played when the project was saved: it plays on, its progress growing
        const int startBlue = progressBlue();
        int blue = startBlue;
        NEEDS(check(step, XSession::waitFor(15000, [&] { return (blue = progressBlue()) > startBlue + 20; }),
                    QStringLiteral("after the restart the saved playing tone stands still (%1 blue pixels, %2 at first)")
                        .arg(blue)
                        .arg(startBlue)));
        const bool sounding = waitTone(recorded, mark, &seen);
        NEEDS(check(step, sounding,
                    QStringLiteral("after the restart the program's sound carries no tone (peak %1)").arg(seen)));
        stepDone(step);
    }

    // The sound cards came back from the settings: card 2 still shows the chosen device
    {
        const QString step = QStringLiteral("sound-card-kept");
        NEEDS(check(step,
                    storedSetting(QStringLiteral("SoundCard2Index")).toInt() == 0
                        && storedSetting(QStringLiteral("SoundCard2Name")).toString() == chosenName,
                    QStringLiteral("after the restart sound card 2 is stored as %1 \"%2\", not device 0 \"%3\"")
                        .arg(storedSetting(QStringLiteral("SoundCard2Index")).toString(),
                             storedSetting(QStringLiteral("SoundCard2Name")).toString(), chosenName)));
        const TopWindow dialog = openAudioPage(step);
        NEEDS(dialog.id != 0);
        // The stored device, the default one, is listed by its name and "-默认": far more text
        // than card 3's "无"
        int device = 0;
        int none = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                        device = findColour(cardBoxShown(dialog, 1), isLightText).count;
                        none = findColour(cardBoxShown(dialog, 2), isLightText).count;
                        return device > none * 3 && device > 60;
                    }),
                    QStringLiteral("after the restart card 2's box shows no device name (%1 light pixels, %2 in card 3's \"无\")")
                        .arg(device)
                        .arg(none)));
        stepDone(step);
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
              QStringLiteral("\"系统设置\" stayed open after Escape"));
    }
}


// A clip with sound on the canvas: the "属性" panel's "声道映射" group unfolded, its channel button
// opens the grid of the clip's two channels against the sound card's outputs; a click ticks
// source 1 on output 2, Ok routes it and the saved show keeps the routing
TEST_F(BackgroundAudioRoad, AClipsChannelsAreRoutedInTheGridOfThePropertyPanel)
{
    NEEDS(prepare(QStringLiteral("chgrid"), {QStringLiteral("1920x1080x24")}));
    NEEDS(check(QStringLiteral("sound"), m_program->useNullSoundCard(), QStringLiteral("no .asoundrc in the home")));
    const QString projectPath = m_home + QStringLiteral("/Documents/grid-show.Vox");
    const QString clip = m_home + QStringLiteral("/Documents/bluetone.mp4");
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("color=c=blue:s=320x180:r=25:d=20"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=20"),
                      QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-shortest"), clip});
        NEEDS(check(QStringLiteral("clip"),
                    ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0,
                    QStringLiteral("ffmpeg made no blue clip with sound")));
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("grid-show"), false));

    QRect picture;
    {
        const QString step = QStringLiteral("clip-placed");
        NEEDS(addClipThroughLibrary(step, clip));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of bluetone.mp4")));
        m_x.drag(0, tile.center(), canvasView().center(), 1);
        XSession::waitFor(15000, [&] {
            const QRect seen = pictureOf(isBlue);
            XSession::pause(300);
            return (picture = pictureOf(isBlue)) == seen && picture.width() > 40;
        });
        NEEDS(check(step, picture.width() > 40, QStringLiteral("the canvas shows the clip as %1").arg(describe(picture))));
        m_x.click(0, picture.center());
        XSession::pause(500);
        // The panel comes up where the pre-plans were
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        waitTurned(prePlanPanel(), plans, 10000);
        stepDone(step);
    }
    // The file's "soundChannelArray" in the saved show
    const auto savedChannels = [&projectPath] {
        QFile file(projectPath);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("soundChannelArray=\"([^\"]*)\"")).match(text);
        return found.hasMatch() ? found.captured(1) : QString();
    };
    QString before;
    {
        const QString step = QStringLiteral("sound-group");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !(before = savedChannels()).isEmpty(); }),
                    QStringLiteral("the saved show holds no sound channels of the clip")));
        // "基础" folded, "声道映射" unfolded below it
        const QPoint main = mainWindow().geometry.topLeft();
        const QImage panel = m_x.grab(0, QRect(main + QPoint(1148, 400), QSize(380, 440)));
        clickIn(mainWindow(), kBaseHeader);
        NEEDS(check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, QRect(main + QPoint(1148, 400), QSize(380, 440))) != panel; }),
                    QStringLiteral("a click on \"基础\" changed nothing in the \"属性\" panel")));
        const QImage folded = m_x.grab(0, QRect(main + QPoint(1148, 400), QSize(380, 440)));
        clickIn(mainWindow(), kSoundHeader);
        NEEDS(check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, QRect(main + QPoint(1148, 400), QSize(380, 440))) != folded; }),
                    QStringLiteral("a click on \"声道映射\" changed nothing in the \"属性\" panel")));
        stepDone(step);
    }
    // The grid of the dialog: its blue headers; the cell (source, output) counted from 0
    const auto gridOf = [this](const TopWindow &dialog) {
        const ColourArea headers = findColour(m_x.grab(0, dialog.geometry), [](QRgb c) { return c == qRgb(52, 114, 192); });
        return headers.count > 0 ? headers.bounds.translated(dialog.geometry.topLeft()) : QRect();
    };
    const auto tickIn = [this](const QRect &grid, int source, int output) {
        const QRect cell(grid.left() - 1 + (output + 1) * 40, grid.top() - 1 + (source + 1) * 40, 40, 40);
        return findColour(m_x.grab(0, cell), [](QRgb c) { return qGreen(c) > 140 && qRed(c) < 80 && qBlue(c) < 170; }).count;
    };
    const auto openGrid = [&](const QString &step, QRect *grid) {
        const QList<TopWindow> windows = m_x.topWindows();
        clickIn(mainWindow(), kChannelButton);
        // (the busy program has opened it more than 10 s after the click)
        const TopWindow dialog = waitNewWindow(windows, 30000);
        if (!check(step, dialog.id != 0, QStringLiteral("the channel button of \"声道映射\" opened no dialog")))
            return dialog;
        waitPainted(dialog, 10000);
        XSession::waitFor(5000, [&] { return !(*grid = gridOf(dialog)).isNull(); });
        check(step, grid->width() >= 110 && grid->height() >= 110,
              QStringLiteral("the dialog shows the grid's headers as %1, not two sources by two outputs or more").arg(describe(*grid)));
        return dialog;
    };
    {
        const QString step = QStringLiteral("grid-ticked");
        QRect grid;
        const TopWindow dialog = openGrid(step, &grid);
        NEEDS(dialog.id != 0 && grid.width() >= 110);
        NEEDS(check(step, tickIn(grid, 0, 0) > 10 && tickIn(grid, 1, 1) > 10 && tickIn(grid, 0, 1) == 0,
                    QStringLiteral("the grid does not show the clip's straight routing (1 on 1, 2 on 2)")));
        m_x.click(0, QPoint(grid.left() - 1 + 2 * 40 + 20, grid.top() - 1 + 40 + 20));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return tickIn(grid, 0, 1) > 10; }),
                    QStringLiteral("a click on cell (source 1, output 2) ticked nothing")));
        stepDone(step);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the grid's dialog stayed open after Enter (its Ok)")));
    }
    {
        const QString step = QStringLiteral("routing-saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QString after;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (after = savedChannels()) != before && !after.isEmpty(); }),
                    QStringLiteral("the saved show keeps the clip's sound channels as before (%1)").arg(before)));
        QRect grid;
        const TopWindow dialog = openGrid(step, &grid);
        NEEDS(dialog.id != 0 && grid.width() >= 110);
        NEEDS(check(step, tickIn(grid, 0, 1) > 10 && tickIn(grid, 0, 0) > 10,
                    QStringLiteral("opened again, the grid does not show source 1 on outputs 1 and 2")));
        stepDone(step);
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
              QStringLiteral("the grid's dialog stayed open after Escape"));
    }
}

} // namespace backgroundaudioroad

} // namespace acceptance
