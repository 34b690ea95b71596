// The add dialogs' road in the real program, by real input: "添加采集设备" on a machine without a
// capture device tells so; "添加网络媒体" refuses "ftp://x" with a message and adds a stream for an
// address typed with blanks around it; "添加Spout" lists a sender running in a process of its own
// and adds it as "Spout-1"; Ctrl+D refuses a blank pre-plan name and saves a typed one; the
// play-list dialog keeps Ok off until named. Saved, the project holds the trimmed address, the
// Spout item and the pre-plan, and the program started again on it shows its tiles. A picture's
// "属性" shows its folder; once its file is gone, the show opened again shows the error view, whose
// "复制" puts the file's path on the clipboard.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "acceptanceroad.h"

namespace acceptance {

class AddDialogsRoad : public AcceptanceRoad
{
protected:
    void TearDown() override
    {
        if (m_sender.state() != QProcess::NotRunning) {
            m_sender.closeWriteChannel();
            if (!m_sender.waitForFinished(5000))
                m_sender.kill();
        }
        AcceptanceRoad::TearDown();
    }
    // Opens entry of the library's menu and waits for the window it opens; id 0 when none did.
    TopWindow openFromLibrary(const QString &step, int entry)
    {
        QList<TopWindow> withMenu;
        const QImage beneath = m_x.grab(0);
        if (!chooseLibraryMenuEntry(step, entry, &withMenu))
            return TopWindow();
        TopWindow opened;
        XSession::waitFor(15000, [&] {
            opened = waitNewWindow(withMenu, 100);
            if (opened.id != 0 && (opened.screen != 0 || opened.name == QStringLiteral("输出窗口"))) {
                withMenu.append(opened);
                opened = TopWindow();
            }
            return opened.id != 0 && opened.geometry.width() > 200;
        });
        if (!check(step, opened.id != 0, QStringLiteral("entry %1 of the library's menu opened no window").arg(entry)))
            return opened;
        check(step, waitPaintedOver(opened, beneath, 15000), QStringLiteral("the window of entry %1 was never painted").arg(entry));
        return now(opened);
    }
    // The Spout dialog's sender list (its rows, below the list's header), its "刷新" and "确认"
    static constexpr QRect kSpoutRows{QPoint(24, 130), QPoint(420, 312)};
    static constexpr QPoint kSpoutRefresh{424, 91};
    static constexpr QPoint kSpoutOk{186, 343};
    // The senders the Spout dialog lists: the bands of light text in its rows
    int listedSenders(const TopWindow &dialog)
    {
        const QImage rows = m_x.grab(dialog.screen, kSpoutRows.translated(dialog.geometry.topLeft()));
        int bands = 0;
        bool inText = false;
        for (int y = 0; y < rows.height(); ++y) {
            bool text = false;
            for (int x = 0; x < rows.width() && !text; ++x) {
                const QRgb pixel = rows.pixel(x, y);
                text = qRed(pixel) > 180 && qGreen(pixel) > 180 && qBlue(pixel) > 180;
            }
            if (text && !inText)
                ++bands;
            inText = text;
        }
        return bands;
    }
    // Return on a window that is ready for it; true once it closed.
    bool answerWithReturn(const QString &step, const TopWindow &window, const QString &what)
    {
        waitPainted(window, 10000);
        m_x.focus(window);
        m_x.key(QStringLiteral("Return"));
        const bool closed = XSession::waitFor(10000, [&] { return !isShown(window); });
        return check(step, closed, QStringLiteral("%1 stayed open after Return").arg(what));
    }
    // The address typed into the stream dialog's field (below its caption, under the title bar)
    void typeAddress(const TopWindow &dialog, const QString &address)
    {
        waitPainted(dialog, 10000);
        m_x.focus(dialog);
        clickIn(dialog, QPoint(dialog.geometry.width() / 2, 2 + 28 + 26 + 27 + 11));
        m_x.type(address);
    }
    // Ctrl+S in the main window, then the saved project once its library holds the named file
    // (as read last when it did not in time)
    SavedProject saveHolding(const QString &projectPath, const QString &name)
    {
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(15000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.libraryFiles.contains(name);
        });
        return saved;
    }
    QProcess m_sender;
};

