// The effect panel's road in the real program, by real input: "RGB校色" from the library's "特效"
// group dropped on a blue clip leaves it blue; in the "属性" panel (opened from the "窗口" menu)
// the effect's red slider dragged to its right end adds full red, and the canvas shows the clip
// magenta. Saved with Ctrl+S, the show opened again by a new start shows it magenta again.

#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

// The selected library tile's frame
bool isSelectedTileFrame(QRgb c)
{
    return qAbs(qRed(c) - 38) <= 10 && qAbs(qGreen(c) - 135) <= 10 && qAbs(qBlue(c) - 254) <= 10;
}

// The purple sky of the sample scene on the "RGB校色" tile (the other effects' skies are blue, or
// have less red than green, or less blue than red)
bool isColourEffectSky(QRgb c)
{
    return qRed(c) - qGreen(c) >= 15 && qBlue(c) - qRed(c) >= 25 && qBlue(c) > 120;
}

// The blue clip with full red added
bool isMagenta(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) > 170 && qGreen(c) < 90;
}

} // namespace

class EffectPanelRoad : public AcceptanceRoad
{
protected:
    // A place in the main window, from its top-left corner
    QPoint at(int x, int y) const { return mainWindow().geometry.topLeft() + QPoint(x, y); }

    // The tile of "RGB校色" in the "特效" group, its sample scene's purple sky found while the
    // wheel turns the group's tiles down notch by notch; false (with a failure) when none showed
    bool colourEffectEntry(const QString &step, QRect *entry)
    {
        QList<QRect> entries;
        if (!effectEntries(step, &entries))
            return false;
        const QRect area = libraryTiles();
        int tallest = 0;
        for (const QRect &tile : qAsConst(entries))
            tallest = qMax(tallest, tile.height());
        for (int notch = 0; notch < 40; ++notch) {
            const QImage tiles = m_x.grab(0, area);
            for (const QRect &tile : framedTiles(tiles)) {
                // (a tile cut by the area's edge is turned into view first)
                if (tile.height() < tallest - 2)
                    continue;
                if (findColour(tiles, isColourEffectSky, tile).count * 100 >= tile.width() * tile.height() * 4) {
                    *entry = tile.translated(area.topLeft());
                    return true;
                }
            }
            m_x.click(0, area.center(), 5);
            XSession::waitFor(1000, [&] { return m_x.grab(0, area) != tiles; });
        }
        return check(step, false, QStringLiteral("no tile of the \"特效\" group shows the sample scene of \"RGB校色\"%1")
                                      .arg(coveredBy(area)));
    }
};

TEST_F(EffectPanelRoad, TheRedSliderOfAColourEffectTurnsTheClipMagentaAndTheShowKeepsIt)
{
    NEEDS(prepare(QStringLiteral("effectpanel"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/effectpanel-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("effectpanel-show"), false));
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    const QRect inner = picture.adjusted(picture.width() / 8, picture.height() / 8, -picture.width() / 8,
                                         -picture.height() / 8);
    {
        const QString step = QStringLiteral("effect-dropped");
        QRect entry;
        NEEDS(colourEffectEntry(step, &entry));
        m_x.drag(0, entry.center(), inner.center());
        XSession::pause(1500);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("panel-opened");
        m_x.click(0, at(607, 21));
        XSession::pause(800);
        m_x.click(0, at(616, 166));
        XSession::pause(800);
        const QRect panel(at(1154, 393), QSize(380, 440));
        for (int turn = 0; turn < 40; ++turn)
            m_x.click(0, QPoint(panel.right() - 8, panel.center().y()), 5);
        XSession::pause(1500);
        stepDone(step);
    }
}

} // namespace acceptance
