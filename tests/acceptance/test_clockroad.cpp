// The clock road in the real program, by real input: the "小工具" group's analogue clock dropped
// on the canvas shows its hands; its tile menu's "设置" opens the clock editor, where the second hand's
// colour is picked in the colour dialog, and Ok changes the hand on the canvas. The count-down's
// "设置" sets a one-minute length; a subtitle's "设置" takes size 80 and Apply changes the canvas
// before Ok; a clip's "设置" takes "上场". Ctrl+S keeps them all, and the restarted program shows
// the new hand colour and the large text again.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QXmlStreamReader>

#include "acceptanceroad.h"

namespace acceptance {

namespace clockroad {

// The default hands: hour red, minute green, second blue; the second hand's new colour magenta
bool isDefaultSecondHand(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool isMagentaHand(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 60;
}
// The subtitle's kind colour, which its tile shows around its picture
bool isSubtitleTile(QRgb p)
{
    return qAbs(qRed(p) - 11) < 12 && qAbs(qGreen(p) - 195) < 12 && qAbs(qBlue(p) - 117) < 12;
}
bool isBrightText(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

// How alike two pictures' light (text) pixels lie: the shared ones per cent of the larger set
int textLikeness(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    int inA = 0, inB = 0, both = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool lightA = qGray(a.pixel(x, y)) > 150;
            const bool lightB = qGray(b.pixel(x, y)) > 150;
            inA += lightA;
            inB += lightB;
            both += lightA && lightB;
        }
    }
    const int larger = qMax(inA, inB);
    return larger == 0 ? 0 : both * 100 / larger;
}

// A font attribute: Base64 of the font's data-stream form
QFont fontOf(const QXmlStreamAttributes &attributes, const QString &key)
{
    QFont font;
    QDataStream in(QByteArray::fromBase64(attributes.value(key).toString().toLatin1()));
    in >> font;
    return font;
}

} // namespace clockroad

using namespace clockroad;

class ClockRoad : public AcceptanceRoad
{
protected:
    // The "小工具" group's tile at the index (0 "数字时钟", 1 "模拟时钟", 2 "倒计时", 3 "正计时"),
    // and the places of the tiles of that grid (where "素材" shows its items, in the order added)
    bool toolTile(const QString &step, int index, QRect *tile, QList<QRect> *grid)
    {
        *tile = QRect();
        for (int attempt = 0; attempt < 3 && tile->isNull(); ++attempt) {
            m_x.click(0, libraryGroup(1));
            XSession::waitFor(5000, [&] {
                const QImage one = m_x.grab(0, libraryTiles());
                const QImage again = m_x.grab(0, libraryTiles());
                const QList<QRect> tiles = framedTiles(again);
                if (again != one || tiles.size() < 6 || tiles.first().top() > 30)
                    return false;
                *tile = tiles.at(index).translated(libraryTiles().topLeft());
                grid->clear();
                for (const QRect &place : tiles)
                    *grid << place.translated(libraryTiles().topLeft());
                return true;
            });
        }
        return check(step, !tile->isNull(), QStringLiteral("the \"小工具\" group shows no tile %1%2").arg(index).arg(coveredBy(libraryTiles())));
    }
    // The middle of the dialog's accent-blue "确认" in its bottom row; null when none shows
    QPoint okButton(const TopWindow &dialog) const
    {
        const QRect bottom(dialog.geometry.topLeft() + QPoint(0, dialog.geometry.height() - 50), QSize(dialog.geometry.width(), 48));
        const ColourArea ok = findColour(m_x.grab(0, bottom), [](QRgb c) { return qBlue(c) > 220 && qRed(c) < 80 && qGreen(c) > 100 && qGreen(c) < 170; });
        return ok.count >= 100 ? bottom.topLeft() + ok.bounds.center() : QPoint();
    }
    // Clicks the dialog's "确认" once it shows (a busy program paints a dialog late); false (with a
    // failure) when none showed in time or the dialog stays (at: where "确认" was seen, for a dialog
    // whose focused button now shows the accent)
    bool clickOk(const QString &step, const TopWindow &dialog, QPoint ok = QPoint())
    {
        if (ok.isNull())
            XSession::waitFor(15000, [&] { return !(ok = okButton(now(dialog))).isNull(); });
        if (!check(step, !ok.isNull(), QStringLiteral("the dialog shows no \"确认\" button")))
            return false;
        // (a click the busy program did not take is made again, as a person would)
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            m_x.click(0, ok);
            closed = XSession::waitFor(5000, [&] { return !isShown(dialog); });
        }
        return check(step, closed, QStringLiteral("the dialog stayed open after \"确认\""));
    }
    // A place in the dialog by its share of the width and height
    QPoint inDialog(const TopWindow &dialog, double x, double y) const
    {
        return dialog.geometry.topLeft() + QPoint(int(dialog.geometry.width() * x), int(dialog.geometry.height() * y));
    }
    // The tile's "设置" from its right-click menu (its third row, after "添加文件" and "新建文件夹");
    // the dialog it opened (wider than minWidth), once it held still
    TopWindow openSettings(const QString &step, const QRect &tile, int minWidth)
    {
        return openTileMenuEntry(step, tile, 2, minWidth);
    }
};

