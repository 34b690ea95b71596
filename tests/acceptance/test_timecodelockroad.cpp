// A locked show and the time code, in the real program by real input: on a JACK server a clock
// "Clock" sends MIDI time code (a full frame, then quarter frames at their pace), the source the
// settings file names. In a new project on two screens the empty stage and then the blue clip
// dropped on its screen are saved as pre-plans (Ctrl+D), the empty one is called onto the output
// (its tile double-clicked); in the time-code panel a sequence binds the blue one to 00:00:10 (its
// time imported from a file) and its switch puts it in use. The sequence dialog lies over the
// "输出" panel: once it closes, the panel shows again what it showed before, none of the dialog's
// pixels left. Ctrl+L locks the show: the clock runs from 00:00:12 for five seconds and the output
// window stays black. Ctrl+L unlocks it: the panel tells the time the clock sent meanwhile, and the
// clock run on calls the blue pre-plan onto the output window.

#include <gtest/gtest.h>

#include <QSettings>
#include <functional>
#include <memory>
#include <rtmidi/RtMidi.h>
#include <vector>

#include "jackserver.h"
#include "roadwaits.h"
#include "timecodepanelroad.h"

namespace acceptance {

namespace timecodelockroad {

// The first tile of the "预案" panel in the main window of the 1920 x 1080 screen
const QPoint kFirstPrePlan(1409, 445);
// The sequence's switch: the middle of its header row below the time code's digits, from the
// panel's right edge
const int kHeaderBelowDigits = 34;
const int kSwitchFromRight = 36;

// MIDI time code at 25 frames a second from a moment on, sent as a clock sends it: a full frame,
// then quarter frames at their pace (eight of them tell every second frame)
class MtcClock
{
public:
    MtcClock() : m_port(RtMidi::UNIX_JACK, "Clock") { m_port.openVirtualPort("mtc"); }

    // Whether the server lists the clock's port "Clock:mtc" (a client the server dropped, as a
    // busy server may at its start, has none)
    static bool listed()
    {
        RtMidiIn lister(RtMidi::UNIX_JACK, "Clock lister");
        for (unsigned int i = 0; i < lister.getPortCount(); ++i) {
            if (lister.getPortName(i).rfind("Clock:mtc", 0) == 0)
                return true;
        }
        return false;
    }

    // Runs from hh:mm:ss:00 for `frames` frames; `each` is asked after every second frame and
    // ends the run early when it answers true.
    void run(int hour, int minute, int second, int frames, const std::function<bool()> &each = {})
    {
        send({0xf0, 0x7f, 0x7f, 0x01, 0x01, 0x20 | hour, minute, second, 0, 0xf7});
        int frame = 0;
        for (int n = 0; n < frames; n += 2) {
            const int pieces[8] = {frame & 0x0f, frame >> 4,  second & 0x0f, second >> 4,
                                   minute & 0x0f, minute >> 4, hour & 0x0f, (hour >> 4) | (1 << 1)};
            for (int piece = 0; piece < 8; ++piece) {
                send({0xf1, (piece << 4) | pieces[piece]});
                // A quarter frame every 10 ms at 25 frames a second
                XSession::pause(10);
            }
            frame += 2;
            if (frame >= 25) {
                frame -= 25;
                if (++second == 60) {
                    second = 0;
                    ++minute;
                }
            }
            if (each && each())
                return;
        }
    }

private:
    void send(std::initializer_list<int> bytes)
    {
        std::vector<unsigned char> message;
        for (int b : bytes)
            message.push_back(static_cast<unsigned char>(b));
        m_port.sendMessage(&message);
    }

