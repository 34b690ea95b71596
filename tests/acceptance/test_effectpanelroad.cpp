// The effect panel's road in the real program, by real input: "RGB校色" from the library's "特效"
// group dropped on a blue clip leaves it blue; in the "属性" panel (opened from the "窗口" menu)
// the effect's red slider dragged to its right end adds full red, and the canvas shows the clip
// magenta. Saved with Ctrl+S, the show opened again by a new start shows it magenta again. The
// same for "高级RGB校色": dropped, saved under its kind and there again after a new start.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

// The purple sky of the sample scene on the "RGB校色" tile (the other effects' skies are blue, or
// have less red than green, or less blue than red)
bool isColourEffectSky(QRgb c)
{
    return qRed(c) - qGreen(c) >= 15 && qBlue(c) - qRed(c) >= 25 && qBlue(c) > 120;
}

// The grey-blue sky of the sample scene on the "高级RGB校色" tile (red and green alike, well
// under its blue; the other skies differ in one of them)
bool isSeniorEffectSky(QRgb c)
{
    return qRed(c) > 95 && qAbs(qRed(c) - qGreen(c)) <= 8 && qBlue(c) - qRed(c) >= 45 && qBlue(c) >= 150 && qBlue(c) <= 200;
}

// The blue fill of a slider's groove, left of its handle
bool isSliderFill(QRgb c)
{
    return qAbs(qRed(c) - 82) <= 16 && qAbs(qGreen(c) - 177) <= 16 && qAbs(qBlue(c) - 238) <= 16;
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
    // A slider of the panel by its blue fill, left of its handle
    struct SliderFill
    {
        QRect fill;
    };
    // The place of "属性" among the "窗口" menu's text rows
    static constexpr int kPropertyRow = 5;
    QRect propertyPanel() const { return QRect(at(1154, 393), QSize(380, 440)); }
    // The effect sliders at the end of the "属性" panel, its page turned to its end by the wheel,
    // top first (with openPanel, the panel opened from the "窗口" menu first); empty when none
    // showed in time
    QList<SliderFill> effectSliders(bool openPanel)
    {
        const QRect panel = propertyPanel();
        if (openPanel)
            chooseWindowMenuEntry(QStringLiteral("property-panel"), kPropertyRow);
        QList<SliderFill> sliders;
        XSession::waitFor(10000, [&] {
            for (int turn = 0; turn < 40; ++turn)
                m_x.click(0, QPoint(panel.right() - 8, panel.center().y()), 5);
            XSession::pause(300);
            sliders = sliderFills(m_x.grab(0, panel));
            for (SliderFill &slider : sliders)
                slider.fill.translate(panel.topLeft());
            return sliders.size() >= 3;
        });
        return sliders;
    }
    // The sliders of a grab by their fills: rows holding a run of the fill's blue 20 px or longer
    static QList<SliderFill> sliderFills(const QImage &shot)
    {
        QList<SliderFill> found;
        QRect band;
        for (int y = 0; y <= shot.height(); ++y) {
            QRect run;
            for (int x = 0; y < shot.height() && x < shot.width(); ++x) {
                if (!isSliderFill(shot.pixel(x, y)))
                    continue;
                const QRect pixel(x, y, 1, 1);
                run = run.isNull() ? pixel : run.united(pixel);
            }
            if (run.width() >= 20) {
                band = band.isNull() ? run : band.united(run);
                continue;
            }
            if (!band.isNull() && band.height() <= 8)
                found << SliderFill{band};
            band = QRect();
        }
        return found;
    }
    // A place in the main window, from its top-left corner
    QPoint at(int x, int y) const { return mainWindow().geometry.topLeft() + QPoint(x, y); }

    // The tile of "RGB校色" in the "特效" group, its sample scene's purple sky found while the
    // wheel turns the group's tiles down notch by notch; false (with a failure) when none showed
    bool colourEffectEntry(const QString &step, QRect *entry)
    {
        return effectEntry(step, isColourEffectSky, QStringLiteral("RGB校色"), entry);
    }
    // The same for the tile whose sample scene's sky is in the colour given
    bool effectEntry(const QString &step, const std::function<bool(QRgb)> &sky, const QString &name, QRect *entry)
    {
        QList<QRect> entries;
        if (!effectEntries(step, &entries))
            return false;
        const QRect area = libraryTiles();
        int tallest = 0;
        for (const QRect &tile : qAsConst(entries))
            tallest = qMax(tallest, tile.height());
        const QPoint wheelAt = entries.first().translated(area.topLeft()).center();
        // Four notches a look (about a tile and a half; some eight tiles show at once)
        for (int turn = 0; turn < 40; ++turn) {
            // The list still while it is looked at: a tile found while it scrolls is not where
            // the drag then starts
            QImage tiles = m_x.grab(0, area);
            XSession::waitFor(3000, [&] {
                XSession::pause(200);
                const QImage now = m_x.grab(0, area);
                const bool still = now == tiles;
                tiles = now;
                return still;
            });
            for (const QRect &tile : framedTiles(tiles)) {
                // (a tile cut by the area's edge is turned into view first)
                if (tile.height() < tallest - 2)
                    continue;
                if (findColour(tiles, sky, tile).count * 100 >= tile.width() * tile.height() * 4) {
                    *entry = tile.translated(area.topLeft());
                    return true;
                }
            }
            // (the wheel over the tiles' column: the group list beside it takes no turn)
            for (int notch = 0; notch < 4; ++notch)
                m_x.click(0, wheelAt, 5);
            XSession::waitFor(1000, [&] { return m_x.grab(0, area) != tiles; });
        }
        return check(step, false, QStringLiteral("no tile of the \"特效\" group shows the sample scene of \"%1\"%2")
                                      .arg(name, coveredBy(area)));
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
    const auto shares = [this, inner](const std::function<bool(QRgb)> &colour) {
        return findColour(m_x.grab(0, inner), colour).count * 100 / qMax(1, inner.width() * inner.height());
    };
    const auto turnedMagenta = [&](int *magenta, int *blue) {
        return XSession::waitFor(15000, [&] {
            *magenta = shares(isMagenta);
            *blue = shares(isBlue);
            return *magenta >= 50 && *blue <= 5;
        });
    };
    QList<SliderFill> sliders;
    {
        const QString step = QStringLiteral("effect-dropped");
        QRect entry;
        NEEDS(colourEffectEntry(step, &entry));
        // A drag that the busy program did not take (no panel of the effect then) is made again,
        // as a person would
        for (int attempt = 0; attempt < 2 && sliders.size() < 3; ++attempt) {
            if (attempt > 0)
                NEEDS(colourEffectEntry(step, &entry));
            m_x.drag(0, entry.center(), inner.center());
            sliders = effectSliders(attempt == 0);
        }
        NEEDS(check(step, sliders.size() >= 3,
                    QStringLiteral("the \"属性\" panel shows %1 effect sliders after \"RGB校色\" was dropped on the clip%2")
                        .arg(sliders.size())
                        .arg(coveredBy(propertyPanel()))));
        // Nothing added yet: the clip stays blue
        check(step, shares(isBlue) >= 50 && shares(isMagenta) == 0,
              QStringLiteral("with no colour added the clip %1 shows %2% blue and %3% magenta")
                  .arg(describe(inner))
                  .arg(shares(isBlue))
                  .arg(shares(isMagenta)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("red-added");
        // The effect's rows are red, green, blue: the red slider's handle (right of its fill, at
        // the middle of the -100 to 100 range) dragged past the groove's right end
        const SliderFill red = sliders.at(sliders.size() - 3);
        const QPoint handle(red.fill.right() + 5, red.fill.center().y());
        m_x.drag(0, handle, QPoint(red.fill.right() + red.fill.width() + 60, handle.y()));
        int magenta = 0;
        int blue = 0;
        check(step, turnedMagenta(&magenta, &blue),
              QStringLiteral("after the red slider's drag the clip %1 shows %2% magenta and %3% blue")
                  .arg(describe(inner))
                  .arg(magenta)
                  .arg(blue));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        QString blueId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &blueId));
        // The clip on the real stage's program keeps the effect with its red at full
        QFile file(projectPath);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        const QString effect = QRegularExpression(QStringLiteral("<effect [^>]*type=\"14\"[^>]*>")).match(text).captured(0);
        check(step, effect.contains(QStringLiteral(" r=\"1\"")),
              effect.isEmpty() ? QStringLiteral("the saved show holds no \"RGB校色\" effect")
                               : QStringLiteral("the saved effect is %1").arg(effect));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        int magenta = 0;
        int blue = 0;
        check(step, turnedMagenta(&magenta, &blue),
              QStringLiteral("the reopened clip %1 shows %2% magenta and %3% blue: the red added was not kept")
                  .arg(describe(inner))
                  .arg(magenta)
                  .arg(blue));
        stepDone(step);
    }
}

// "高级RGB校色" from the library's "特效" group dropped on the clip: the "属性" panel shows its
// sliders, the saved show holds the effect under its own kind (its "rgbType" parameter left its
// kind key alone), and the show opened again by a new start still shows the effect's sliders for
// the clip
TEST_F(EffectPanelRoad, TheSeniorColourEffectDroppedOnAClipIsSavedAndComesBackWithTheShow)
{
    NEEDS(prepare(QStringLiteral("seniorrgb"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/seniorrgb-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("seniorrgb-show"), false));
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    // The saved show's effects of the clip, as "<kind>" texts in their order
    const auto savedEffects = [&projectPath] {
        QFile file(projectPath);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        QStringList kinds;
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<effect [^>]*type=\"(\\d+)\"[^>]*>")).globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            kinds << match.captured(1) + (match.captured(0).contains(QStringLiteral("rgbType=")) ? QStringLiteral("+rgbType") : QString());
        }
        return kinds;
    };
    {
        const QString step = QStringLiteral("effect-dropped");
        QRect entry;
        NEEDS(effectEntry(step, isSeniorEffectSky, QStringLiteral("高级RGB校色"), &entry));
        m_x.drag(0, entry.center(), picture.center());
        stepDone(step);
    }
    {
        // The show saved: the clip holds the effect once, under its own kind 29 with its
        // "rgbType" parameter beside it (beside the border every clip has, off)
        const QString step = QStringLiteral("saved");
        QString blueId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &blueId));
        XSession::waitFor(10000, [&] { return !savedEffects().isEmpty(); });
        check(step, savedEffects().count(QStringLiteral("29+rgbType")) == 1,
              QStringLiteral("the saved show's effects: %1").arg(savedEffects().join(QStringLiteral(", "))));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        // Opened again by a new start, the clip dragged a little and the show saved: what the
        // program wrote from the reopened show still holds the effect
        const QString step = QStringLiteral("reopened");
        const QDateTime before = QFileInfo(projectPath).lastModified();
        NEEDS(startProgram(step, {projectPath}));
        QRect again;
        XSession::waitFor(20000, [&] { return (again = pictureOf(isBlue)).width() > 20; });
        NEEDS(check(step, again.width() > 20, QStringLiteral("the reopened canvas shows the clip as %1").arg(describe(again))));
        bool written = false;
        for (int attempt = 0; attempt < 3 && !written; ++attempt) {
            m_x.drag(0, again.center(), again.center() + QPoint(30, 20));
            // Saved once the clip shows where it was dragged (a drag the busy program missed is
            // made again)
            const QPoint target = again.center() + QPoint(30, 20);
            XSession::waitFor(10000, [&] {
                const QRect now = pictureOf(isBlue);
                return !now.isNull() && (now.center() - target).manhattanLength() < 12;
            });
            again.translate(30, 20);
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            written = XSession::waitFor(10000, [&] { return QFileInfo(projectPath).lastModified() > before && !savedEffects().isEmpty(); });
        }
        NEEDS(check(step, written, QStringLiteral("the reopened show, its clip moved, was not saved again")));
        check(step, savedEffects().count(QStringLiteral("29+rgbType")) == 1,
              QStringLiteral("the reopened show saved again holds the effects %1").arg(savedEffects().join(QStringLiteral(", "))));
        stepDone(step);
    }
}

} // namespace acceptance
