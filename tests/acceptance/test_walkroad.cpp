// Small roads through the real program for what an operator does by hand on the play page: a
// library tile renamed with F2 keeps the typed name, in the saved project and after reopening.

#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace walkroad {

class WalkRoad : public AcceptanceRoad
{
};

TEST_F(WalkRoad, ATileRenamedWithF2KeepsItsNameThroughSaveAndReopen)
{
    NEEDS(prepare(QStringLiteral("rename"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/rename-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("rename-show"), false));
    QRect tile;
    {
        const QString step = QStringLiteral("clip-added");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("renamed");
        // The tile selected by a click, F2, the name typed over the old one and Enter, each
        // once the tile shows the step before
        const QRect whole = tile.adjusted(-8, -8, 8, 40);
        QImage before = m_x.grab(0, whole);
        // (a new tile comes selected: the click may change nothing)
        m_x.click(0, tile.center(), 1);
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                        const QImage now = m_x.grab(0, whole);
                        const bool still = now == before;
                        before = now;
                        return still;
                    }),
                    QStringLiteral("the selected tile never held still")));
        m_x.key(QStringLiteral("F2"));
        // The name field across the tile's foot: its old name readable in it
        int field = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                        const QRect foot(whole.left(), tile.bottom() + 1, whole.width(), whole.bottom() - tile.bottom());
                        const ColourArea light = findColour(m_x.grab(0, foot), [](QRgb c) { return qGray(c) > 150; });
                        field = light.bounds.width();
                        return m_x.grab(0, whole) != before && field >= tile.width() / 3;
                    }),
                    QStringLiteral("F2 showed no readable name field on the tile (its text %1 px wide, the tile %2 px)")
                        .arg(field)
                        .arg(tile.width())));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("opening"));
        m_x.key(QStringLiteral("Return"));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.libraryFiles.contains(QStringLiteral("opening"));
        });
        NEEDS(check(step, saved.read, saved.error));
        NEEDS(check(step, saved.libraryFiles.contains(QStringLiteral("opening")),
                    QStringLiteral("the saved library names its files %1").arg(saved.libraryFiles.keys().join(QLatin1Char(',')))));
        stepDone(step);
        NEEDS(quitProgram(step));
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        // Saved again as it came back: the name is still the typed one
        XSession::waitFor(kTilePictureMs, [&] { return !tileOf(isBlue).isNull(); });
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.libraryFiles.contains(QStringLiteral("opening"));
        });
        check(step, saved.libraryFiles.contains(QStringLiteral("opening")),
              QStringLiteral("the reopened library names its files %1").arg(saved.libraryFiles.keys().join(QLatin1Char(','))));
        stepDone(step);
    }
}

} // namespace walkroad

} // namespace acceptance
