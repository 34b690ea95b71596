// The canvas's right-click menu in the real program: an entry picked with the mouse and keys
// changes the clip under the cursor, as the saved show tells.
#include <gtest/gtest.h>

#include "acceptanceroad.h"

namespace acceptance {

class CanvasMenuRoad : public AcceptanceRoad
{
protected:
    // Ctrl+S, then the "keepAspect" of the real stage's one file once the saved file differs
    // from the previous value (an empty previous value takes the first saved one)
    QString savedKeepAspect(const QString &step, const QString &projectPath, const QString &previous)
    {
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.liveKeepAspect.size() == 1
                   && !saved.liveKeepAspect.first().isEmpty() && saved.liveKeepAspect.first() != previous;
        });
        if (!check(step, saved.read, saved.error))
            return QString();
        if (!check(step, saved.liveKeepAspect.size() == 1,
                   QStringLiteral("the saved real stage holds %1 files").arg(saved.liveKeepAspect.size())))
            return QString();
        return saved.liveKeepAspect.first();
    }
};

// "保持比例" in the menu of a clip on the canvas turns its keep-ratio flag over; the saved show
// keeps the new value
TEST_F(CanvasMenuRoad, KeepRatioFromTheClipsMenuIsSavedWithTheShow)
{
    NEEDS(prepare(QStringLiteral("canvas-menu"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("ratio-show"), false));
    const QString projectPath = m_home + QStringLiteral("/Documents/ratio-show.Vox");
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    QString before;
    {
        const QString step = QStringLiteral("saved-before");
        before = savedKeepAspect(step, projectPath, QString());
        NEEDS(!before.isEmpty());
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("keep-ratio-picked");
        TopWindow menu;
        XSession::waitFor(15000, [&] {
            const QList<TopWindow> shown = m_x.topWindows();
            m_x.click(0, picture.center(), 3);
            menu = waitNewWindow(shown, 2500);
            return menu.id != 0;
        });
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right click on the clip opened no menu")));
        // From the bottom: "更新播放预案", "另存为播放预案", "锁定", "定位媒体资源", "保持比例"
        for (int up = 0; up < 5; ++up)
            m_x.key(QStringLiteral("Up"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
                    QStringLiteral("the menu stayed open after Return")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved-after");
        const QString after = savedKeepAspect(step, projectPath, before);
        check(step, !after.isEmpty() && after != before,
              QStringLiteral("the saved clip's keepAspect is \"%1\", as before the menu").arg(after.isEmpty() ? before : after));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

} // namespace acceptance