    RtMidiOut m_port;
};

class TimeCodeLockRoad : public TimeCodePanelRoad
{
protected:
    // The output window on the second display: whether it shows more than `least` blue pixels, or
    // none at all; false too when it could not be grabbed (the look says why)
    bool outputBlue(OutputLook *look, int least) const
    {
        *look = lookAtOutput();
        return look->grabbed() && look->count(isBlue) > least;
    }
    bool outputWithoutBlue(OutputLook *look) const
    {
        *look = lookAtOutput();
        return look->grabbed() && look->count(isBlue) == 0;
    }
    // The lock cover's ring (#1a7fd0) in the middle of the main window
    int ringPixels() const
    {
        const TopWindow main = mainWindow();
        const QRect middle = QRect(0, 0, 320, 320).translated(main.geometry.center() - QPoint(160, 160));
        return findColour(m_x.grab(0, middle), [](QRgb c) {
                   return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) > 70 && qGreen(c) < 180;
               }).count;
    }
};

TEST_F(TimeCodeLockRoad, ALockedShowIsNotMovedByTimeCodeAndAnUnlockedOneFollowsAgain)
{
    NEEDS(prepare(QStringLiteral("timecode-lock"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    {
        // The MIDI time code of the port "Clock" followed
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("TimeCodeMode"), 0);
        store.setValue(QStringLiteral("MTCDeviceName"), QStringLiteral("Clock"));
        store.sync();
    }
    zvtest::JackServer jack;
    // (the program, a client of the server, ends before it)
    ProgramEndsHere programEndsFirst(m_program);
    QString jackError;
    NEEDS(check(QStringLiteral("start"), jack.start(&jackError), jackError));
    std::unique_ptr<MtcClock> made;
    for (int attempt = 0; attempt < 3 && !(made && MtcClock::listed()); ++attempt)
        made = std::make_unique<MtcClock>();
    NEEDS(check(QStringLiteral("start"), MtcClock::listed(), QStringLiteral("the JACK server lists no port \"Clock:mtc\"")));
    MtcClock &clock = *made;
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("locked-show"), true));

    {
        // The empty stage saved first; the blue clip dropped on the screen shows on the output
        // window and is saved as the second
        const QString step = QStringLiteral("pre-plans-saved");
        NEEDS(saveStageAsPrePlan(step));
        QRect screen;
        XSession::waitFor(10000, [&] { return !(screen = settledCanvasScreen()).isNull(); });
        NEEDS(check(step, !screen.isNull(), QStringLiteral("the canvas shows no screen")));
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        m_x.drag(0, tile.center(), screen.center());
        OutputLook look;
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputBlue(&look, 1000); }),
                    QStringLiteral("the clip dropped on the screen: the output window shows %1").arg(look.told(isBlue, QStringLiteral("blue pixels")))));
        NEEDS(saveStageAsPrePlan(step));
        stepDone(step);
    }
    {
        // The empty pre-plan called: the output window shows no blue
        const QString step = QStringLiteral("empty-called");
        m_x.doubleClick(0, mainWindow().geometry.topLeft() + kFirstPrePlan);
        OutputLook look;
        NEEDS(check(step, XSession::waitFor(15000, [&] { return outputWithoutBlue(&look); }),
                    QStringLiteral("the empty pre-plan called, the output window shows %1").arg(look.told(isBlue, QStringLiteral("blue pixels")))));
        stepDone(step);
    }

    TopWindow panel;
    {
        const QString step = QStringLiteral("sequence-made");
        NEEDS(showTimeCodePanel(step, &panel));
        // The "输出" panel echoes the output's empty pre-plan, still
        const QRect echo = outputPanel();
        NEEDS(check(step, XSession::waitFor(15000, [&] { return findColour(m_x.grab(0, echo), isBlue).count == 0; }),
                    QStringLiteral("the \"输出\" panel still shows the blue clip after the empty pre-plan was called")));
        const QImage echoed = steadyLook(m_x, 0, echo);
        TopWindow dialog;
        NEEDS(openSequenceDialog(step, panel, &dialog));
        // The dialog lies over the panel's left part
        const QRect covered = echo.intersected(dialog.geometry);
        const QImage under = echoed.copy(covered.translated(-echo.topLeft()));
        // (a dialog mapped but not yet painted shows what lies beneath it)
        NEEDS(check(step, !covered.isEmpty() && XSession::waitFor(10000, [&] { return unchangedShare(m_x.grab(0, covered), under) < 50; }),
                    QStringLiteral("the sequence dialog %1 does not lie over the \"输出\" panel %2")
                        .arg(describe(dialog.geometry), describe(echo))));
        // The blue pre-plan (the tree's row 3, after "主ZV", "预案组1" and the empty one) at 00:00:10
        NEEDS(addPrePlans(step, dialog, {3}));
        NEEDS(importTimes(step, dialog, "1\t00:00:10:000\n"));
        NEEDS(confirmSequence(step, dialog));
        // Closed: the panel is drawn again where the dialog lay, none of its pixels left
        int same = 0;
        check(step, XSession::waitFor(10000, [&] { return (same = unchangedShare(m_x.grab(0, covered), under)) >= 99; }),
              QStringLiteral("the \"输出\" panel keeps the closed dialog's pixels at %1: %2% of it as before the dialog")
                  .arg(describe(covered))
                  .arg(same));
        stepDone(step);
    }
    // The teal pixels of the panel's "--:--:--:---" before any time code came
    int noTime = 0;
    {
        // The switch at the right end of the sequence's header row, below the time code
        const QString step = QStringLiteral("sequence-in-use");
        const QRect digits = timeCodeArea(panel).bounds;
        noTime = timeCodeDigits(panel);
        const QPoint at(panel.geometry.right() - kSwitchFromRight, panel.geometry.top() + digits.bottom() + kHeaderBelowDigits);
        const QRect toggle(at - QPoint(20, 10), QSize(40, 20));
        const auto switchBlue = [&] {
            return findColour(m_x.grab(0, toggle), [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 100; }).count;
        };
        const int off = switchBlue();
        m_x.click(0, at, 1);
        NEEDS(check(step, XSession::waitFor(5000, [&] { return switchBlue() > off + 40; }),
                    QStringLiteral("a click on the sequence's switch did not turn it on (%1 blue pixels, %2 before)")
                        .arg(switchBlue())
                        .arg(off)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("locked");
        const int open = ringPixels();
        focusMain();
        m_x.key(QStringLiteral("Ctrl+L"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return ringPixels() > open + 400; }),
                    QStringLiteral("Ctrl+L did not cover the window (%1 ring pixels, %2 before)").arg(ringPixels()).arg(open)));
        stepDone(step);
    }
    {
        // From 00:00:12 on for five seconds: the entry of 00:00:10 is sought once the jump settles
        // and is in the time all along; the output window stays black throughout
        const QString step = QStringLiteral("locked-time-code");
        OutputLook look;
        bool black = true;
        clock.run(0, 0, 12, 5 * 25, [&] { return !(black = outputWithoutBlue(&look)); });
        NEEDS(check(step, look.grabbed(), look.missing));
        NEEDS(check(step, black, QStringLiteral("time code moved the locked show: the output window shows %1").arg(look.told(isBlue, QStringLiteral("blue pixels")))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("unlocked");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+L"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return ringPixels() < 100; }),
                    QStringLiteral("Ctrl+L left the window covered (%1 ring pixels)").arg(ringPixels())));
        // The panel tells the last time the locked show was sent (its digits, not the dashes)
        NEEDS(check(step, XSession::waitFor(5000, [&] { return timeCodeDigits(panel) > 2 * noTime; }),
                    QStringLiteral("the time-code panel told no time of the clock that ran while locked (%1 teal pixels, %2 before)")
                        .arg(timeCodeDigits(panel))
                        .arg(noTime)));
        stepDone(step);
    }
    {
        // The clock runs on from where it was: the entry it is in is called onto the output
        const QString step = QStringLiteral("unlocked-time-code");
        OutputLook look;
        clock.run(0, 0, 17, 10 * 25, [&] { return outputBlue(&look, 1000); });
        check(step, XSession::waitFor(10000, [&] { return outputBlue(&look, 1000); }),
              QStringLiteral("after the unlock the running time code called nothing: the output window shows %1").arg(look.told(isBlue, QStringLiteral("blue pixels"))));
        stepDone(step);
    }
}

} // namespace timecodelockroad

} // namespace acceptance
