// The table road in the real program, by real input: the "小工具" group's table dropped on the
// canvas, its editor opened from the tile's menu; text typed into A1 and ended with Return (the
// editor stays open), A1:B2 merged, "后插入行" from the cell menu and Ctrl+Z taking it back, Ctrl+C
// read by xclip; a three-sheet workbook (made by openpyxl) imported by typed path, sheet 2 chosen;
// saved under a typed name without suffix; Ok shows the table on the canvas; the show saved and
// opened again shows it again.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

bool isWhiteText(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

// A cell's own black (the view's ground around the table is a dark grey)
bool isCellBlack(QRgb c)
{
    return qRed(c) < 6 && qGreen(c) < 6 && qBlue(c) < 6;
}

// Places in the editor of a 1920 x 1080 screen, from the dialog's top-left corner: cell (row,
// column) of the grid (80 x 30 pixels each), the buttons
QPoint cellAt(int row, int column)
{
    return QPoint(53 + 80 * column + 40, 237 + 30 * row + 15);
}
// The inside of a cell, without its lines
QRect cellInside(int row, int column)
{
    return QRect(cellAt(row, column) - QPoint(30, 8), QSize(60, 16));
}
const QPoint kMerge(880, 147), kLoad(880, 181), kSave(961, 181), kOk(479, 685);

} // namespace

class TableRoad : public AcceptanceRoad
{
protected:
    // Pixels of a colour in an area of the dialog
    int countIn(const TopWindow &dialog, const QRect &area, const std::function<bool(QRgb)> &colour) const
    {
        return findColour(m_x.grab(0, area.translated(now(dialog).geometry.topLeft())), colour).count;
    }
    // Opens a file dialog with a button of the editor and types the path into it with Return;
    // false when no dialog opened or it stayed open.
    bool typePath(const QString &step, const TopWindow &dialog, const QPoint &button, const QString &path)
    {
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dialog, button);
        TopWindow files;
        XSession::waitFor(10000, [&] {
            files = waitNewWindow(before, 100);
            return files.id != 0 && files.geometry.width() > 300;
        });
        if (!check(step, files.id != 0, QStringLiteral("the editor's button opened no file dialog")))
            return false;
        if (!check(step, waitPainted(files, 10000), QStringLiteral("the file dialog did not settle")))
            return false;
        return enterPath(step, files, path);
    }

    // The "小工具" group shown, its tiles grabbed
    QImage toolTiles()
    {
        m_x.click(0, libraryGroup(1));
        QImage tiles;
        XSession::waitFor(5000, [&] {
            const QImage first = m_x.grab(0, libraryTiles());
            tiles = m_x.grab(0, libraryTiles());
            return tiles == first && findColour(tiles, isWhiteText).count > 100;
        });
        return tiles;
    }
};

