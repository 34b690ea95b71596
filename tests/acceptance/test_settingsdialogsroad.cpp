// The settings dialogs' road in the real program, by real input: the "小工具" group's LED cabinet
// picture dropped on the canvas shows its checkerboard; its tile's "设置" opens the cabinet panel,
// where the width becomes 640 and the fill "色条", and Ok turns the canvas's picture into colour
// bars. Ctrl+S keeps the cabinet's width and fill in the project file. Help's "关于产品" shows the
// 640 x 432 about box, whose "检查更新" asks the update service ("UpdateServer", a local HTTP
// server here) about version 4.8.0.19560 and tells the answer in a box of its own.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSettings>
#include <QXmlStreamReader>

#include "../base/core/cannedhttpserver.h"
#include "acceptanceroad.h"

namespace acceptance {

namespace settingsdialogsroad {

// The cabinet's default odd cabinets and the second colour of its default bars
bool isOddCabinet(QRgb c)
{
    return qAbs(qRed(c) - 0x46) < 14 && qAbs(qGreen(c) - 0x31) < 14 && qAbs(qBlue(c) - 0xa1) < 14;
}
bool isCyanBar(QRgb c)
{
    return qAbs(qRed(c) - 0x0f) < 16 && qAbs(qGreen(c) - 0xaf) < 16 && qAbs(qBlue(c) - 0xef) < 16;
}

} // namespace settingsdialogsroad

using namespace settingsdialogsroad;

class SettingsDialogsRoad : public AcceptanceRoad
{
protected:
    // The "小工具" group's last tile ("箱体图"), its list scrolled to the end
    bool lastToolTile(const QString &step, QRect *tile)
    {
        *tile = QRect();
        for (int attempt = 0; attempt < 3 && tile->isNull(); ++attempt) {
            m_x.click(0, libraryGroup(1));
            // The first tile's place, where "素材" shows its first item too
            XSession::waitFor(5000, [&] {
                const QList<QRect> tiles = framedTiles(m_x.grab(0, libraryTiles()));
                if (tiles.isEmpty())
                    return false;
                m_firstTile = tiles.first().translated(libraryTiles().topLeft());
                return true;
            });
            // The tile list's scroll bar, right of the tiles, dragged to its end
            const QPoint corner = mainWindow().geometry.topLeft();
            m_x.drag(0, corner + QPoint(375, 300), corner + QPoint(375, 900));
            XSession::waitFor(5000, [&] {
                const QImage one = m_x.grab(0, libraryTiles());
                const QImage again = m_x.grab(0, libraryTiles());
                const QList<QRect> tiles = framedTiles(again);
                if (again != one || tiles.size() < 3)
                    return false;
                // The last tile sits on the list's lower edge, where its frame is cut: one step
                // below the last whole one
                const QRect last = tiles.last();
                const int pitch = last.top() - tiles.at(tiles.size() - 2).top();
                *tile = last.translated(0, pitch).translated(libraryTiles().topLeft());
                *tile = tile->intersected(libraryTiles());
                if (tile->height() < 20)
                    *tile = last.translated(libraryTiles().topLeft());
                return true;
            });
        }
        return check(step, !tile->isNull(),
                     QStringLiteral("the \"小工具\" group shows no last tile%1").arg(coveredBy(libraryTiles())));
    }
    // The first tile of "素材" (a selected tile's frame is its highlight: the tools' first place)
    bool firstMediaTile(const QString &step, QRect *tile)
    {
        *tile = QRect();
        m_x.click(0, libraryGroup(0));
        XSession::waitFor(3000, [&] {
            const QImage one = m_x.grab(0, libraryTiles());
            const QImage again = m_x.grab(0, libraryTiles());
            const QList<QRect> tiles = framedTiles(again);
            if (again != one || tiles.isEmpty())
                return false;
            *tile = tiles.first().translated(libraryTiles().topLeft());
            return true;
        });
        if (tile->isNull())
            *tile = m_firstTile;
        return check(step, !tile->isNull(), QStringLiteral("\"素材\" shows no tile%1").arg(coveredBy(libraryTiles())));
    }
    QRect m_firstTile;
    QPoint corner() const { return mainWindow().geometry.topLeft(); }
    // The middle of the dialog's accent-blue "确认" in its bottom row; null when none shows
    QPoint okButton(const TopWindow &dialog) const
    {
        const QRect bottom(dialog.geometry.topLeft() + QPoint(0, dialog.geometry.height() - 50),
                           QSize(dialog.geometry.width(), 48));
        const ColourArea ok = findColour(m_x.grab(0, bottom), [](QRgb c) {
            return qBlue(c) > 220 && qRed(c) < 80 && qGreen(c) > 100 && qGreen(c) < 170;
        });
        return ok.count >= 100 ? bottom.topLeft() + ok.bounds.center() : QPoint();
    }
    bool clickOk(const QString &step, const TopWindow &dialog)
    {
        // (looked for until the dialog shows it: a busy program paints it late)
        QPoint ok;
        XSession::waitFor(10000, [&] { return !(ok = okButton(now(dialog))).isNull(); });
        if (!check(step, !ok.isNull(), QStringLiteral("the dialog shows no \"确认\" button")))
            return false;
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            m_x.click(0, ok);
            closed = XSession::waitFor(5000, [&] { return !isShown(dialog); });
        }
        return check(step, closed, QStringLiteral("the dialog stayed open after \"确认\""));
    }
    // The tile's "设置" from its right-click menu (its third row); the dialog it opened (wider than
    // minWidth), once it held still
    TopWindow openSettings(const QString &step, const QRect &tile, int minWidth)
    {
        return openTileMenuEntry(step, tile, 2, minWidth);
    }
};

