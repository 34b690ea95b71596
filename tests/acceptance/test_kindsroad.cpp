// The media kinds' road in the real program, by real input: "添加字幕" from the library's
// right-click menu, the text typed into the subtitle's dialog, the new tile (in the subtitle's
// colour) dragged onto the canvas, where the program shows the text; saved, the program ended and
// started again on the project, the canvas shows it again.

#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

// The subtitle's kind colour, which its tile shows around its picture
bool isSubtitleTileColour(QRgb p)
{
    return qAbs(qRed(p) - 11) < 12 && qAbs(qGreen(p) - 195) < 12 && qAbs(qBlue(p) - 117) < 12;
}

bool isTextWhite(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// The bounds of the pixels of a colour and their count
QRect colourBounds(const QImage &image, const std::function<bool(QRgb)> &colour, int *count)
{
    QRect bounds;
    *count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!colour(image.pixel(x, y)))
                continue;
            ++*count;
            bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class KindsRoad : public AcceptanceRoad
{
};

TEST_F(KindsRoad, ASubtitleTypedInItsDialogShowsItsTextOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("subtitle"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("subtitle-show"), false));
    TopWindow dialog;
    {
        const QString step = QStringLiteral("subtitle-dialog");
        dialog = openSubtitleDialog(step, 300);
        NEEDS(dialog.id != 0);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("subtitle-typed");
        const QSize size = dialog.geometry.size();
        // The text field lies above the preview; OK is the accent-blue button of the bottom row
        clickIn(dialog, QPoint(size.width() / 2, size.height() * 35 / 100));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("Welcome to the show"));
        const QRect bottom(dialog.geometry.topLeft() + QPoint(0, size.height() - 50), QSize(size.width(), 48));
        const ColourArea ok = findColour(m_x.grab(0, bottom), [](QRgb c) { return qBlue(c) > 220 && qRed(c) < 80 && qGreen(c) > 100 && qGreen(c) < 170; });
        NEEDS(check(step, ok.count >= 100, QStringLiteral("the subtitle dialog shows no OK button")));
        m_x.click(0, bottom.topLeft() + ok.bounds.center());
        const bool closed = XSession::waitFor(10000, [&] { return !isShown(dialog); });
        NEEDS(check(step, closed, QStringLiteral("the subtitle dialog stayed open after OK")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("subtitle-on-canvas");
        QRect tile;
        XSession::waitFor(20000, [&] {
            int count = 0;
            const QRect tiles = libraryTiles();
            tile = colourBounds(m_x.grab(0, tiles), isSubtitleTileColour, &count).translated(tiles.topLeft());
            return count >= 16;
        });
        NEEDS(check(step, tile.width() > 20, QStringLiteral("the library shows no subtitle tile%1").arg(coveredBy(libraryTiles()))));
        const QRect view = canvasView();
        int white = 0;
        // (a drag the busy program did not take is made again)
        const bool shown = XSession::waitFor(40000, [&] {
            m_x.drag(0, tile.center(), view.center());
            return XSession::waitFor(8000, [&] {
                colourBounds(m_x.grab(0, QRect(view.center() - QPoint(300, 60), QSize(600, 120))), isTextWhite, &white);
                return white >= 100;
            });
        });
        NEEDS(check(step, shown, QStringLiteral("the canvas shows %1 white pixels of the text").arg(white)));
        stepDone(step);
    }
    const QString projectPath = m_home + QStringLiteral("/Documents/subtitle-show.Vox");
    const QString name = QStringLiteral("Welcome to the show");
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.libraryFiles.contains(name);
        });
        NEEDS(check(step, saved.read, saved.error));
        const QString id = saved.libraryFiles.value(name);
        NEEDS(check(step, !id.isEmpty(), QStringLiteral("the saved library has no subtitle named after its text")));
        check(step, saved.liveFiles.contains(id), QStringLiteral("the saved \"实时节目\" does not hold the subtitle"));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        // Loaded: the library shows the subtitle's tile and nothing covers the main window
        const bool loaded = XSession::waitFor(30000, [&] {
            int count = 0;
            const QList<TopWindow> windows = m_x.topWindows();
            colourBounds(m_x.grab(0, libraryTiles()), isSubtitleTileColour, &count);
            return count >= 16 && !windows.isEmpty() && windows.last().id == mainWindow().id;
        });
        NEEDS(check(step, loaded, QStringLiteral("the reopened project's library shows no subtitle tile%1").arg(coveredBy(canvasView()))));
        const QRect view = canvasView();
        int white = 0;
        const bool shown = XSession::waitFor(30000, [&] {
            colourBounds(m_x.grab(0, QRect(view.center() - QPoint(300, 60), QSize(600, 120))), isTextWhite, &white);
            return white >= 100;
        });
        check(step, shown, QStringLiteral("the reopened project's canvas shows %1 white pixels of the text").arg(white));
        stepDone(step);
    }
}

} // namespace acceptance
