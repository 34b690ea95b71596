// The workbook road: the operator adds an Excel workbook (made here by LibreOffice: a sheet of
// red rows) through the library's "添加Office"; DocHost, started on its hidden desktop, turns its
// first sheet into the sheet record, and the tile dragged onto the canvas shows the red sheet; the
// tile's "设置" opens the page editor "Excel设置", and Enter (its Ok) keeps the sheet shown.
#include <QDir>
#include <QFile>

#include "acceptanceroad.h"

namespace acceptance {

class WorkbookRoad : public AcceptanceRoad {};

TEST_F(WorkbookRoad, AWorkbookAddedThroughTheLibraryShowsItsSheetOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("workbook"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    const QString made = makeRedWorkbook(QStringLiteral("sheet"));
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("workbook-show"), false));
    QRect tile;
    {
        const QString step = QStringLiteral("workbook-added");
        tile = addDocumentTile(step, folder + QStringLiteral("/sheet.xlsx"));
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of sheet.xlsx")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("sheet-shown");
        const QRect sheet = dragRedSheetOntoCanvas(step, tile);
        NEEDS(!sheet.isNull());
        // The sheet is 385 x 401 pixels: about square on the canvas
        check(step, sheet.height() > sheet.width() / 2 && sheet.width() > sheet.height() / 2,
              QStringLiteral("the red sheet is %1x%2").arg(sheet.width()).arg(sheet.height()));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("settings-opened");
        // "添加文件", "新建文件夹", then "设置" (a window that came up in place of the menu, or a
        // menu of too few rows, is tried again)
        const TopWindow dialog = openTileMenuEntry(step, tile, 2, 600);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("\"设置\" opened no page editor")));
        stepDone(step);
        // Ok is the default button: the settings as they are, and the sheet stays on the canvas
        m_x.focus(dialog);
        check(step, waitPainted(dialog, 10000), QStringLiteral("the page editor never held still"));
        m_x.key(QStringLiteral("Return"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
              QStringLiteral("the page editor stayed open after Enter"));
        check(step, XSession::waitFor(10000, [&] { return redIn(canvasView()).width() > 40; }),
              QStringLiteral("after the page editor the canvas shows no red sheet"));
    }
}

} // namespace acceptance