TEST_F(SettingsDialogsRoad, TheCabinetPanelTurnsTheCanvasIntoColourBarsAndTheProjectKeepsThem)
{
    NEEDS(prepare(QStringLiteral("settingsdialogs"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/settings-dialogs.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("settings-dialogs"), false));

    {
        const QString step = QStringLiteral("cabinet-placed");
        QRect tile;
        NEEDS(lastToolTile(step, &tile));
        int odd = 0;
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            placed = XSession::waitFor(20000, [&] { return (odd = countOnCanvas(isOddCabinet)) >= 200; });
        }
        NEEDS(check(step, placed, QStringLiteral("the canvas shows %1 pixels of the odd cabinets").arg(odd)));
        stepDone(step);
    }
    TopWindow panel;
    {
        const QString step = QStringLiteral("cabinet-panel");
        QRect tile;
        NEEDS(firstMediaTile(step, &tile));
        panel = openSettings(step, tile, 800);
        NEEDS(panel.id != 0);
        // The preview shows the checkerboard too
        int inPreview = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                  return (inPreview = findColour(m_x.grab(0, panel.geometry), isOddCabinet).count) >= 200;
              }),
              QStringLiteral("the panel's preview shows %1 pixels of the odd cabinets").arg(inPreview)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("colour-bars");
        // The width field and the fill-mode box at their places in the panel's left column
        const QPoint corner = panel.geometry.topLeft();
        m_x.focus(panel);
        m_x.click(0, corner + QPoint(151, 126));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("640"));
        m_x.key(QStringLiteral("Tab"));
        const QList<TopWindow> withoutList = m_x.topWindows();
        m_x.click(0, corner + QPoint(121, 249));
        const TopWindow list = waitNewWindow(withoutList, 5000);
        NEEDS(check(step, list.id != 0, QStringLiteral("the fill-mode box opened no list")));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(list); }), QStringLiteral("the fill list stayed open")));
        int inPreview = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                  return (inPreview = findColour(m_x.grab(0, panel.geometry), isCyanBar).count) >= 200;
              }),
              QStringLiteral("the panel's preview shows %1 pixels of the cyan bars").arg(inPreview)));
        // The accent button of the row ("确认" once the fields had the keys, else "应用", which
        // applies and keeps the panel: then "确认" beside it)
        // (looked for until the dialog shows it: a busy program paints it late)
        QPoint accent;
        XSession::waitFor(10000, [&] { return !(accent = okButton(now(panel))).isNull(); });
        NEEDS(check(step, !accent.isNull(), QStringLiteral("the panel shows no accent button")));
        m_x.click(0, accent);
        int cyan = 0;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (cyan = countOnCanvas(isCyanBar)) >= 200; }),
                    QStringLiteral("the canvas shows %1 pixels of the cyan bars").arg(cyan)));
        bool closed = XSession::waitFor(2000, [&] { return !isShown(panel); });
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            m_x.click(0, accent + QPoint(84, 0));
            closed = XSession::waitFor(5000, [&] { return !isShown(panel); });
        }
        NEEDS(check(step, closed, QStringLiteral("the panel stayed open after \"确认\"")));
        int odd = 0;
        check(step, XSession::waitFor(5000, [&] { return (odd = countOnCanvas(isOddCabinet)) < 20; }),
              QStringLiteral("the canvas still shows %1 pixels of the odd cabinets").arg(odd));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QXmlStreamAttributes> files;
        XSession::waitFor(10000, [&] {
            files = savedLibraryFiles(projectPath);
            return files.contains(QStringLiteral("箱体图"));
        });
        NEEDS(check(step, files.contains(QStringLiteral("箱体图")),
                    QStringLiteral("the saved library holds %1").arg(files.keys().join(QLatin1Char(',')))));
        const QXmlStreamAttributes cabinet = files.value(QStringLiteral("箱体图"));
        check(step, cabinet.value(QLatin1String("boxWidth")) == QLatin1String("640"),
              QStringLiteral("the saved width is %1").arg(cabinet.value(QLatin1String("boxWidth")).toString()));
        check(step, cabinet.value(QLatin1String("fillMode")) == QLatin1String("1"),
              QStringLiteral("the saved fill mode is %1").arg(cabinet.value(QLatin1String("fillMode")).toString()));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
}

