// The looks of the play page's small screens in the real program: the status bar, the library's
// groups and the settings dialogs as an operator opens them, each judged by its pixels.

#include <algorithm>

#include "acceptanceroad.h"

namespace acceptance {

namespace looksroad {

// "设置": 系统设置, 设备联动, 从端管理, 屏幕模式, MIDI映射, DMX映射, OSC映射, Omni配置, COM口,
// 中控配置, NDI发送, 直播推流-rtmp
const int kSystemRow = 0;
const int kSlavesRow = 2;
const int kNdiRow = 10;
const int kPushRow = 11;
// The tool bar's "全局输出亮度/对比度" button, from the main window's top-left corner
const QPoint kBrightnessButton(302, 59);

} // namespace looksroad

class LooksRoad : public AcceptanceRoad
{
protected:
    // Opens the settings entry, keeps its screenshot as a step and closes it with Escape; the
    // dialog's picture while it showed (null when none opened).
    QImage lookAtSettingsEntry(const QString &step, int row, const QString &name)
    {
        const TopWindow dialog = openSettingsEntry(step, row, name);
        if (!dialog.id)
            return QImage();
        const QImage shot = m_x.grab(0, dialog.geometry);
        stepDone(step);
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
              QStringLiteral("\"%1\" stayed open after Escape").arg(name));
        return shot;
    }
    // Picks the library menu's entry (Down that many times), keeps the dialog it opened as a step
    // and closes it with Escape; the dialog's picture (null when none opened).
    QImage lookAtLibraryEntry(const QString &step, int entry)
    {
        QList<TopWindow> withMenu;
        if (!chooseLibraryMenuEntry(step, entry, &withMenu))
            return QImage();
        return lookAtNewWindow(step, withMenu, QStringLiteral("entry %1 of the library's menu").arg(entry));
    }
    // The window that opened since the list was taken: its screenshot kept, Escape closes it.
    QImage lookAtNewWindow(const QString &step, const QList<TopWindow> &before, const QString &what)
    {
        TopWindow dialog;
        QList<TopWindow> known = before;
        XSession::waitFor(10000, [&] {
            dialog = waitNewWindow(known, 100);
            // A tool tip is no dialog
            if (dialog.id != 0 && dialog.geometry.width() < 150) {
                known.append(dialog);
                dialog = TopWindow();
            }
            return dialog.id != 0;
        });
        if (!check(step, dialog.id != 0, QStringLiteral("%1 opened no window").arg(what)))
            return QImage();
        waitPainted(dialog, 10000);
        const QImage shot = m_x.grab(0, dialog.geometry);
        stepDone(step);
        // Escape on each window it left open, until none is
        const auto leftOpen = [&] {
            for (const TopWindow &window : m_x.topWindows()) {
                const bool known = std::any_of(before.cbegin(), before.cend(),
                                               [&](const TopWindow &old) { return old.id == window.id; });
                if (!known && window.geometry.width() >= 150 && isShown(window))
                    return window;
            }
            return TopWindow();
        };
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            const TopWindow open = leftOpen();
            if (!open.id) {
                closed = true;
                break;
            }
            m_x.focus(open);
            m_x.key(QStringLiteral("Escape"));
            closed = XSession::waitFor(5000, [&] { return leftOpen().id == 0; });
        }
        check(step, closed, QStringLiteral("the window of %1 stayed open after Escape").arg(what));
        return shot;
    }
};

TEST_F(LooksRoad, TheStatusBarTheLibraryGroupsAndTheSettingsDialogsShowWhatTheyHold)
{
    using namespace looksroad;
    NEEDS(prepare(QStringLiteral("looks"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("looks"), false));
    stepDone(QStringLiteral("play-page"));

    for (int row : {1, 3}) {
        const QString step = QStringLiteral("library-group-%1").arg(row);
        m_x.click(0, libraryGroup(row));
        waitPainted(mainWindow(), 10000);
        stepDone(step);
    }
    m_x.click(0, libraryGroup(0));

    lookAtSettingsEntry(QStringLiteral("system-settings"), kSystemRow, QStringLiteral("系统设置"));
    lookAtSettingsEntry(QStringLiteral("slaves"), kSlavesRow, QStringLiteral("从端管理"));
    lookAtSettingsEntry(QStringLiteral("ndi-send"), kNdiRow, QStringLiteral("NDI发送"));
    {
        // The push switch is drawn: its off picture stands in the dialog
        const QString step = QStringLiteral("push-stream");
        const QImage shot = lookAtSettingsEntry(step, kPushRow, QStringLiteral("直播推流-rtmp"));
        NEEDS(!shot.isNull());
        // The off switch's grey plate (#5a5e64), about 32 x 16 of it
        const int seen = findColour(shot, [](QRgb c) {
                             return qAbs(qRed(c) - 0x5a) < 6 && qAbs(qGreen(c) - 0x5e) < 6 && qAbs(qBlue(c) - 0x64) < 6;
                         }).count;
        check(step, seen >= 150, QStringLiteral("the switch's grey plate shows on %1 pixels").arg(seen));
    }

    lookAtLibraryEntry(QStringLiteral("add-local-media"), 1);
    lookAtLibraryEntry(QStringLiteral("add-screen-capture"), 8);

    {
        // The tool bar's brightness button: a box the size of its two rows
        const QString step = QStringLiteral("brightness");
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, mainWindow().geometry.topLeft() + kBrightnessButton);
        const QImage shot = lookAtNewWindow(step, before, QStringLiteral("the brightness button"));
        NEEDS(!shot.isNull());
        check(step, shot.width() < 500 && shot.height() < 260,
              QStringLiteral("the brightness box is %1 x %2").arg(shot.width()).arg(shot.height()));
    }
}

} // namespace acceptance
