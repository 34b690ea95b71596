// The web page road: the operator adds a web page from the library's menu, types a local page's
// address into the page player's own window and confirms it; the library's tile shows the page,
// and dragged onto the canvas the page's pixels play there. The page player is the real PageHost.
#include <QDir>
#include <QFile>
#include <QUrl>

#include "acceptanceroad.h"

namespace acceptance {

class WebPageRoad : public AcceptanceRoad
{
protected:
    // The page player's window while it is on screen 0; id 0 when none is.
    TopWindow pagePlayerWindow() const
    {
        for (const TopWindow &window : m_x.topWindows())
            if (window.name == QStringLiteral("PageHost") && window.geometry.right() > 0 && window.geometry.bottom() > 0)
                return window;
        return TopWindow();
    }
    // The entries of the page player's log files, oldest first.
    QStringList playerLog() const
    {
        const QDir folder(m_home + QStringLiteral("/.local/share/Zorvane Vox/Log/Browser"));
        QStringList lines;
        for (const QString &name : folder.entryList({QStringLiteral("log_*.txt")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray &line : file.readAll().split('\n'))
                    lines << QString::fromLocal8Bit(line).section(QStringLiteral("   "), 1).trimmed();
        }
        return lines;
    }
    // Whether the log holds the entry after the last one of after.
    bool loggedAfter(const QString &entry, const QString &after) const
    {
        const QStringList lines = playerLog();
        const int from = lines.lastIndexOf(after);
        return from >= 0 && lines.indexOf(entry, from) > from;
    }
    // The windows on the screen, bottom first, for a failure's text.
    QString windowList() const
    {
        QStringList shown;
        for (const TopWindow &window : m_x.topWindows())
            shown << QStringLiteral("\"%1\" %2x%3 at (%4,%5)")
                         .arg(window.name)
                         .arg(window.geometry.width())
                         .arg(window.geometry.height())
                         .arg(window.geometry.x())
                         .arg(window.geometry.y());
        return shown.join(QStringLiteral(", "));
    }
};

TEST_F(WebPageRoad, AWebPageAddedThroughTheLibraryIsEditedInItsPlayerAndPlaysOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("webpage"), {QStringLiteral("1920x1080x24")}));
    const QString pagePath = m_home + QStringLiteral("/Documents/red.html");
    {
        QFile page(pagePath);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Red page</title>"
                   "<style>html,body{margin:0;height:100%;background:#ff0000}</style></head><body></body></html>");
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("webpage-show"), false));

    TopWindow player;
    {
        // "添加网站" of the library's right-click menu: the page player opens its
        // window for the new page
        const QString step = QStringLiteral("page-added");
        NEEDS(chooseLibraryMenuEntry(step, 9));
        XSession::waitFor(60000, [&] { return (player = pagePlayerWindow()).id != 0; });
        NEEDS(check(step, player.id != 0,
                    QStringLiteral("no page player window came up on the screen; windows: %1; the program %2")
                        .arg(windowList(),
                             m_program->running() ? QStringLiteral("runs")
                                                  : QStringLiteral("ended with %1").arg(m_program->exitCode()))));
        check(step, player.geometry.size() == QSize(960, 570),
              QStringLiteral("the page player's window is %1x%2").arg(player.geometry.width()).arg(player.geometry.height()));
        stepDone(step);
    }
    {
        // The address typed into the window's address field and Enter: the page shows in its tab
        const QString step = QStringLiteral("address-typed");
        const QPoint origin = player.geometry.topLeft();
        const QPoint address = origin + QPoint(player.geometry.width() / 3, 32 + 19);
        const QRect field(address - QPoint(player.geometry.width() / 3 - 10, 10), QSize(player.geometry.width() - 40, 21));
        // The window gets the keys, as the click would give them under a window manager; the keys
        // go once the field shows the click (its cursor), as a person waits for the cursor
        m_x.focus(player);
        const QImage unclicked = m_x.grab(0, field);
        m_x.click(0, address);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return m_x.grab(0, field) != unclicked; }),
                    QStringLiteral("the page player's address field showed no cursor after the click")));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QUrl::fromLocalFile(pagePath).toString());
        m_x.key(QStringLiteral("Return"));
        const QRect tab(origin + QPoint(20, 32 + 38 + 40), QSize(player.geometry.width() - 40, player.geometry.height() - 130));
        // (the page player's engine loads a page in half a minute and more on two busy cores)
        const bool red = XSession::waitFor(90000, [&] {
            return findColour(m_x.grab(0, tab), isRed).count > tab.width() * tab.height() / 2;
        });
        NEEDS(check(step, red, QStringLiteral("the page player's tab shows no red page; windows: %1").arg(windowList())));
        stepDone(step);
    }
    {
        // The window's close button confirms: the window leaves the screen, the tile shows the page
        const QString step = QStringLiteral("settings-confirmed");
        m_x.click(0, player.geometry.topLeft() + QPoint(player.geometry.width() - 15 - 12, 16));
        const bool gone = XSession::waitFor(15000, [&] { return pagePlayerWindow().id == 0; });
        check(step, gone, QStringLiteral("the page player's window stayed on the screen"));
        // The page, not yet used by a program, is silent again after the editing
        check(step, XSession::waitFor(10000, [&] {
                  return loggedAfter(QStringLiteral("Receive SetMute Message :  true"), QStringLiteral("hide"));
              }),
              QStringLiteral("no mute after the editing; the player's log: %1").arg(playerLog().join(QLatin1Char('|'))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of the red page")));
        stepDone(step);

        const QString placed = QStringLiteral("page-on-canvas");
        m_x.drag(0, tile.center(), canvasView().center());
        QRect picture;
        // (judged once the drop is taken, the page in use is unmuted: the drag's picture of the
        // tile is no page on the canvas)
        const auto unmuted = [&] {
            return loggedAfter(QStringLiteral("Receive SetMute Message :  false"), QStringLiteral("hide"));
        };
        XSession::waitFor(30000, unmuted);
        XSession::waitFor(30000, [&] {
            const QRect view = canvasView();
            const ColourArea found = findColour(m_x.grab(0, view), isRed);
            picture = found.count >= 2000 ? found.bounds : QRect();
            return !picture.isNull();
        });
        check(placed, !picture.isNull(), QStringLiteral("the canvas shows no red page"));
        // In use on the canvas: the page is heard
        check(placed, XSession::waitFor(10000, unmuted),
              QStringLiteral("the page was not unmuted on the canvas; the player's log: %1").arg(playerLog().join(QLatin1Char('|'))));
        stepDone(placed);
    }
}

} // namespace acceptance