// The watch the picture road relies on: a window that came and went between two looks is seen
// under its name, one that never came is not.
TEST_F(SettingsDialogsRoad, AWindowThatCameAndWentBetweenTwoLooksIsSeenByTheWatch)
{
    NEEDS(prepare(QStringLiteral("windowwatch"), {QStringLiteral("640x480x24")}));
    WindowWatch watch(m_x);
    ASSERT_TRUE(watch.recording());
    m_x.flashWindow(QStringLiteral("素材优化"));
    for (const TopWindow &shown : m_x.topWindows())
        EXPECT_NE(shown.name, QStringLiteral("素材优化")) << "a look after it finds it gone";
    EXPECT_TRUE(watch.sawMapped(QStringLiteral("素材优化")));
    EXPECT_FALSE(watch.sawMapped(QStringLiteral("未出现")));
}

// A 6000 x 4000 picture added to the library; its tile's "优化" (the menu's eighth row for a
// picture) asks the target 1920 x 1080, the progress scales it on its pool and ends by itself, a
// 1920-wide copy lies in the file cache, and Ctrl+S keeps the picture optimised at that size.
TEST_F(SettingsDialogsRoad, ALargePictureIsOptimisedFromItsTileAndTheProjectKeepsIt)
{
    NEEDS(prepare(QStringLiteral("pictureopt"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/picture-opt.Vox");
    const QString picturePath = m_home + QStringLiteral("/Documents/large.jpg");
    {
        QImage large(6000, 4000, QImage::Format_RGB32);
        large.fill(QColor(0xd0, 0x40, 0x20));
        QPainter painter(&large);
        painter.fillRect(QRect(0, 0, 3000, 2000), QColor(0x20, 0xa0, 0x40));
        painter.end();
        NEEDS(check(QStringLiteral("picture"), large.save(picturePath, "jpeg", 85), picturePath));
    }
    {
        // Switched off, so that adding the picture does not optimise it at the default size
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("ImageOptimize"), false);
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("picture-opt"), false));

    QRect tile;
    {
        const QString step = QStringLiteral("picture-added");
        // The tiles right of the group list: the group list's highlight may come with the first
        // picture, and it is no tile
        const QRect tiles = mainArea(0.125, 0.16, 0.25, 0.93);
        const QImage before = m_x.grab(0, tiles);
        NEEDS(addThroughLibrary(step, picturePath, 1));
        tile = newTileSince(before, tiles, 30000);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("no tile came for the picture%1").arg(coveredBy(tiles))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("optimised");
        const TopWindow sizeDialog = openTileMenuEntry(step, tile, 7, 200);
        NEEDS(sizeDialog.id != 0);
        // The width and height fields at their places in the dialog, then "确认" (left of "取消";
        // the accent blue marks the button that has the keys)
        const QPoint corner = sizeDialog.geometry.topLeft();
        m_x.focus(sizeDialog);
        for (const auto &field : {qMakePair(QPoint(173, 74), QStringLiteral("1920")),
                                  qMakePair(QPoint(268, 74), QStringLiteral("1080"))}) {
            m_x.click(0, corner + field.first);
            m_x.key(QStringLiteral("Ctrl+A"));
            m_x.type(field.second);
        }
        m_x.key(QStringLiteral("Tab"));
        // (looked for until the dialog shows it: a busy program paints it late)
        QPoint accent;
        XSession::waitFor(10000, [&] { return !(accent = okButton(now(sizeDialog))).isNull(); });
        NEEDS(check(step, !accent.isNull(), QStringLiteral("the dialog shows no accent button")));
        const QPoint ok = accent.x() < sizeDialog.geometry.center().x() ? accent : accent - QPoint(84, 0);
        // The windows the program maps from here on: the progress may come and go between two looks
        WindowWatch watch(m_x);
        NEEDS(check(step, watch.recording(), QStringLiteral("the X server records no requests")));
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            m_x.click(0, ok);
            closed = XSession::waitFor(5000, [&] { return !isShown(sizeDialog); });
        }
        NEEDS(check(step, closed, QStringLiteral("the dialog stayed open after \"确认\"")));
        // The progress "素材优化" shows while the pool scales the picture and ends by itself once
        // the copy is made: the keys go to the main window only after it has gone
        const auto progressShown = [&] {
            for (const TopWindow &shown : m_x.topWindows()) {
                if (shown.name == QStringLiteral("素材优化"))
                    return true;
            }
            return false;
        };
        QString copy;
        const bool ended = XSession::waitFor(60000, [&] {
            if (progressShown())
                return false;
            // The cache lies under the hidden data folder; folders are walked whatever their names
            QDirIterator files(m_home, {QStringLiteral("opt_image_1920X1080.jpg")},
                               QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
            copy.clear();
            while (files.hasNext() && copy.isEmpty()) {
                const QString next = files.next();
                if (files.fileInfo().isFile())
                    copy = next;
            }
            return !copy.isEmpty() && QImageReader(copy).size().width() == 1920;
        });
        check(step, watch.sawMapped(QStringLiteral("素材优化")), QStringLiteral("the progress \"素材优化\" never showed"));
        NEEDS(check(step, !copy.isEmpty(), QStringLiteral("no 1920 x 1080 copy in the file cache")));
        NEEDS(check(step, ended, QStringLiteral("the progress \"素材优化\" stayed open after the copy was made")));
        const QSize copySize = QImageReader(copy).size();
        check(step, copySize == QSize(1920, 1280),
              QStringLiteral("the copy is %1 x %2").arg(copySize.width()).arg(copySize.height()));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QXmlStreamAttributes> files;
        QXmlStreamAttributes picture;
        XSession::waitFor(10000, [&] {
            files = savedLibraryFiles(projectPath);
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                if (it.key().startsWith(QStringLiteral("large")))
                    picture = it.value();
            }
            return !picture.isEmpty();
        });
        NEEDS(check(step, !picture.isEmpty(),
                    QStringLiteral("the saved library holds %1").arg(files.keys().join(QLatin1Char(',')))));
        const QString on = picture.value(QLatin1String("bPictureOpt")).toString();
        check(step, on == QLatin1String("1") || on == QLatin1String("true"),
              QStringLiteral("the saved picture's optimisation is \"%1\"").arg(on));
        check(step, picture.value(QLatin1String("optWidth")) == QLatin1String("1920"),
              QStringLiteral("the saved target width is %1").arg(picture.value(QLatin1String("optWidth")).toString()));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
}

// The digital clock's "设置": size "100" typed into its size box, Ok, and the project keeps it (the
// canvas keeps the item's placed rectangle, so the larger picture shows at the same size there)
TEST_F(SettingsDialogsRoad, TheDigitalClocksSizeFromItsDialogIsSaved)
{
    NEEDS(prepare(QStringLiteral("digitalclock"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("digital-clock"), false));
    const auto isClockText = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    int before = 0;
    {
        const QString step = QStringLiteral("clock-placed");
        QRect tile;
        NEEDS(lastToolTile(step, &tile));
        m_x.click(0, libraryGroup(1));
        // The first tool, "数字时钟", at the first place once the list is back at its top
        XSession::waitFor(5000, [&] { return !framedTiles(m_x.grab(0, libraryTiles())).isEmpty(); });
        m_x.drag(0, corner() + QPoint(375, 700), corner() + QPoint(375, 150));
        XSession::pause(300);
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, m_firstTile.center(), canvasView().center());
            placed = XSession::waitFor(20000, [&] { return (before = countOnCanvas(isClockText)) >= 40; });
        }
        NEEDS(check(step, placed, QStringLiteral("the canvas shows %1 white pixels of the clock").arg(before)));
        XSession::pause(1500);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("clock-size");
        QRect tile;
        NEEDS(firstMediaTile(step, &tile));
        const TopWindow dialog = openSettings(step, tile, 400);
        NEEDS(dialog.id != 0);
        // The content (492 x 131) under the frame's 28-pixel title, the button row of 55 below
        const int top = (dialog.geometry.height() - 28 - 131 - 55) / 2;
        const QPoint content = dialog.geometry.topLeft() + QPoint((dialog.geometry.width() - 492) / 2, 28 + top);
        m_x.focus(dialog);
        m_x.click(0, content + QPoint(290, 22));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("100"));
        stepDone(step);
        // (looked for until the dialog shows it: a busy program paints it late)
        QPoint accent;
        XSession::waitFor(10000, [&] { return !(accent = okButton(now(dialog))).isNull(); });
        NEEDS(check(step, !accent.isNull(), QStringLiteral("the clock dialog shows no \"确认\"")));
        m_x.click(0, accent);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("the clock dialog stayed open")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        const QString projectPath = m_home + QStringLiteral("/Documents/digital-clock.Vox");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QXmlStreamAttributes> files;
        XSession::waitFor(10000, [&] { return !(files = savedLibraryFiles(projectPath)).isEmpty(); });
        NEEDS(check(step, files.size() == 1, QStringLiteral("the saved library holds %1").arg(files.keys().join(QLatin1Char(',')))));
        QFont font;
        QDataStream in(QByteArray::fromBase64(files.first().value(QLatin1String("font")).toString().toLatin1()));
        in >> font;
        check(step, font.pointSize() == 100, QStringLiteral("the saved clock's size is %1").arg(font.pointSize()));
        NEEDS(quitProgram(step));
        stepDone(step);
    }
}

