// More of what an operator meets by hand on the play page, in the real program: on one screen the
// "输出" panel says how to lay a screen out instead of staying black, and a show reopened, its
// clip selected and "属性" looked at, quits without asking to save what nobody changed; a PDF's
// library tile shows its first page; the subtitle dialog takes typing at once, in place of its
// proposed text.

#include <gtest/gtest.h>

#include "acceptanceroad.h"
#include "roadwaits.h"
#include "zvofficedocs.h"

namespace acceptance {

namespace walkbroad {

// The hint's grey text on the panel's black
bool isHintText(QRgb c)
{
    return qGray(c) > 110 && qAbs(qRed(c) - qGreen(c)) < 16 && qAbs(qGreen(c) - qBlue(c)) < 16;
}

class WalkBRoad : public AcceptanceRoad
{
protected:
    // The light pixels of the output panel, left of its level meters
    int hintPixels() const
    {
        const QRect panel = outputPanel().adjusted(0, 0, -20, 0);
        return findColour(m_x.grab(0, panel), isHintText).count;
    }
};

TEST_F(WalkBRoad, OneScreenShowsTheHintAndAReopenedShowLookedAtQuitsWithoutAQuestion)
{
    NEEDS(prepare(QStringLiteral("walkb"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/look-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("look-show"), false));
    {
        const QString step = QStringLiteral("output-hint");
        int light = 0;
        XSession::waitFor(10000, [&] { return (light = hintPixels()) > 150; });
        NEEDS(check(step, light > 150,
                    QStringLiteral("the output panel shows %1 light pixels: no words about laying out a screen").arg(light)));
        stepDone(step);
    }
    QRect picture;
    {
        const QString step = QStringLiteral("clip-placed");
        NEEDS(placeBlueClip(step, &picture));
        QString id;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &id));
        stepDone(step);
        NEEDS(quitProgram(step));
    }
    {
        const QString step = QStringLiteral("reopened-looked-at");
        NEEDS(startProgram(step, {projectPath}));
        XSession::waitFor(20000, [&] { return (picture = pictureOf(isBlue)).width() > 40; });
        NEEDS(check(step, picture.width() > 40, QStringLiteral("the reopened canvas shows the clip as %1").arg(describe(picture))));
        m_x.click(0, picture.center(), 1);
        XSession::pause(500);
        // "属性" comes up where the pre-plans were
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, 5));
        waitTurned(prePlanPanel(), plans, 10000);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit-unasked");
        NEEDS(quitProgram(step));
        stepDone(step);
    }
}

// The tile of a PDF (a page with a red band, then a green one) shows its first page's red once it
// is rasterised, not the document kind's grey icon (the page-turn arrows may lie over it)
TEST_F(WalkBRoad, APdfTileShowsItsFirstPage)
{
    NEEDS(prepare(QStringLiteral("pdftile"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    const QString made = zvtest::makeOfficePages(folder, QStringLiteral("pages"), {QStringLiteral("#ff0000"), QStringLiteral("#00ff00")});
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("pdf-show"), false));
    const QString step = QStringLiteral("pdf-tile");
    const QRect tile = addDocumentTile(step, folder + QStringLiteral("/pages.pdf"));
    NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of pages.pdf")));
    int red = 0;
    XSession::waitFor(30000, [&] { return (red = findColour(m_x.grab(0, tile), isRed).count) > tile.width() * tile.height() / 20; });
    check(step, red > tile.width() * tile.height() / 20,
          QStringLiteral("the tile %1 shows %2 red pixels: not the first page").arg(describe(tile)).arg(red));
    stepDone(step);
}

// "添加字幕": typed into at once, no click first, the dialog's text is the typed one alone
TEST_F(WalkBRoad, TheSubtitleDialogTakesTypingInPlaceOfItsProposal)
{
    NEEDS(prepare(QStringLiteral("subtitletyped"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/typed-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("typed-show"), false));
    TopWindow dialog;
    {
        const QString step = QStringLiteral("typed-at-once");
        dialog = openSubtitleDialog(step, 300);
        NEEDS(dialog.id != 0);
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the subtitle dialog never held still")));
        const QImage proposed = lookAt(m_x, dialog);
        m_x.type(QStringLiteral("Hello"));
        // (the step's record once the dialog shows the typing)
        NEEDS(check(step, settledSince(m_x, dialog, proposed), QStringLiteral("the subtitle dialog showed nothing of the typing")));
        stepDone(step);
        // OK is the accent-blue button of the bottom row
        const QSize size = dialog.geometry.size();
        const QRect bottom(dialog.geometry.topLeft() + QPoint(0, size.height() - 50), QSize(size.width(), 48));
        const ColourArea ok = findColour(m_x.grab(0, bottom), [](QRgb c) { return qBlue(c) > 220 && qRed(c) < 80 && qGreen(c) > 100 && qGreen(c) < 170; });
        NEEDS(check(step, ok.count >= 100, QStringLiteral("the subtitle dialog shows no OK button")));
        m_x.click(0, bottom.topLeft() + ok.bounds.center());
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the subtitle dialog stayed open after OK")));
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && !saved.libraryFiles.isEmpty();
        });
        NEEDS(check(step, saved.read, saved.error));
        check(step, saved.libraryFiles.contains(QStringLiteral("Hello")),
              QStringLiteral("the saved library names its files %1").arg(saved.libraryFiles.keys().join(QLatin1Char(','))));
        stepDone(step);
    }
}

} // namespace walkbroad

} // namespace acceptance
