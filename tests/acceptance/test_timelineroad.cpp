// The time-line program's road in the real program, by real input: "窗口" > "节目库", a new
// program folder (the chosen row once made), the stage saved into it as a program ("另存为节目",
// whatever group another panel keeps current), the program called with its
// entry's button, and "窗口" > "时间轴", where the program's panel shows its time pointer walking
// while the program plays; a clip from the library dropped on its layer row, and the opacity effect
// switched on from the panel's effect button, whose key-frame row shows under the layers; Shift+I
// inserts a layer.

#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

// The time pointer of a program panel while it follows the play position
bool isFollowingTimePointer(QRgb c)
{
    return qRed(c) > 235 && qAbs(qGreen(c) - 212) < 20 && qBlue(c) < 100;
}

QString placeOf(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool isEntryText(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) > 170;
}

} // namespace

using TimeLineRoad = AcceptanceRoad;

TEST_F(TimeLineRoad, AStageSavedAsAProgramOpensOnTheTimeLine)
{
    NEEDS(prepare(QStringLiteral("timeline-program"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("program-show"), false));
    const TopWindow main = mainWindow();
    // The "窗口" menu's rows of "节目库" and "时间轴"; from the main window's top-left corner the
    // program library's folder and save buttons under its list, its first folder row and that
    // row's first entry's call button
    const int libraryEntry = 8, timeLineEntry = 9;
    const QPoint newFolder(1173, 819), saveProgram(1200, 819), folderRow(1236, 425), callButton(1514, 458);
    // A button that opens a name dialog, then Enter in its name field takes the proposed name
    const auto nameDialog = [this, &main](const QString &step, const QPoint &button, const QString &what,
                                          const QString &title = QString()) {
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(main, button);
        const TopWindow dialog = waitNewWindow(before, 10000);
        if (!check(step, dialog.id != 0, QStringLiteral("%1 opened no dialog%2").arg(what, coveredBy(prePlanPanel()))))
            return false;
        if (!title.isEmpty())
            check(step, dialog.name == title, QStringLiteral("%1 opened \"%2\", not \"%3\"").arg(what, dialog.name, title));
        waitPainted(dialog, 10000);
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Return"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("%1's dialog stayed open after Enter").arg(what));
    };
    const QRect entries(main.geometry.topLeft() + QPoint(1100, 445), QSize(300, 26));
    {
        // The clip for the program's layer, added to the library first, as the other roads do
        const QString step = QStringLiteral("clip-in-the-library");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        NEEDS(check(step, XSession::waitFor(15000, [&] { return findColour(m_x.grab(0, libraryTiles()), isBlue).count > 200; }),
                    QStringLiteral("the library shows no blue clip tile")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("program-folder");
        // The program library comes up where the pre-plans were
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, libraryEntry));
        waitTurned(prePlanPanel(), plans, 10000);
        NEEDS(nameDialog(step, newFolder, QStringLiteral("the program library's folder button")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved-as-program");
        const int before = findColour(m_x.grab(0, entries), isEntryText).count;
        // The new folder's row shows its name; made here, it is the chosen row, so the save button
        // stores into it whatever group the pre-plan panel keeps current (no click on the row)
        const QRect folder(main.geometry.topLeft() + folderRow - QPoint(80, 10), QSize(200, 20));
        XSession::waitFor(5000, [&] { return findColour(m_x.grab(0, folder), isEntryText).count > 20; });
        NEEDS(nameDialog(step, saveProgram, QStringLiteral("\"另存为节目\""), QStringLiteral("另存为节目")));
        int now = before;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (now = findColour(m_x.grab(0, entries), isEntryText).count) > before + 20; }),
                    QStringLiteral("the folder shows no program entry at %1 (%2 text pixels, %3 before)")
                        .arg(placeOf(entries)).arg(now).arg(before)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("program-on-the-time-line");
        // Called, the program is what the stage shows: the canvas foot names it
        const QRect footName = mainArea(0.2656, 0.925, 0.40, 0.96);
        const QImage footBefore = m_x.grab(0, footName);
        clickIn(main, callButton);
        XSession::waitFor(15000, [&] { return m_x.grab(0, footName) != footBefore; });
        NEEDS(chooseWindowMenuEntry(step, timeLineEntry));
        const QRect lower = mainArea(0.30, 0.62, 0.70, 0.95);
        ColourArea pointer;
        const bool shown = XSession::waitFor(10000, [&] {
            pointer = findColour(m_x.grab(0, lower), isFollowingTimePointer);
            // The line and its head
            return pointer.count >= 100 && pointer.bounds.width() <= 12;
        });
        NEEDS(check(step, shown, QStringLiteral("the time line over %1 shows no program's pointer (%2 pointer pixels in %3)%4")
                                     .arg(placeOf(lower)).arg(pointer.count).arg(placeOf(pointer.bounds.translated(lower.topLeft())))
                                     .arg(coveredBy(lower))));
        stepDone(step);
    }
    {
        // The program lasts as long as its layers (a stage saved as a program stored 1 ms, and
        // ended at once): called, it plays, and its pointer walks along the ruler
        const QString step = QStringLiteral("pointer-follows-play");
        const QRect lower = mainArea(0.30, 0.62, 0.70, 0.95);
        const auto pointerX = [&] {
            const ColourArea p = findColour(m_x.grab(0, lower), isFollowingTimePointer);
            return p.count >= 100 ? p.bounds.center().x() : -1;
        };
        const int before = pointerX();
        int now = before;
        NEEDS(check(step, XSession::waitFor(8000, [&] { return (now = pointerX()) >= 0 && now >= before + 4; }),
                    QStringLiteral("the pointer stays at x %1 while the called program plays (now %2)").arg(before).arg(now)));
        stepDone(step);
    }
    // The program's layer row, right of the pointer, and the panel's effect button at its foot
    const QPoint layerRow(700, 571), effectButton(563, 822);
    const QRect rowArea(main.geometry.topLeft() + QPoint(600, 560), QSize(500, 24));
    {
        const QString step = QStringLiteral("clip-on-the-layer");
        ColourArea tile = findColour(m_x.grab(0, libraryTiles()), isBlue);
        const int before = findColour(m_x.grab(0, rowArea), [](QRgb c) { return qBlue(c) > 60; }).count;
        m_x.drag(0, tile.bounds.center() + libraryTiles().topLeft(), main.geometry.topLeft() + layerRow);
        int now = before;
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                        return (now = findColour(m_x.grab(0, rowArea), [](QRgb c) { return qBlue(c) > 60; }).count) > before + 200;
                    }),
                    QStringLiteral("the layer row %1 shows no cell of the dropped clip (%2 bright pixels, %3 before)")
                        .arg(placeOf(rowArea)).arg(now).arg(before)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("opacity-curve");
        clickIn(main, layerRow);
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(main, effectButton);
        const TopWindow menu = waitNewWindow(before, 5000);
        NEEDS(check(step, menu.id != 0, QStringLiteral("the panel's effect button opened no menu")));
        // "位置", "大小", "旋转", "音量", "裁剪", "色度调整", "透明度"
        for (int down = 0; down < 7; ++down)
            m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        // The opacity row: its own grey under the layer rows
        const QRect effects = mainArea(0.30, 0.80, 0.70, 0.95);
        ColourArea row;
        check(step, XSession::waitFor(10000, [&] {
                  row = findColour(m_x.grab(0, effects), [](QRgb c) { return qRed(c) == 40 && qGreen(c) == 40 && qBlue(c) == 40; });
                  return row.count > 2000;
              }),
              QStringLiteral("the effect area %1 shows no opacity row (%2 pixels of its grey)").arg(placeOf(effects)).arg(row.count));
        stepDone(step);
    }
    {
        // Shift+I, the key "插入图层" shows, inserts a layer: a second name in the panel's name column
        const QString step = QStringLiteral("key-inserts-layer");
        const QRect names(main.geometry.topLeft() + QPoint(400, 555), QSize(170, 90));
        const int before = findColour(m_x.grab(0, names), isEntryText).count;
        m_x.key(QStringLiteral("Shift+I"));
        int now = before;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (now = findColour(m_x.grab(0, names), isEntryText).count) > before + 30; }),
                    QStringLiteral("the name column %1 shows no second layer after Shift+I (%2 text pixels, %3 before)")
                        .arg(placeOf(names)).arg(now).arg(before)));
        stepDone(step);
    }
}

} // namespace acceptance