TEST_F(AddDialogsRoad, AStreamAndASpoutSenderAreAddedThroughTheirDialogsAndKeptInTheSavedShow)
{
    NEEDS(prepare(QStringLiteral("adddialogs"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("add-dialogs"), false));
    {
        // No V4L2 node and no DeckLink driver here: the warning, and nothing else opens
        const QString step = QStringLiteral("capture-none");
        const TopWindow warning = openFromLibrary(step, 4);
        NEEDS(warning.id != 0);
        NEEDS(answerWithReturn(step, warning, QStringLiteral("the \"无可用采集设备\" warning")));
        stepDone(step);
    }
    {
        // A wrong address: the dialog closes on Return and the "格式错误" message opens
        const QString step = QStringLiteral("stream-refused");
        const TopWindow dialog = openFromLibrary(step, 5);
        NEEDS(dialog.id != 0);
        typeAddress(dialog, QStringLiteral("ftp://x"));
        QList<TopWindow> withDialog = m_x.topWindows();
        m_x.key(QStringLiteral("Return"));
        TopWindow message;
        XSession::waitFor(10000, [&] {
            message = waitNewWindow(withDialog, 100);
            return message.id != 0;
        });
        NEEDS(check(step, message.id != 0, QStringLiteral("\"ftp://x\" brought no message")));
        NEEDS(answerWithReturn(step, message, QStringLiteral("the \"格式错误\" message")));
        stepDone(step);
    }
    const QRect tiles = libraryTiles();
    const QImage emptyTiles = m_x.grab(0, tiles);
    {
        const QString step = QStringLiteral("stream-added");
        const QImage before = m_x.grab(0, tiles);
        const TopWindow dialog = openFromLibrary(step, 5);
        NEEDS(dialog.id != 0);
        typeAddress(dialog, QStringLiteral(" rtsp://127.0.0.1:8554/a "));
        NEEDS(answerWithReturn(step, dialog, QStringLiteral("the stream address dialog")));
        const QRect tile = newTileSince(before, tiles, kTilePictureMs);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no new tile for the stream")));
        stepDone(step);
    }
    const QString senderName = QStringLiteral("zv-road-%1").arg(QCoreApplication::applicationPid());
    {
        const QString step = QStringLiteral("spout-added");
        m_sender.setProgram(QStringLiteral(ZV_SOURCES_PRODUCER));
        m_sender.setArguments({QStringLiteral("spout"), senderName, QStringLiteral("64"), QStringLiteral("36"),
                               QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("normal")});
        m_sender.start();
        QByteArray said;
        while (!said.contains("done") && m_sender.waitForReadyRead(roadMs(10000)))
            said += m_sender.readAllStandardOutput();
        NEEDS(check(step, said.contains("done"), QStringLiteral("the Spout sender did not start")));
        const QImage before = m_x.grab(0, tiles);
        const TopWindow dialog = openFromLibrary(step, 7);
        NEEDS(dialog.id != 0);
        waitPainted(dialog, 10000);
        // The list names every sender of this user on the machine (another test run's road's
        // too, while it runs): "刷新" until the road's own is the only one, so that it is the
        // list's first row, below the name and device rows and the list's header
        const bool alone = XSession::waitFor(60000, [&] {
            if (listedSenders(dialog) == 1)
                return true;
            clickIn(dialog, kSpoutRefresh);
            XSession::pause(500);
            return false;
        });
        NEEDS(check(step, alone, QStringLiteral("the Spout dialog lists %1 senders, not the road's alone").arg(listedSenders(dialog))));
        clickIn(dialog, QPoint(60, kSpoutRows.top() + 10));
        // "确认" (Return would go to "刷新" once it has been clicked)
        clickIn(dialog, kSpoutOk);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the Spout dialog stayed open after \"确认\"")));
        const QRect tile = newTileSince(before, tiles, kTilePictureMs);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no new tile for the Spout sender")));
        stepDone(step);
    }
    {
        // Ctrl+D with the proposed name cleared: "预案名称为空", the dialog stays; a typed name saves
        const QString step = QStringLiteral("pre-plan-named");
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+D"));
        const TopWindow asked = waitNewWindow(before, 10000);
        NEEDS(check(step, asked.id != 0, QStringLiteral("Ctrl+D opened no \"另存为播放预案\"")));
        waitPainted(asked, 10000);
        m_x.focus(asked);
        // The name box right of its caption, under the title bar
        clickIn(asked, QPoint(2 + 20 + 71 + 6 + 111, 2 + 28 + 26 + 11));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.key(QStringLiteral("BackSpace"));
        const QList<TopWindow> withDialog = m_x.topWindows();
        m_x.key(QStringLiteral("Return"));
        TopWindow message;
        XSession::waitFor(10000, [&] {
            message = waitNewWindow(withDialog, 100);
            return message.id != 0;
        });
        NEEDS(check(step, message.id != 0, QStringLiteral("a blank pre-plan name brought no message")));
        NEEDS(answerWithReturn(step, message, QStringLiteral("the \"预案名称为空\" message")));
        NEEDS(check(step, isShown(asked), QStringLiteral("the save-as dialog closed on a blank name")));
        m_x.focus(asked);
        clickIn(asked, QPoint(2 + 20 + 71 + 6 + 111, 2 + 28 + 26 + 11));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("Opening"));
        // Ok ("确认") left of the middle of the button row (Return first closes the name's completion)
        clickIn(asked, QPoint(asked.geometry.width() * 44 / 100, asked.geometry.height() - 29));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(asked); }),
                    QStringLiteral("the save-as dialog with a typed name stayed open after Ok")));
        stepDone(step);
    }
    {
        // "添加播放列表" in the play-list group: with its name cleared Ok is off, Return does nothing
        const QString step = QStringLiteral("play-list-named");
        const QImage materials = m_x.grab(0, libraryTiles());
        m_x.click(0, libraryGroup(2));
        waitTurned(libraryTiles(), materials, 10000);
        // The group's "点击添加播放列表" tile stands first in the tile area
        const QRect main = mainWindow().geometry;
        const QPoint addTile(main.x() + int(main.width() * 0.1655), main.y() + int(main.height() * 0.219));
        const QList<TopWindow> before = m_x.topWindows();
        TopWindow dialog;
        XSession::waitFor(15000, [&] {
            m_x.click(0, addTile);
            dialog = waitNewWindow(before, 3000);
            return dialog.id != 0 && dialog.geometry.width() > 600;
        });
        NEEDS(check(step, dialog.id != 0, QStringLiteral("the add tile opened no play-list dialog")));
        waitPainted(dialog, 10000);
        m_x.focus(dialog);
        // The name field right of "名称:" in the top row
        const QPoint nameField(2 + 20 + 5 + 35 + 10 + 100, 2 + 28 + 26 + 5 + 11);
        clickIn(dialog, nameField);
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.key(QStringLiteral("BackSpace"));
        m_x.key(QStringLiteral("Return"));
        // (what does not happen is given a person's while to happen)
        XSession::pause(roadMs(1500));
        NEEDS(check(step, isShown(dialog), QStringLiteral("the play-list dialog took Return with a blank name")));
        clickIn(dialog, nameField);
        m_x.type(QStringLiteral("lobby"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the named play-list dialog stayed open after Return")));
        const QImage playLists = m_x.grab(0, libraryTiles());
        m_x.click(0, libraryGroup(0));
        waitTurned(libraryTiles(), playLists, 10000);
        stepDone(step);
    }
    const QString projectPath = m_home + QStringLiteral("/Documents/add-dialogs.Vox");
    {
        const QString step = QStringLiteral("saved");
        const SavedProject saved = saveHolding(projectPath, QStringLiteral("Spout-1"));
        NEEDS(check(step, saved.read, saved.error));
        check(step, saved.libraryFiles.contains(QStringLiteral("Spout-1")),
              QStringLiteral("the saved library has no \"Spout-1\": %1").arg(QStringList(saved.libraryFiles.keys()).join(QLatin1Char(','))));
        QFile file(projectPath);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        check(step, text.contains("rtsp://127.0.0.1:8554/a") && !text.contains(" rtsp://127.0.0.1:8554/a"),
              QStringLiteral("the saved show does not hold the trimmed stream address"));
        check(step, text.contains(senderName.toUtf8()), QStringLiteral("the saved show does not name the Spout sender"));
        check(step, text.contains("Opening"), QStringLiteral("the saved show has no pre-plan \"Opening\""));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        // The library's tiles again (the add tile below them), nothing over the main window
        int changed = 0;
        const bool loaded = XSession::waitFor(30000, [&] {
            const QList<TopWindow> windows = m_x.topWindows();
            const QImage now = m_x.grab(0, tiles);
            changed = 0;
            for (int y = 0; y < now.height() && y < emptyTiles.height(); ++y) {
                for (int x = 0; x < now.width() && x < emptyTiles.width(); ++x)
                    changed += now.pixel(x, y) != emptyTiles.pixel(x, y);
            }
            return changed > 3000 && !windows.isEmpty() && windows.last().id == mainWindow().id;
        });
        check(step, loaded, QStringLiteral("the reopened library differs from an empty one in %1 pixels%2").arg(changed).arg(coveredBy(tiles)));
        stepDone(step);
    }
}

// A picture in a folder of a long name: its tile's "属性" (the menu's sixth row) shows the file view,
// widened to the folder's text. The file moved away and the show opened again: the item failed, and
// the same entry shows the error view, whose "复制" puts the file's whole path on the clipboard.
TEST_F(AddDialogsRoad, APictureShowsItsFolderAndOnceItsFileIsGoneItsErrorViewCopiesThePath)
{
    NEEDS(prepare(QStringLiteral("mediaerror"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents/") + QStringLiteral("stills-of-the-opening-night-").repeated(4);
    const QString picturePath = folder + QStringLiteral("/still.png");
    {
        QImage still(320, 180, QImage::Format_RGB32);
        still.fill(QColor(0x30, 0xc0, 0x60));
        NEEDS(check(QStringLiteral("picture"), QDir().mkpath(folder) && still.save(picturePath, "png"), picturePath));
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("media-error"), false));
    const QRect tiles = mainArea(0.125, 0.16, 0.25, 0.93);
    QRect tile;
    {
        const QString step = QStringLiteral("picture-added");
        const QImage before = m_x.grab(0, tiles);
        NEEDS(addThroughLibrary(step, picturePath, 1));
        tile = newTileSince(before, tiles, 30000);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("no tile came for the picture%1").arg(coveredBy(tiles))));
        stepDone(step);
    }
    // The frame's close button, right in its title bar
    const auto closeFrame = [&](const QString &step, const TopWindow &frame) {
        clickIn(frame, QPoint(frame.geometry.width() - 2 - 10 - 12, 2 + 13));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(frame); }),
                     QStringLiteral("\"%1\" stayed open after its close button").arg(frame.name));
    };
    {
        // The folder's text is some 150 characters: a view that shows it is far wider than its
        // first 290 pixels (at least 5 pixels a character)
        const QString step = QStringLiteral("properties");
        const TopWindow view = openTileMenuEntry(step, tile, 5, 200);
        NEEDS(view.id != 0);
        check(step, view.name == QStringLiteral("属性"), QStringLiteral("the entry opened \"%1\"").arg(view.name));
        check(step, view.geometry.width() > 5 * folder.size(),
              QStringLiteral("the view is %1 wide for a folder of %2 characters").arg(view.geometry.width()).arg(folder.size()));
        NEEDS(closeFrame(step, view));
        stepDone(step);
    }
    const QString projectPath = m_home + QStringLiteral("/Documents/media-error.Vox");
    {
        const QString step = QStringLiteral("saved");
        const SavedProject saved = saveHolding(projectPath, QStringLiteral("still.png"));
        NEEDS(check(step, saved.read && saved.libraryFiles.contains(QStringLiteral("still.png")),
                    QStringLiteral("the saved library has no \"still.png\": %1 %2")
                        .arg(saved.error, QStringList(saved.libraryFiles.keys()).join(QLatin1Char(',')))));
        NEEDS(quitProgram(step));
        // Away from where the show looks for it (kept, under another name)
        NEEDS(check(step, QFile::rename(picturePath, picturePath + QStringLiteral(".away")), picturePath));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("error-view");
        NEEDS(startProgram(step, {projectPath}));
        // "复制": the one plain button in the content (the frame's own buttons lie in its lowest 55
        // pixels), by the face colour of the program's push buttons
        const auto copyIn = [&](const TopWindow &view) {
            const QRect content(2 + 20, 2 + 28 + 26, view.geometry.width() - 44,
                                view.geometry.height() - 2 - 28 - 26 - 55 - 2);
            const ColourArea button = findColourFrame(m_x.grab(0, content.translated(view.geometry.topLeft())), [](QRgb c) {
                return qAbs(qRed(c) - 0x2d) <= 3 && qAbs(qGreen(c) - 0x31) <= 3 && qAbs(qBlue(c) - 0x38) <= 3;
            });
            if (button.count < 100)
                return false;
            clickIn(view, content.topLeft() + button.bounds.center());
            return true;
        };
        // The error view is the failed item's: its tile is asked once it shows the missing file's
        // red mark (the reopened show tries its files after the window is up)
        NEEDS(check(step, XSession::waitFor(30000, [&] { return findColour(m_x.grab(0, tile), isRed).count >= 50; }),
                    QStringLiteral("the missing picture's tile never showed its red mark%1").arg(coveredBy(tile))));
        // The failed item keeps its place in the library; an item that has not tried its file yet
        // shows the file view, closed and asked again
        QString copied;
        bool ok = false;
        for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
            const TopWindow view = openTileMenuEntry(step, tile, 5, 200);
            NEEDS(view.id != 0);
            // (the button looked for until it shows: a busy program fills the view in late)
            if (XSession::waitFor(5000, [&] { return copyIn(view); }))
                ok = XSession::waitFor(5000, [&] { return (copied = clipboardText()) == picturePath; });
            if (!ok) {
                NEEDS(closeFrame(step, view));
                continue;
            }
            // "确认" in the middle of the frame's button row ("复制" has the keys now)
            clickIn(view, QPoint(view.geometry.width() / 2, view.geometry.height() - 2 - 15 - 20));
            NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(view); }),
                        QStringLiteral("the error view stayed open after \"确认\"")));
        }
        check(step, ok, QStringLiteral("xclip reads \"%1\" after \"复制\" in the failed picture's \"属性\"").arg(copied.left(200)));
        stepDone(step);
    }
}

} // namespace acceptance
