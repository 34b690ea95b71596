// The side panels' road in the real program, by real input: a clip placed on the canvas, the
// canvas foot's list button opens the popup of the stage's programs; the current program's eye is
// refused (the clip stays on the canvas) and its name closes the popup again. A workbook's page
// editor: page height 300 typed, the preview turned to its second page, Ok: the canvas shows the
// 300-high first page; Ctrl+S keeps the page layout in the saved project.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSize>

#include "acceptanceroad.h"
#include "zvworkbooks.h"

namespace acceptance {

namespace sidepanelsroad {

// The program list popup's dark grey rows over the black canvas
bool isPopupGround(QRgb c)
{
    const auto grey = [](int v) { return v >= 0x16 && v <= 0x50; };
    return grey(qRed(c)) && grey(qGreen(c)) && grey(qBlue(c)) && qAbs(qRed(c) - qBlue(c)) < 8;
}

// The page layout a saved Excel item holds ("excelStream": the margins, the page size, the
// interval, the speed, whether it turns pages), read as the program writes it.
struct SavedPageLayout
{
    bool read = false;
    QSize pageSize;
    bool turnPages = false;
};
SavedPageLayout pageLayoutOf(const QXmlStreamAttributes &file)
{
    SavedPageLayout layout;
    const QByteArray bytes = QByteArray::fromBase64(file.value(QLatin1String("excelStream")).toLatin1());
    QDataStream stream(bytes);
    qint32 margin = 0, interval = 0, speed = 0;
    stream >> margin >> margin >> margin >> margin >> layout.pageSize >> interval >> speed >> layout.turnPages;
    layout.read = !bytes.isEmpty() && stream.status() == QDataStream::Ok;
    return layout;
}

} // namespace sidepanelsroad

using namespace sidepanelsroad;

// The page editor's fields, from its top-left corner: the page height, the shown page
const QPoint kHeightField(284, 113);
const QPoint kPageField(274, 613);

class SidePanelsRoad : public AcceptanceRoad
{
protected:
    // The tile's right-click menu and its "设置" (the third entry): the dialog it opened, id 0
    // (with a failure) when none did.
    TopWindow openTileSettings(const QString &step, const QRect &tile)
    {
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, tile.center(), 3);
        const TopWindow menu = waitNewWindow(before, 5000);
        if (!check(step, menu.id != 0, QStringLiteral("a right-click on the tile %1 opened no menu").arg(describe(tile))))
            return TopWindow();
        const QList<QPair<int, int>> rows = steadyMenuRows(menu);
        if (!check(step, rows.size() > 2, QStringLiteral("the tile's menu shows %1 entries").arg(rows.size())))
            return TopWindow();
        const QList<TopWindow> beforeDialog = m_x.topWindows();
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.at(2).first + rows.at(2).second) / 2));
        TopWindow dialog;
        XSession::waitFor(10000, [&] {
            dialog = waitNewWindow(beforeDialog, 100);
            return dialog.id != 0 && dialog.geometry.width() > 300;
        });
        if (!check(step, dialog.id != 0, QStringLiteral("\"设置\" of the tile opened no dialog")))
            return TopWindow();
        if (!check(step, waitPainted(dialog, 10000), QStringLiteral("the dialog did not settle")))
            return TopWindow();
        return dialog;
    }

    // Where the area shows red; null when it shows little of it.
    QRect redIn(const QRect &area) const
    {
        const ColourArea found = findColour(m_x.grab(0, area), isRed);
        return found.count >= 200 ? found.bounds.translated(area.topLeft()) : QRect();
    }
};