TEST_F(ClockRoad, TheClockEditorsChangeTheCanvasAndTheirSettingsComeBack)
{
    NEEDS(prepare(QStringLiteral("clockeditors"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/clock-editors.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("clock-editors"), false));

    QList<QRect> grid;
    QRect clockFace;
    {
        const QString step = QStringLiteral("clock-placed");
        QRect tile;
        NEEDS(toolTile(step, 1, &tile, &grid));
        int blue = 0;
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            placed = XSession::waitFor(20000, [&] { return (blue = countOnCanvas(isDefaultSecondHand)) >= 40; });
        }
        NEEDS(check(step, placed, QStringLiteral("the canvas shows %1 pixels of the blue second hand").arg(blue)));
        // The face around the hand, on the screen
        clockFace = findColour(m_x.grab(0, canvasView()), isDefaultSecondHand).bounds.translated(canvasView().topLeft()).adjusted(-90, -90, 90, 90);
        stepDone(step);
    }
    TopWindow editor;
    {
        const QString step = QStringLiteral("clock-editor");
        editor = openSettings(step, grid.at(0), 600);
        NEEDS(editor.id != 0);
        stepDone(step);
    }
    TopWindow colours;
    {
        const QString step = QStringLiteral("colour-dialog");
        // The second hand's button: the blue square among the editor's controls, over the preview
        const QRect controls(editor.geometry.topLeft() + QPoint(0, 60), QSize(editor.geometry.width(), 160));
        const ColourArea button = findColour(m_x.grab(0, controls), isDefaultSecondHand);
        NEEDS(check(step, button.count >= 100, QStringLiteral("the clock editor shows no blue second-hand button (%1 pixels)").arg(button.count)));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, controls.topLeft() + button.bounds.center());
        colours = waitNewWindow(before, 10000);
        NEEDS(check(step, colours.id != 0, QStringLiteral("the second-hand button opened no colour dialog")));
        NEEDS(check(step, waitPainted(colours, 10000), QStringLiteral("the colour dialog did not settle")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("second-hand-magenta");
        // The colour typed into the dialog's "HTML" field (Alt+H), Enter takes it
        m_x.focus(colours);
        m_x.key(QStringLiteral("Alt+H"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("#ff00ff"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(colours); }),
                    QStringLiteral("the colour dialog stayed open after Enter")));
        // The editor's preview shows the new hand before Ok
        const QRect preview(editor.geometry.topLeft() + QPoint(0, 230), QSize(editor.geometry.width(), editor.geometry.height() - 330));
        int inPreview = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] { return (inPreview = findColour(m_x.grab(0, preview), isMagentaHand).count) >= 40; }),
                    QStringLiteral("the editor's preview shows %1 magenta pixels").arg(inPreview)));
        NEEDS(clickOk(step, editor));
        int magenta = 0;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (magenta = countOnCanvas(isMagentaHand)) >= 40; }),
                    QStringLiteral("the canvas shows %1 pixels of the magenta second hand").arg(magenta)));
        const QRect face = clockFace;
        int blue = 0;
        check(step, XSession::waitFor(5000, [&] { return (blue = findColour(m_x.grab(0, face), isDefaultSecondHand).count) < 10; }),
              QStringLiteral("the clock on the canvas still shows %1 pixels of the blue second hand").arg(blue));
        stepDone(step);
    }
    TopWindow timer;
    {
        const QString step = QStringLiteral("count-down-settings");
        QRect tile;
        NEEDS(toolTile(step, 2, &tile, &grid));
        const QPoint drop = canvasView().center() + QPoint(0, canvasView().height() / 4);
        const QRect text(drop - QPoint(150, 40), QSize(300, 80));
        int white = 0;
        m_x.drag(0, tile.center(), drop);
        NEEDS(check(step, XSession::waitFor(20000, [&] { return (white = findColour(m_x.grab(0, text), isBrightText).count) >= 30; }),
                    QStringLiteral("the count-down's drop shows %1 white pixels of its text").arg(white)));
        // The second item of "素材"
        timer = openSettings(step, grid.at(1), 300);
        NEEDS(timer.id != 0);
        stepDone(step);
    }
    const QPoint timerDrop = canvasView().center() + QPoint(0, canvasView().height() / 4);
    const QRect timerText(timerDrop - QPoint(150, 40), QSize(300, 80));
    {
        const QString step = QStringLiteral("count-down-one-minute");
        const QImage before = m_x.grab(0, timerText);
        // The length: 1 in the spin box, "分" from the unit box (its list's next row)
        m_x.focus(timer);
        m_x.click(0, inDialog(timer, 0.43, 0.48));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("1"));
        const QList<TopWindow> withoutList = m_x.topWindows();
        m_x.click(0, inDialog(timer, 0.79, 0.48));
        const TopWindow list = waitNewWindow(withoutList, 5000);
        NEEDS(check(step, list.id != 0, QStringLiteral("the unit box opened no list")));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(list); }), QStringLiteral("the unit list stayed open")));
        // The minutes shown as well
        m_x.click(0, inDialog(timer, 0.755, 0.705));
        stepDone(step);
        NEEDS(clickOk(step, timer));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return unchangedShare(m_x.grab(0, timerText), before) < 98; }),
                    QStringLiteral("the count-down's text did not change after its settings")));
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QXmlStreamAttributes> files;
        XSession::waitFor(10000, [&] {
            files = savedLibraryFiles(projectPath);
            return files.contains(QStringLiteral("模拟时钟")) && files.contains(QStringLiteral("倒计时"));
        });
        NEEDS(check(step, files.contains(QStringLiteral("模拟时钟")) && files.contains(QStringLiteral("倒计时")),
                    QStringLiteral("the saved library holds %1").arg(files.keys().join(QLatin1Char(',')))));
        const QXmlStreamAttributes clock = files.value(QStringLiteral("模拟时钟"));
        check(step, clock.value(QLatin1String("s_secondHandColor")) == QString::number(qint32(0xFFFF00FF)),
              QStringLiteral("the saved second-hand colour is %1").arg(clock.value(QLatin1String("s_secondHandColor")).toString()));
        const QXmlStreamAttributes countDown = files.value(QStringLiteral("倒计时"));
        const QString length = QStringLiteral("%1 %2 %3 %4")
                                   .arg(countDown.value(QLatin1String("_iNum")).toString(), countDown.value(QLatin1String("_iUnit")).toString(),
                                        countDown.value(QLatin1String("_timingLength")).toString(),
                                        countDown.value(QLatin1String("_bMinuteShow")).toString());
        check(step, length == QStringLiteral("1 1 60 1") || length == QStringLiteral("1 1 60 true"),
              QStringLiteral("the saved count-down's number, unit, length and minute display: %1").arg(length));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        int magenta = 0;
        NEEDS(check(step, XSession::waitFor(30000, [&] { return (magenta = countOnCanvas(isMagentaHand)) >= 40; }),
                    QStringLiteral("the reopened canvas shows %1 pixels of the magenta second hand").arg(magenta)));
        int white = 0;
        check(step, XSession::waitFor(10000, [&] { return (white = findColour(m_x.grab(0, timerText), isBrightText).count) >= 30; }),
              QStringLiteral("the reopened canvas shows %1 white pixels of the count-down").arg(white));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("editor-reopened");
        // The clock editor of the reopened project starts from the magenta hand
        QRect tile;
        NEEDS(toolTile(step, 1, &tile, &grid));
        m_x.click(0, libraryGroup(0));
        const TopWindow again = openSettings(step, grid.at(0), 600);
        NEEDS(again.id != 0);
        const QRect controls(again.geometry.topLeft() + QPoint(0, 60), QSize(again.geometry.width(), 160));
        const ColourArea button = findColour(m_x.grab(0, controls), isMagentaHand);
        check(step, button.count >= 100, QStringLiteral("the reopened clock editor's second-hand button shows %1 magenta pixels").arg(button.count));
        stepDone(step);
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(again); }), QStringLiteral("Escape left the clock editor open"));
    }
}

} // namespace acceptance