TEST_F(TableRoad, ATableMadeInItsEditorShowsOnTheCanvasAndComesBack)
{
    NEEDS(prepare(QStringLiteral("table"), {QStringLiteral("1920x1080x24")}));
    {
        // Three sheets by openpyxl; the second has text, a number, a boolean and A1:B2 merged
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ZV_MAKE_WORKBOOK), m_home + QStringLiteral("/Documents/three.xlsx"),
                      QStringLiteral(R"([{"name": "one", "numbers": [2, 2]},
                          {"name": "two", "cells": {"A1": "甲", "C1": "x", "B3": 2.5, "C3": true}, "merges": ["A1:B2"]},
                          {"name": "three", "numbers": [1, 1]}])")});
        ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("table-show"), false));
    QRect tile, firstTile;
    QRect middle;
    int placedWhite = 0;
    {
        const QString step = QStringLiteral("table-placed");
        // At the top of the group's list "表格" is the fifth tile (after "数字时钟", "模拟时钟",
        // "倒计时", "正计时"); the group is clicked again while the page is still filling in
        for (int attempt = 0; attempt < 3 && tile.isNull(); ++attempt) {
            m_x.click(0, libraryGroup(1));
            XSession::waitFor(5000, [&] {
                const QImage first = m_x.grab(0, libraryTiles());
                const QImage again = m_x.grab(0, libraryTiles());
                const QList<QRect> tiles = framedTiles(again);
                if (again != first || tiles.size() < 6 || tiles.first().top() > 30)
                    return false;
                tile = tiles.at(4).translated(libraryTiles().topLeft());
                firstTile = tiles.first().translated(libraryTiles().topLeft());
                return true;
            });
        }
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the \"小工具\" group shows no table tile%1").arg(coveredBy(libraryTiles()))));
        middle = QRect(canvasView().center() - QPoint(200, 100), QSize(400, 200));
        const QRect view = canvasView();
        int white = 0;
        m_x.drag(0, tile.center(), view.center());
        const bool placed = XSession::waitFor(20000, [&] { return (white = findColour(m_x.grab(0, middle), isWhiteText).count) >= 200; });
        NEEDS(check(step, placed, QStringLiteral("the canvas shows %1 white pixels of the table's lines").arg(white)));
        // (steady: the drop's drag picture is gone; two looks alike while the busy program is
        // still painting the new item can both catch it half drawn)
        const bool steady = XSession::waitFor(10000, [&] {
            const int first = findColour(m_x.grab(0, middle), isWhiteText).count;
            placedWhite = findColour(m_x.grab(0, middle), isWhiteText).count;
            return placedWhite == first && placedWhite >= 200;
        });
        NEEDS(check(step, steady, QStringLiteral("the placed table's %1 white pixels did not hold still").arg(placedWhite)));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("editor-opened");
        // The dropped table is the first tile of "素材" now: the pencil in its button row opens
        // its editor. The row's light pictures from the left: the menu dots, the pencil, the
        // delete cross; the pencil is the last but one.
        const int rowY = firstTile.top() + firstTile.height() * 82 / 100;
        QPoint pencil(firstTile.center().x(), rowY);
        {
            const QRect strip(firstTile.left() + 2, rowY - 7, firstTile.width() - 4, 14);
            const QImage row = m_x.grab(0, strip);
            QList<QPair<int, int>> runs;
            for (int x = 0; x < row.width(); ++x) {
                bool light = false;
                for (int y = 0; y < row.height() && !light; ++y)
                    light = qGray(row.pixel(x, y)) > 150;
                if (!light)
                    continue;
                if (!runs.isEmpty() && x - runs.last().second <= 2)
                    runs.last().second = x;
                else
                    runs.append({x, x});
            }
            if (runs.size() >= 2)
                pencil = QPoint(strip.left() + (runs.at(runs.size() - 2).first + runs.at(runs.size() - 2).second) / 2, rowY);
        }
        XSession::waitFor(20000, [&] {
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, pencil);
            return XSession::waitFor(5000, [&] {
                dialog = waitNewWindow(before, 100);
                return dialog.id != 0 && dialog.geometry.width() > 600;
            });
        });
        NEEDS(check(step, dialog.id != 0, QStringLiteral("the table tile's pencil at %1 opened no editor").arg(pencil.x())));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the table editor did not settle")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("cell-typed");
        dialog = now(dialog);
        // (the grid ground is black; typed text shows white in the cell)
        m_x.doubleClick(0, dialog.geometry.topLeft() + cellAt(0, 0));
        m_x.type(QStringLiteral("ZV"));
        const bool typed = XSession::waitFor(10000, [&] { return countIn(dialog, cellInside(0, 0), isWhiteText) >= 10; });
        NEEDS(check(step, typed, QStringLiteral("A1 shows no typed text")));
        m_x.key(QStringLiteral("Return"));
        // The edit ends and the editor stays: a click on B2 selects it under the light-blue film
        clickIn(dialog, cellAt(1, 1));
        int black = 0;
        const bool selected = XSession::waitFor(10000, [&] { return (black = countIn(dialog, cellInside(1, 1), isCellBlack)) < 100; });
        NEEDS(check(step, isShown(dialog) && selected,
                    QStringLiteral("after Return in A1 the editor %1").arg(isShown(dialog) ? QStringLiteral("does not select B2 (%1 black pixels in it)").arg(black) : QStringLiteral("closed"))));
        check(step, countIn(dialog, cellInside(0, 0), isWhiteText) >= 10, QStringLiteral("after Return A1 shows no text"));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("merged");
        dialog = now(dialog);
        clickIn(dialog, cellAt(0, 0));
        m_x.click(0, dialog.geometry.topLeft() + cellAt(1, 1), 1, QStringLiteral("Shift"));
        // The line between A1 and B1 goes when they are one cell
        // (above and below the text, which the merged cell centres on that line)
        const QRect above(QPoint(53 + 80 - 2, 237 + 3), QSize(5, 8)), below(QPoint(53 + 80 - 2, 237 + 46), QSize(5, 8));
        const auto linePixels = [&] { return countIn(dialog, above, isWhiteText) + countIn(dialog, below, isWhiteText); };
        const int lines = linePixels();
        clickIn(dialog, kMerge);
        int after = lines;
        const bool merged = XSession::waitFor(10000, [&] { return (after = linePixels()) * 2 < lines; });
        NEEDS(check(step, merged, QStringLiteral("\"合并\" left %1 of %2 line pixels between A1 and B1").arg(after).arg(lines)));
        stepDone(step);
    }
    const QRect row11 = cellInside(10, 0);
    {
        const QString step = QStringLiteral("row-inserted");
        dialog = now(dialog);
        NEEDS(check(step, countIn(dialog, row11, isCellBlack) < 50, QStringLiteral("a row 11 shows before the insertion")));
        // "复制", "粘贴", "剪切", "撤销", "重做", "前插入行", "后插入行", ...; a window that opened
        // with the click but is no whole menu (a tip, a menu still painting) is closed and the
        // click made again, as a person would
        TopWindow menu;
        QList<QPair<int, int>> rows;
        for (int attempt = 0; attempt < 3 && rows.size() <= 6; ++attempt) {
            if (menu.id != 0) {
                m_x.key(QStringLiteral("Escape"));
                XSession::waitFor(3000, [&] { return !isShown(menu); });
            }
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, dialog.geometry.topLeft() + cellAt(3, 3), 3);
            XSession::waitFor(5000, [&] {
                menu = waitNewWindow(before, 100);
                return menu.id != 0 && menu.geometry.height() > 150;
            });
            if (menu.id != 0)
                rows = steadyMenuRows(menu);
        }
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right-click on a cell opened no menu")));
        NEEDS(check(step, rows.size() > 6, QStringLiteral("the cell menu shows %1 entries").arg(rows.size())));
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.at(6).first + rows.at(6).second) / 2));
        const bool inserted = XSession::waitFor(10000, [&] { return countIn(dialog, row11, isCellBlack) > 500; });
        NEEDS(check(step, inserted, QStringLiteral("\"后插入行\" shows no row 11")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("undone");
        dialog = now(dialog);
        m_x.key(QStringLiteral("Ctrl+Z"));
        const bool undone = XSession::waitFor(10000, [&] { return countIn(dialog, row11, isCellBlack) < 50; });
        NEEDS(check(step, undone, QStringLiteral("Ctrl+Z left row 11")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("copied");
        dialog = now(dialog);
        clickIn(dialog, cellAt(0, 0));
        m_x.key(QStringLiteral("Ctrl+C"));
        QString text;
        const bool copied = XSession::waitFor(10000, [&] { return (text = clipboardText()).contains(QStringLiteral("ZV")); });
        NEEDS(check(step, copied, QStringLiteral("xclip reads \"%1\" after Ctrl+C on A1").arg(text.left(80))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("imported");
        dialog = now(dialog);
        NEEDS(typePath(step, dialog, kLoad, m_home + QStringLiteral("/Documents/three.xlsx")));
        TopWindow sheets;
        XSession::waitFor(10000, [&] {
            const QList<TopWindow> windows = m_x.topWindows();
            sheets = windows.isEmpty() ? TopWindow() : windows.last();
            return sheets.id != 0 && sheets.id != dialog.id && sheets.id != mainWindow().id;
        });
        NEEDS(check(step, sheets.id != 0 && sheets.id != dialog.id, QStringLiteral("the import asked for no sheet")));
        NEEDS(check(step, waitPainted(sheets, 10000), QStringLiteral("the sheet choice did not settle")));
        stepDone(QStringLiteral("sheet-choice"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("2"));
        m_x.key(QStringLiteral("Return"));
        // Sheet 2 is three by three: row 4 and column D are gone, A1 shows its text
        const bool shown = XSession::waitFor(15000, [&] {
            return !isShown(sheets) && countIn(dialog, cellInside(3, 0), isCellBlack) < 50
                && countIn(dialog, cellInside(0, 3), isCellBlack) < 50 && countIn(dialog, cellInside(2, 2), isCellBlack) > 300;
        });
        NEEDS(check(step, shown, QStringLiteral("the editor shows no three-by-three sheet")));
        stepDone(step);
    }
    const QString tablePath = m_home + QStringLiteral("/Documents/roadtable");
    {
        const QString step = QStringLiteral("table-saved");
        dialog = now(dialog);
        NEEDS(typePath(step, dialog, kSave, tablePath));
        QByteArray bytes;
        XSession::waitFor(10000, [&] {
            QFile file(tablePath + QStringLiteral(".zmdtf"));
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return !bytes.isEmpty();
        });
        NEEDS(check(step, !bytes.isEmpty(), QStringLiteral("no roadtable.zmdtf after the typed name")));
        // "甲" as the stream writes a string: its length in bytes, then UTF-16
        check(step, bytes.contains(QByteArray("\x00\x00\x00\x02\x75\x32", 6)), QStringLiteral("the saved table holds no \"甲\""));
        check(step, !QFile::exists(tablePath), QStringLiteral("a file without the suffix was written"));
        stepDone(step);
    }
    int shownWhite = 0;
    {
        const QString step = QStringLiteral("table-on-canvas");
        dialog = now(dialog);
        clickIn(dialog, kOk);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("the editor stayed open after its Ok")));
        // The item's frame keeps its place: three by three cells with their white text in it
        // show far fewer white lines than the empty ten by eight (held still over two looks)
        const bool shown = XSession::waitFor(15000, [&] {
            const int first = findColour(m_x.grab(0, middle), isWhiteText).count;
            shownWhite = findColour(m_x.grab(0, middle), isWhiteText).count;
            return shownWhite == first && shownWhite >= 20 && shownWhite < placedWhite * 6 / 10;
        });
        NEEDS(check(step, shown, QStringLiteral("the canvas shows %1 white pixels of the table (the empty table %2)").arg(shownWhite).arg(placedWhite)));
        // A click beside it leaves the table unselected, as the reopened show has it: its
        // selection handle (a white line) goes
        m_x.click(0, canvasView().topLeft() + QPoint(60, 60));
        XSession::waitFor(5000, [&] {
            const int first = findColour(m_x.grab(0, middle), isWhiteText).count;
            const int again = findColour(m_x.grab(0, middle), isWhiteText).count;
            if (again != first || again >= shownWhite)
                return false;
            shownWhite = again;
            return true;
        });
        stepDone(step);
    }
    const QString projectPath = m_home + QStringLiteral("/Documents/table-show.Vox");
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && !saved.liveFiles.isEmpty();
        });
        NEEDS(check(step, saved.read, saved.error));
        NEEDS(check(step, !saved.liveFiles.isEmpty(), QStringLiteral("the saved \"实时节目\" holds nothing")));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        int white = 0;
        const bool shown = XSession::waitFor(30000, [&] {
            white = findColour(m_x.grab(0, middle), isWhiteText).count;
            return white >= 20 && qAbs(white - shownWhite) <= shownWhite / 4;
        });
        check(step, shown, QStringLiteral("the reopened canvas shows %1 white pixels of the table (was %2)").arg(white).arg(shownWhite));
        stepDone(step);
    }
}

} // namespace acceptance
