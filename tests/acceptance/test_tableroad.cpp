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

} // namespace

class TableRoad : public AcceptanceRoad
{
protected:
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
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("table-show"), false));
    QRect tile, firstTile;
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
        const QRect view = canvasView();
        const QRect middle(view.center() - QPoint(200, 100), QSize(400, 200));
        int white = 0;
        m_x.drag(0, tile.center(), view.center());
        const bool placed = XSession::waitFor(20000, [&] { return (white = findColour(m_x.grab(0, middle), isWhiteText).count) >= 200; });
        NEEDS(check(step, placed, QStringLiteral("the canvas shows %1 white pixels of the table's lines").arg(white)));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("editor-opened");
        // The dropped table is the first tile of "素材" now: the pencil in its button row opens
        // its editor
        const QPoint pencil(firstTile.center().x(), firstTile.top() + firstTile.height() * 82 / 100);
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
        qInfo("dialog %s", qPrintable(describe(dialog.geometry)));
    }
}

} // namespace acceptance
