// The background-music road in the real program, by real input: in a new project the title bar's
// "窗口" > "音频列表" shows the music panel, its add button's file dialog takes a tone whose path is
// typed, the row shows it, a double click plays it (the panel's progress moves), Ctrl+S saves it with
// the project and the program started again with the project shows the row again.

#include <gtest/gtest.h>

#include <QFile>

#include "acceptanceroad.h"
#include "zvtestenv.h"

namespace acceptance {

namespace backgroundaudioroad {

// The place of "音频列表" among the "窗口" menu's text rows
const int kAudioRow = 11;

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
    // The sound cards' streams and the music's player each open the output, as on a desktop
    NEEDS(check(QStringLiteral("sound"), m_program->useNullSoundCard(), QStringLiteral("no .asoundrc in the home")));
    const QString projectPath = m_home + QStringLiteral("/Documents/music-show.Vox");
    const QString tone = zvtest::makeToneClip(m_home + QStringLiteral("/Documents"), QStringLiteral("tone.mp3"), 30);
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
        m_x.focus(chooser);
        m_x.type(tone);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(chooser); }),
                    QStringLiteral("the file dialog stayed open after the typed path")));
        int text = 0;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (text = lightIn(firstName())) > before + 30; }),
                    QStringLiteral("after the add the first row shows no name (%1 light pixels, %2 before)").arg(text).arg(before)));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("tone-plays");
        const QRect list = listArea();
        const QImage idle = m_x.grab(0, timeArea());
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
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("\"系统设置\" stayed open after Enter (its Ok)")));
        QString name;
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                        name = storedSetting(QStringLiteral("SoundCard2Name")).toString();
                        return storedSetting(QStringLiteral("SoundCard2Index")).toInt() == 0 && !name.isEmpty()
                            && name != QStringLiteral("无") && name != QStringLiteral("默认");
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

} // namespace backgroundaudioroad

} // namespace acceptance
