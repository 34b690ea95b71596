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
        stepDone(step);
    }
}

} // namespace backgroundaudioroad

} // namespace acceptance
