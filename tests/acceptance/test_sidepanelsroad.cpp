// The side panels' road in the real program, by real input: a clip placed on the canvas, the
// canvas foot's list button opens the popup of the stage's programs; the current program's eye is
// refused (the clip stays on the canvas) and its name closes the popup again.

#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace sidepanelsroad {

// The program list popup's dark grey rows over the black canvas
bool isPopupGround(QRgb c)
{
    const auto grey = [](int v) { return v >= 0x16 && v <= 0x50; };
    return grey(qRed(c)) && grey(qGreen(c)) && grey(qBlue(c)) && qAbs(qRed(c) - qBlue(c)) < 8;
}

} // namespace sidepanelsroad

using namespace sidepanelsroad;

class SidePanelsRoad : public AcceptanceRoad
{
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

} // namespace acceptance