// Help "关于产品" in an installation of its own whose language folder holds "Image/about.png": the
// box shows that picture in place of the built-in one; "检查更新" asks the local update service
TEST_F(SettingsDialogsRoad, TheAboutBoxAsksTheUpdateServiceAboutItsVersion)
{
    NEEDS(prepare(QStringLiteral("aboutbox"), {QStringLiteral("1920x1080x24")}));
    const QColor own(0x10, 0xb4, 0x5a);
    {
        // The picture lies in the private installation before it links the build's files, so
        // nothing is written into the build's own folder
        const QString step = QStringLiteral("install");
        const QString install = m_home + QStringLiteral("/install");
        const QString images = install + QStringLiteral("/Language/zh_cn/Image");
        NEEDS(check(step, QDir().mkpath(images), images));
        QImage picture(640, 320, QImage::Format_RGB32);
        picture.fill(own);
        NEEDS(check(step, picture.save(images + QStringLiteral("/about.png")), QStringLiteral("about.png not written")));
        NEEDS(check(step, m_program->installInto(install), QStringLiteral("no installation in %1").arg(install)));
    }
    CannedHttpServer service;
    NEEDS(check(QStringLiteral("service"), service.listening(), QStringLiteral("no local update service")));
    service.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{200, "{\"code\":0}", -1};
    {
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("UpdateServer"), service.base());
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("about-box"), false));
    TopWindow about;
    {
        const QString step = QStringLiteral("about-box");
        for (int attempt = 0; attempt < 3 && about.id == 0; ++attempt) {
            focusMain();
            const QRect main = mainWindow().geometry;
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, main.topLeft() + QPoint(main.width() - 3 * 46 - 20, 22));
            const TopWindow menu = waitNewWindow(before, 5000);
            if (!menu.id)
                continue;
            const QList<QPair<int, int>> rows = steadyMenuRows(menu);
            if (rows.size() < 6) {
                m_x.key(QStringLiteral("Escape"));
                XSession::waitFor(5000, [&] { return !isShown(menu); });
                continue;
            }
            const QList<TopWindow> withMenu = m_x.topWindows();
            // "关于产品" is the sixth entry
            clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.at(5).first + rows.at(5).second) / 2));
            XSession::waitFor(10000, [&] {
                about = waitNewWindow(withMenu, 100);
                return about.id != 0 && about.geometry.width() >= 640;
            });
        }
        NEEDS(check(step, about.id != 0, QStringLiteral("\"关于产品\" opened no window")));
        NEEDS(check(step, waitPainted(about, 10000), QStringLiteral("the about box did not settle")));
        about = now(about);
        check(step, about.geometry.width() >= 640 && about.geometry.width() <= 660 && about.geometry.height() >= 432,
              QStringLiteral("the about box is %1").arg(describe(about.geometry)));
        // The language's own picture fills the top 320 rows of the content
        const ColourArea shown = findColour(m_x.grab(0, about.geometry), [&own](QRgb c) {
            return qAbs(qRed(c) - own.red()) <= 6 && qAbs(qGreen(c) - own.green()) <= 6 && qAbs(qBlue(c) - own.blue()) <= 6;
        });
        check(step, shown.count >= 640 * 300 && shown.bounds.width() >= 630 && shown.bounds.height() >= 310,
              QStringLiteral("the language's about picture shows as %1 pixels in %2").arg(shown.count).arg(describe(shown.bounds)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("update-check");
        // "检查更新" beside the version, 330 px below the content's top (under the frame's title)
        const int title = about.geometry.height() - 432;
        const QList<TopWindow> before = m_x.topWindows();
        const QImage beneath = m_x.grab(0);
        m_x.click(0, about.geometry.topLeft() + QPoint(242, title + 342));
        NEEDS(check(step, XSession::waitFor(15000, [&] { return !service.requests.isEmpty(); }),
                    QStringLiteral("the update service was not asked")));
        check(step, service.requests.first() == QStringLiteral("/upgrade-check?appid=ZorvaneVox&ver=4.8.0.19560"),
              QStringLiteral("the service was asked %1").arg(service.requests.first()));
        TopWindow tip;
        NEEDS(check(step, XSession::waitFor(10000, [&] { return (tip = waitNewWindow(before, 100)).id != 0; }),
                    QStringLiteral("the answer showed no box")));
        // (a box mapped but not painted yet takes no key)
        waitPaintedOver(tip, beneath, 10000);
        stepDone(step);
        // Return on the box closes it; a key the busy program gave the box before it had the
        // focus is pressed again, as a person would
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            m_x.focus(now(tip));
            m_x.key(QStringLiteral("Return"));
            closed = XSession::waitFor(10000, [&] { return !isShown(tip); });
        }
        check(step, closed, QStringLiteral("the answer's box stayed after Return three times"));
        m_x.key(QStringLiteral("Escape"));
    }
}

} // namespace acceptance