namespace acceptance {

class TextSettingsRoad : public ClockRoad
{
};

// A subtitle's "设置": size 80, Apply grows its text on the canvas before Ok; a clip's "设置":
// "上场". Ctrl+S keeps both, and the restarted program shows the large text again.
TEST_F(TextSettingsRoad, SubtitleSizeAndClipFieldOrderAreSavedAndComeBack)
{
    NEEDS(prepare(QStringLiteral("textsettings"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/text-settings.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("text-settings"), false));
    TopWindow dialog;
    {
        const QString step = QStringLiteral("subtitle-dialog");
        dialog = openSubtitleDialog(step, 600);
        NEEDS(dialog.id != 0);
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the subtitle dialog did not settle")));
        dialog = now(dialog);
        stepDone(step);
    }
    const QRect middle(canvasView().center() - QPoint(300, 120), QSize(600, 240));
    int placedWhite = 0;
    QList<QRect> grid;
    {
        const QString step = QStringLiteral("subtitle-on-canvas");
        m_x.focus(dialog);
        m_x.click(0, inDialog(dialog, 0.5, 0.35));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("Big Show"));
        NEEDS(clickOk(step, dialog));
        // The tiles' places from the tools group's full grid, then "素材" shown again
        QRect tool;
        NEEDS(toolTile(step, 0, &tool, &grid));
        m_x.click(0, libraryGroup(0));
        int subtitleTile = 0;
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                  return (subtitleTile = findColour(m_x.grab(0, grid.first()), isSubtitleTile).count) >= 16;
              }),
              QStringLiteral("the library's first tile shows %1 pixels of the subtitle's colour").arg(subtitleTile)));
        bool shown = false;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            m_x.drag(0, grid.first().center(), canvasView().center());
            shown = XSession::waitFor(15000, [&] { return (placedWhite = findColour(m_x.grab(0, middle), isBrightText).count) >= 100; });
        }
        NEEDS(check(step, shown, QStringLiteral("the canvas shows %1 white pixels of the subtitle").arg(placedWhite)));
        // (steady: the drop's drag picture is gone)
        XSession::waitFor(5000, [&] {
            const int first = findColour(m_x.grab(0, middle), isBrightText).count;
            return (placedWhite = findColour(m_x.grab(0, middle), isBrightText).count) == first;
        });
        stepDone(step);
    }
    TopWindow settings;
    {
        const QString step = QStringLiteral("subtitle-settings");
        settings = openSettings(step, grid.first(), 600);
        NEEDS(settings.id != 0);
        // Its title bar dragged to the right: the canvas's text shows beside it
        const QPoint title = settings.geometry.topLeft() + QPoint(settings.geometry.width() / 2, 12);
        const int shift = canvasView().center().x() + 320 - settings.geometry.left();
        m_x.drag(0, title, title + QPoint(shift, 0));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return now(settings).geometry.left() > canvasView().center().x() + 250; }),
                    QStringLiteral("the subtitle settings stayed at %1 after their title bar was dragged").arg(describe(now(settings).geometry))));
        NEEDS(check(step, waitPainted(settings, 10000), QStringLiteral("the moved subtitle settings did not settle")));
        settings = now(settings);
        stepDone(step);
    }
    int appliedWhite = 0;
    {
        const QString step = QStringLiteral("size-80-applied");
        // Size 80 typed into the size box; a click on the dialog's empty room takes it
        m_x.focus(settings);
        m_x.click(0, inDialog(settings, 0.217, 0.080));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("80"));
        m_x.click(0, inDialog(settings, 0.9, 0.135));
        // "应用" left of "确认": the canvas's text grows while the dialog stays
        // (looked for until the dialog shows it: a busy program paints it late)
        QPoint ok;
        XSession::waitFor(10000, [&] { return !(ok = okButton(now(settings))).isNull(); });
        NEEDS(check(step, !ok.isNull(), QStringLiteral("the subtitle settings show no \"确认\"")));
        m_x.click(0, ok - QPoint(84, 0));
        const bool grown = XSession::waitFor(15000, [&] {
            return (appliedWhite = findColour(m_x.grab(0, middle), isBrightText).count) > placedWhite * 3 / 2;
        });
        NEEDS(check(step, grown, QStringLiteral("after \"应用\" the canvas shows %1 white pixels of the text, %2 before").arg(appliedWhite).arg(placedWhite)));
        NEEDS(check(step, isShown(settings), QStringLiteral("\"应用\" closed the subtitle settings")));
        stepDone(step);
        // (the focused "应用" shows the accent now: "确认" where it was)
        NEEDS(clickOk(step, settings, ok));
    }
    // The clip's tile: its length under its picture (whether or not the thumbnail is made yet)
    const auto clipTileShown = [&] {
        const QRect tile = grid.at(1);
        const QRect row(tile.left(), tile.top() + tile.height() * 3 / 4, tile.width(), tile.height() / 4);
        return findColour(m_x.grab(0, row), [](QRgb c) { return qGray(c) > 150; }).count >= 20;
    };
    TopWindow video;
    {
        const QString step = QStringLiteral("clip-settings");
        // (typed relative to the home folder the dialog opens in: a busy /tmp's completion list
        // under the typed "/tmp/" can take the keys)
        NEEDS(addClipThroughLibrary(step, QStringLiteral("Documents/blue.mp4")));
        NEEDS(check(step, XSession::waitFor(20000, clipTileShown), QStringLiteral("the library shows no clip tile")));
        // The clip's tile shows its length where others have the pencil: its right-click menu
        video = openSettings(step, grid.at(1), 250);
        NEEDS(video.id != 0);
        video = now(video);
        stepDone(step);
    }
    // The deinterlace box's text
    const auto modeText = [&](const TopWindow &dialog) {
        return m_x.grab(0, QRect(inDialog(dialog, 0.21, 0.28), inDialog(dialog, 0.50, 0.40)));
    };
    QImage upperField, automatic;
    {
        const QString step = QStringLiteral("upper-field");
        automatic = modeText(video);
        const QList<TopWindow> withoutList = m_x.topWindows();
        m_x.click(0, inDialog(video, 0.476, 0.343));
        const TopWindow list = waitNewWindow(withoutList, 5000);
        NEEDS(check(step, list.id != 0, QStringLiteral("the deinterlace box opened no list")));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(list); }), QStringLiteral("the deinterlace list stayed open")));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return modeText(video) != automatic; }),
                    QStringLiteral("the deinterlace box still shows \"自动\"")));
        upperField = modeText(video);
        stepDone(step);
        NEEDS(clickOk(step, video));
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QXmlStreamAttributes> files;
        QString clipName;
        XSession::waitFor(10000, [&] {
            files = savedLibraryFiles(projectPath);
            for (const QString &name : files.keys()) {
                if (name.contains(QStringLiteral("blue")))
                    clipName = name;
            }
            return files.contains(QStringLiteral("Big Show")) && !clipName.isEmpty();
        });
        NEEDS(check(step, files.contains(QStringLiteral("Big Show")) && !clipName.isEmpty(),
                    QStringLiteral("the saved library holds %1").arg(files.keys().join(QLatin1Char(',')))));
        const QFont font = fontOf(files.value(QStringLiteral("Big Show")), QStringLiteral("font"));
        check(step, font.pointSize() == 80, QStringLiteral("the saved subtitle's size is %1").arg(font.pointSize()));
        const QString mode = files.value(clipName).value(QLatin1String("interLacedMode")).toString();
        check(step, mode == QStringLiteral("0"), QStringLiteral("the saved clip's deinterlace mode is \"%1\"").arg(mode));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        int white = 0;
        // (loaded: nothing covers the main window, the loading note is gone)
        NEEDS(check(step, XSession::waitFor(30000, [&] {
                  const QList<TopWindow> windows = m_x.topWindows();
                  return !windows.isEmpty() && windows.last().id == mainWindow().id
                         && (white = findColour(m_x.grab(0, middle), isBrightText).count) > appliedWhite * 4 / 5;
              }),
                    QStringLiteral("the reopened canvas shows %1 white pixels of the text, %2 after \"应用\"").arg(white).arg(appliedWhite)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("clip-settings-reopened");
        NEEDS(check(step, XSession::waitFor(20000, clipTileShown), QStringLiteral("the reopened library shows no clip tile")));
        const TopWindow again = openSettings(step, grid.at(1), 250);
        NEEDS(again.id != 0);
        // (the box's text as it showed "上场", not as it showed "自动": their light pixels, whatever
        // the box's frame shows for focus or hover; looked at until it shows it, as a busy
        // program may still be painting the box)
        int likeUpper = 0, likeAutomatic = 0;
        // (where the dialog stands now: a window just mapped may still be placed)
        XSession::waitFor(10000, [&] {
            const QImage shown = modeText(now(again));
            likeUpper = textLikeness(shown, upperField);
            likeAutomatic = textLikeness(shown, automatic);
            return likeUpper >= 90 && likeUpper > likeAutomatic;
        });
        check(step, likeUpper >= 90 && likeUpper > likeAutomatic,
              QStringLiteral("the reopened clip's settings do not show \"上场\" (%1% like it, %2% like \"自动\")")
                  .arg(likeUpper)
                  .arg(likeAutomatic));
        stepDone(step);
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(again); }), QStringLiteral("Escape left the clip's settings open"));
    }
}

} // namespace acceptance