TEST_F(SidePanelsRoad, TheCanvasListShowsTheStageProgramsAndKeepsTheCurrentOneVisible)
{
    NEEDS(prepare(QStringLiteral("sidepanels"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("side-panels"), false));
    QRect picture;
    NEEDS(placeBlueClip(QStringLiteral("clip-placed"), &picture));
    stepDone(QStringLiteral("clip-placed"));

    // The list button: the light glyph at the left of the canvas foot, under the render area
    // (left of the main program's name that follows it)
    QRect button;
    {
        const QString step = QStringLiteral("list-button");
        const QRect foot = mainArea(0.25, 0.925, 0.2656, 0.96);
        XSession::waitFor(10000, [&] {
            const ColourArea glyph = findColour(m_x.grab(0, foot), [](QRgb c) { return qGray(c) > 170; });
            button = glyph.count >= 8 ? glyph.bounds.translated(foot.topLeft()) : QRect();
            return !button.isNull();
        });
        NEEDS(check(step, !button.isNull(), QStringLiteral("the canvas foot shows no list button%1").arg(coveredBy(foot))));
        stepDone(step);
    }
    // Where the popup comes up: above the foot, over the canvas's lower left
    const QRect above(QPoint(button.left() - 10, button.top() - 80), QSize(420, 48));
    const auto popupPixels = [&] { return findColour(m_x.grab(0, above), isPopupGround).count; };
    ColourArea popup;
    {
        const QString step = QStringLiteral("popup-shown");
        NEEDS(check(step, popupPixels() < 500, QStringLiteral("the canvas shows the popup's ground before the click")));
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            m_x.click(0, button.center());
            shown = XSession::waitFor(5000, [&] {
                popup = findColour(m_x.grab(0, above), isPopupGround);
                return popup.count >= 1500;
            });
        }
        NEEDS(check(step, shown, QStringLiteral("the list button at %2 opened no popup (%1 pixels of its ground)").arg(popup.count).arg(describe(button))));
        popup.bounds.translate(above.topLeft());
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("current-eye-refused");
        // The row: the tick, the eye, the name; the only program is the current one
        // (the popup's left edge is the list button's; its one row fills its height)
        const int rowY = popup.bounds.center().y();
        const QPoint eye(button.center().x() + 22, rowY);
        m_x.click(0, eye);
        // The clip stays on the canvas and the popup stays open
        const bool hidden = XSession::waitFor(3000, [&] { return pictureOf(isBlue).width() <= 40; });
        NEEDS(check(step, !hidden, QStringLiteral("the current program's eye hid its clip")));
        NEEDS(check(step, popupPixels() >= 1500, QStringLiteral("the eye closed the popup")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("name-closes");
        m_x.click(0, QPoint(button.center().x() + 150, popup.bounds.center().y()));
        int left = 0;
        const bool closed = XSession::waitFor(5000, [&] { return (left = popupPixels()) < 500; });
        NEEDS(check(step, closed, QStringLiteral("the program's name left the popup open (%1 pixels)").arg(left)));
        NEEDS(check(step, pictureOf(isBlue).width() > 40, QStringLiteral("the clip left the canvas")));
        stepDone(step);
    }
}

// The workbook's page editor: the page height typed, the preview's page turned, Ok; the canvas
// shows the page and the saved project keeps the layout.
TEST_F(SidePanelsRoad, TheExcelPageEditorSplitsTheSheetIntoPagesOfTheTypedHeight)
{
    NEEDS(prepare(QStringLiteral("sidepanels-excel"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    // 20 red rows of 20 pixels: 400 high, about as wide
    zvtest::Workbook book;
    book.widths = {96, 96, 96};
    book.heights = QVector<double>(20, 15.0).toList();
    book.rowColours = QStringList{QStringLiteral("#ff0000")};
    const QString made = zvtest::makeWorkbook(folder, QStringLiteral("pages"), book);
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    const QString projectPath = folder + QStringLiteral("/excel-pages.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("excel-pages"), false));
    QRect tile;
    QRect sheet;
    {
        const QString step = QStringLiteral("sheet-shown");
        tile = addDocumentTile(step, folder + QStringLiteral("/pages.xlsx"));
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of pages.xlsx")));
        QString log;
        XSession::waitFor(90000, [&] { return (log = officePlayerLog()).contains(QStringLiteral("DocHost Exit.")); });
        NEEDS(check(step, log.contains(QStringLiteral("转换成功!")), QStringLiteral("the workbook was not converted: %1").arg(log)));
        for (int attempt = 0; attempt < 3 && sheet.width() <= 40; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            XSession::waitFor(10000, [&] { return (sheet = redIn(canvasView())).width() > 40; });
        }
        NEEDS(check(step, sheet.width() > 40, QStringLiteral("the canvas shows no red sheet")));
        // The whole sheet is one page: about square
        NEEDS(check(step, sheet.height() * 10 > sheet.width() * 8,
                    QStringLiteral("the one-page sheet shows %1x%2").arg(sheet.width()).arg(sheet.height())));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("editor-opened");
        dialog = openTileSettings(step, tile);
        NEEDS(dialog.id != 0);
        NEEDS(check(step, dialog.geometry.width() > 600, QStringLiteral("the page editor is %1").arg(describe(dialog.geometry))));
        stepDone(step);
    }
    // The preview: right of the 320-pixel settings column
    const QRect preview(dialog.geometry.left() + 380, dialog.geometry.top() + 60, dialog.geometry.width() - 420,
                        dialog.geometry.height() - 130);
    {
        const QString step = QStringLiteral("page-height");
        const QRect before = redIn(preview);
        NEEDS(check(step, before.width() > 40, QStringLiteral("the preview shows no red sheet")));
        clickIn(dialog, kHeightField);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("300"));
        m_x.key(QStringLiteral("Tab"));
        // The first page: 300 of the 400 rows' pixels, the same width
        QRect page;
        const bool split = XSession::waitFor(10000, [&] {
            page = redIn(preview);
            return page.width() > 40 && page.height() * 100 < before.height() * 85 && page.height() * 100 > before.height() * 60;
        });
        NEEDS(check(step, split, QStringLiteral("after height 300 the preview shows %1 (before %2)").arg(describe(page), describe(before))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("page-turned");
        const QRect first = redIn(preview);
        clickIn(dialog, kPageField);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("2"));
        m_x.key(QStringLiteral("Tab"));
        // The second page: the last 100 rows' pixels at its top
        QRect page;
        const bool turned = XSession::waitFor(10000, [&] {
            page = redIn(preview);
            return page.width() > 40 && page.height() * 100 < first.height() * 45;
        });
        NEEDS(check(step, turned, QStringLiteral("page 2 shows %1 (page 1 %2)").arg(describe(page), describe(first))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("canvas-page");
        m_x.focus(dialog);
        XSession::pause(300);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the page editor stayed open after Enter")));
        // The placed sheet keeps its place and shows the first page (the whole of it red)
        QRect page;
        const bool shown = XSession::waitFor(10000, [&] {
            page = redIn(canvasView());
            return page.width() > 40 && page.height() * 10 > sheet.height() * 8;
        });
        NEEDS(check(step, shown, QStringLiteral("after Ok the canvas shows %1 of red (the whole sheet %2)").arg(describe(page), describe(sheet))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("canvas-page-turned");
        // The tile's ">": the second page, its 100 red pixels over the page's white ground
        QRect page;
        bool turned = false;
        for (int attempt = 0; attempt < 2 && !turned; ++attempt) {
            m_x.click(0, QPoint(tile.left() + tile.width() * 4 / 5, tile.center().y()));
            turned = XSession::waitFor(10000, [&] {
                page = redIn(canvasView());
                return page.width() > 40 && page.height() * 100 < sheet.height() * 50;
            });
        }
        NEEDS(check(step, turned, QStringLiteral("after \">\" the canvas shows %1 of red (the whole sheet %2)").arg(describe(page), describe(sheet))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedPageLayout layout;
        XSession::waitFor(10000, [&] {
            const QMap<QString, QXmlStreamAttributes> files = savedLibraryFiles(projectPath);
            layout = pageLayoutOf(files.value(QStringLiteral("pages.xlsx")));
            return layout.read;
        });
        NEEDS(check(step, layout.read, QStringLiteral("the saved project holds no page layout of pages.xlsx")));
        check(step, layout.pageSize.height() == 300 && layout.turnPages,
              QStringLiteral("the saved page is %1x%2, turning %3").arg(layout.pageSize.width()).arg(layout.pageSize.height()).arg(layout.turnPages));
        stepDone(step);
    }
}

} // namespace acceptance
