// The side panels' road in the real program, by real input: a clip placed on the canvas, the
// canvas foot's list button opens the popup of the stage's programs; the current program's eye is
// refused (the clip stays on the canvas) and its name closes the popup again. With a program of the
// program library called and a pre-plan called over it, the popup lists both, and the eye of the
// one that is not current takes its picture off the output window and brings it back. A workbook's page
// editor: page height 300 typed, the preview turned to its second page, Ok: the canvas shows the
// 300-high first page and the tile's ">" its second; Ctrl+S keeps the page layout in the saved
// project. The weather's "设置" on a local weather service: another province, Apply asks for its
// city and the canvas shows the answer while the dialog is open; Ctrl+S keeps the city. A capture
// of a magenta region of the screen shows magenta on the canvas. The prize draw's editor: a photo
// folder, a second "一等奖" refused, a quota of 2; F7 draws on the canvas and F7 again names a winner.
// The real region picker: a region framed there and confirmed comes back into the capture form;
// on the second of two screens the picker comes up over that screen and the canvas shows what the
// region of that screen holds.
// "属性" opens on a picked pre-plan's page and turns to the file's page for a clip clicked.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSize>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>
#include <QWaitCondition>

#include "acceptanceroad.h"
#include "roadwaits.h"
#include "zvtestenv.h"

namespace acceptance {

namespace sidepanelsroad {

// The program list popup's dark grey rows over the black canvas
bool isPopupGround(QRgb c)
{
    const auto grey = [](int v) { return v >= 0x16 && v <= 0x50; };
    return grey(qRed(c)) && grey(qGreen(c)) && grey(qBlue(c)) && qAbs(qRed(c) - qBlue(c)) < 8;
}

// The page layout a saved Excel item holds ("excelStream": the margins, the page size, the
// interval, the speed, whether it turns pages), read as the program writes it.
struct SavedPageLayout
{
    bool read = false;
    QSize pageSize;
    bool turnPages = false;
};
SavedPageLayout pageLayoutOf(const QXmlStreamAttributes &file)
{
    SavedPageLayout layout;
    const QByteArray bytes = QByteArray::fromBase64(file.value(QLatin1String("excelStream")).toLatin1());
    QDataStream stream(bytes);
    qint32 margin = 0, interval = 0, speed = 0;
    stream >> margin >> margin >> margin >> margin >> layout.pageSize >> interval >> speed >> layout.turnPages;
    layout.read = !bytes.isEmpty() && stream.status() == QDataStream::Ok;
    return layout;
}

// A weather service on 127.0.0.1, on its own thread (the road's waits do not always run events):
// each request "WeatherApi?citykey=K" is answered with a record whose temperature and wind text
// grow with the number of requests, so that each answer paints differently.
class WeatherService : public QThread
{
public:
    WeatherService()
    {
        start();
        QMutexLocker hold(&m_lock);
        while (m_port == 0)
            m_ready.wait(&m_lock);
    }
    ~WeatherService() override
    {
        quit();
        wait();
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    // The city keys asked for, in order
    QStringList keys() const
    {
        QMutexLocker hold(&m_lock);
        return m_keys;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(&server);
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(socket); });
            }
        });
        {
            QMutexLocker hold(&m_lock);
            m_port = server.serverPort();
            m_ready.wakeAll();
        }
        exec();
    }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        const QByteArray path = head.split(' ').value(1);
        const QString key = QUrlQuery(QUrl(QString::fromLatin1(path)).query()).queryItemValue(QStringLiteral("citykey"));
        int count = 0;
        {
            QMutexLocker hold(&m_lock);
            m_keys << key;
            count = m_keys.size();
        }
        const QByteArray wind = QByteArray(count * 4, 'W');
        const QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resp><city>C</city><wendu>"
            + QByteArray::number(10 + count) + "</wendu><fengli><![CDATA[" + wind + "]]></fengli><shidu>40%</shidu>"
            "<forecast><weather><type>X</type><fengli>" + wind + "</fengli></weather></forecast>"
            "<zhishus><zhishu><detail>a</detail></zhishu><zhishu><detail>b</detail></zhishu>"
            "<zhishu><detail>" + wind + "</detail></zhishu></zhishus></resp>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    mutable QMutex m_lock;
    QWaitCondition m_ready;
    quint16 m_port = 0;
    QStringList m_keys;
};

bool isMagenta(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) > 200;
}

} // namespace sidepanelsroad

using namespace sidepanelsroad;

// The page editor's fields, from its top-left corner: the page height, the shown page
const QPoint kHeightField(284, 113);
const QPoint kPageField(274, 613);

// The weather dialog's province box and buttons, from its top-left corner
const QPoint kProvinceBox(265, 99);
const QPoint kApplyButton(142, 364);
const QPoint kOkButton(226, 364);

// The capture form's "选中区域", X, Y, 宽, 高 and Ok, from its top-left corner
const QPoint kPartButton(217, 149);
const QPoint kRegionFields[] = {{200, 181}, {352, 181}, {200, 219}, {352, 219}};
const QPoint kCaptureOk(192, 268);
const QPoint kCaptureButton(404, 110);
// Its screen list, left of "捕获"
const QPoint kScreenList(240, 110);

// The prize draw's editor: "设置参与人员目录", the "奖项设置" tab and Ok, from its top-left corner
const QPoint kLoadPersons(628, 111);
const QPoint kAwardTab(167, 111);
const QPoint kLotteryOk(442, 656);
// The awards' rows: their names and quotas
const QPoint kAwardName[] = {{52, 164}, {52, 195}, {52, 226}};
const QPoint kAwardQuota[] = {{210, 164}, {210, 195}, {210, 226}};
const QPoint kAwardDrawn[] = {{368, 164}, {368, 195}, {368, 226}};

class SidePanelsRoad : public AcceptanceRoad
{
protected:
    // The dialog's combo box opened by a click, its next entry taken with Down and Enter once its
    // list shows; back once the list has gone and the dialog holds still again.
    void chooseNextEntry(const TopWindow &dialog, const QPoint &box)
    {
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dialog, box);
        const TopWindow list = waitNewWindow(before, 5000);
        if (list.id != 0)
            waitPainted(list, 5000);
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        if (list.id != 0)
            XSession::waitFor(5000, [&] { return !isShown(list); });
        waitPainted(now(dialog), 5000);
    }

    // The tile's right-click menu and its "设置" (the third entry): the dialog it opened, id 0
    // (with a failure) when none did.
    TopWindow openTileSettings(const QString &step, const QRect &tile)
    {
        // (a document's tile shows its page buttons over the picture, with a menu of their own:
        // a person right-clicks again beside them)
        const QPoint places[] = {tile.center(), QPoint(tile.left() + tile.width() * 35 / 100, tile.center().y()),
                                 QPoint(tile.center().x(), tile.top() + 3)};
        TopWindow menu;
        QList<QPair<int, int>> rows;
        for (const QPoint &place : places) {
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, place, 3);
            menu = waitNewWindow(before, 5000);
            rows = menu.id != 0 ? steadyMenuRows(menu) : QList<QPair<int, int>>();
            if (rows.size() > 2)
                break;
            if (menu.id != 0) {
                m_x.key(QStringLiteral("Escape"));
                XSession::waitFor(3000, [&] { return !isShown(menu); });
            }
        }
        if (!check(step, menu.id != 0, QStringLiteral("a right-click on the tile %1 opened no menu").arg(describe(tile))))
            return TopWindow();
        if (!check(step, rows.size() > 2, QStringLiteral("the tile's menu shows %1 entries").arg(rows.size())))
            return TopWindow();
        const QList<TopWindow> beforeDialog = m_x.topWindows();
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.at(2).first + rows.at(2).second) / 2));
        TopWindow dialog;
        XSession::waitFor(10000, [&] {
            dialog = waitNewWindow(beforeDialog, 100);
            return dialog.id != 0 && dialog.geometry.width() > 300;
        });
        if (!check(step, dialog.id != 0, QStringLiteral("\"设置\" of the tile opened no dialog")))
            return TopWindow();
        if (!check(step, waitPainted(dialog, 10000), QStringLiteral("the dialog did not settle")))
            return TopWindow();
        return dialog;
    }

    // The X server's own ground painted magenta (xsetroot); false (with a failure) when it was not.
    bool paintGroundMagenta()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.displayName()));
        QProcess paint;
        paint.setProcessEnvironment(environment);
        paint.start(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#ff00ff")});
        const bool painted = paint.waitForFinished(10000) && paint.exitCode() == 0;
        EXPECT_TRUE(painted) << "xsetroot did not paint the screen";
        return painted;
    }

    // The library menu's "添加截屏": its capture form, settled; id 0 (with a failure) when none came.
    TopWindow openCaptureForm(const QString &step)
    {
        QList<TopWindow> withMenu;
        if (!chooseLibraryMenuEntry(step, 8, &withMenu))
            return TopWindow();
        TopWindow dialog;
        XSession::waitFor(10000, [&] {
            dialog = waitNewWindow(withMenu, 100);
            return dialog.id != 0 && dialog.geometry.width() > 300;
        });
        if (!check(step, dialog.id != 0, QStringLiteral("\"添加截屏\" opened no capture form")))
            return TopWindow();
        if (!check(step, waitPainted(dialog, 10000), QStringLiteral("the capture form did not settle")))
            return TopWindow();
        return dialog;
    }

    // Ok on the capture form (under the step), then the library's new tile dropped on the canvas
    // shows the region whole in its colour (magenta unless given), in its 2:1 shape; false (with a
    // failure) when it does not.
    bool captureShownOnCanvas(const QString &step, const TopWindow &dialog, const QImage &tilesBefore,
                              const std::function<bool(QRgb)> &colour = isMagenta)
    {
        clickIn(dialog, kCaptureOk);
        if (!check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("Ok left the capture form open")))
            return false;
        const QRect tile = newTileSince(tilesBefore, libraryTiles(), 15000);
        if (!check(step, !tile.isNull(), QStringLiteral("the library shows no new tile of the capture")))
            return false;
        const QString shownStep = QStringLiteral("capture-shown");
        ColourArea shown;
        for (int attempt = 0; attempt < 3 && shown.count < 200; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            XSession::waitFor(10000, [&] { return (shown = findColour(m_x.grab(0, canvasView()), colour)).count >= 200; });
        }
        if (!check(shownStep, shown.count >= 200, QStringLiteral("the canvas shows %1 pixels of the region's colour after the drop").arg(shown.count)))
            return false;
        // The region's picture: of its colour through and through, of its 2:1 shape
        const double ratio = double(shown.bounds.width()) / qMax(1, shown.bounds.height());
        const bool shaped = check(shownStep, ratio > 1.7 && ratio < 2.3, QStringLiteral("the capture shows %1 on the canvas").arg(describe(shown.bounds)));
        const bool whole = check(shownStep, shown.count * 10 >= shown.bounds.width() * shown.bounds.height() * 9,
                                 QStringLiteral("%1 of the %2 pixels are of the region's colour").arg(shown.count).arg(shown.bounds.width() * shown.bounds.height()));
        stepDone(shownStep);
        return shaped && whole;
    }

    // "选中区域" on the capture form and the region typed into its X, Y, 宽 and 高.
    void typeRegion(const TopWindow &dialog, const QRect &region)
    {
        clickIn(dialog, kPartButton);
        const int values[] = {region.x(), region.y(), region.width(), region.height()};
        for (int i = 0; i < 4; ++i) {
            clickIn(dialog, kRegionFields[i]);
            m_x.key(QStringLiteral("Ctrl+A"));
            m_x.type(QString::number(values[i]));
        }
    }

    // "捕获" on the capture form: the region picker over the whole of that screen, the form gone
    // under it, once it has painted; id 0 (with a failure) when it did not come so.
    TopWindow openRegionPicker(const QString &step, const TopWindow &dialog, int screen)
    {
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dialog, kCaptureButton);
        TopWindow picker;
        XSession::waitFor(10000, [&] {
            picker = waitNewWindow(before, 100);
            return picker.id != 0 && picker.geometry.width() >= 1900;
        });
        if (!check(step, picker.id != 0, QStringLiteral("\"捕获\" brought up no region picker")))
            return TopWindow();
        const QRect whole(QPoint(0, 0), m_x.screenSize(screen));
        if (!check(step, picker.screen == screen && picker.geometry == whole,
                   QStringLiteral("the picker covers %1 of screen %2, not the whole of screen %3")
                       .arg(describe(picker.geometry)).arg(picker.screen).arg(screen)))
            return TopWindow();
        if (!check(step, !isShown(dialog), QStringLiteral("the capture form stayed open under the picker")))
            return TopWindow();
        waitPainted(picker, 10000);
        return picker;
    }

    // A double click on the picker at that place of its screen: the capture form back and settled,
    // the picker gone; id 0 (with a failure) when not.
    TopWindow confirmRegionPicker(const QString &step, const TopWindow &picker, const QPoint &at)
    {
        const QList<TopWindow> withPicker = m_x.topWindows();
        m_x.doubleClick(picker.screen, at);
        TopWindow reopened;
        XSession::waitFor(10000, [&] {
            reopened = waitNewWindow(withPicker, 100);
            return reopened.id != 0 && reopened.geometry.width() > 300 && reopened.geometry.width() < 1000;
        });
        if (!check(step, reopened.id != 0, QStringLiteral("the double click brought no capture form back")))
            return TopWindow();
        if (!check(step, XSession::waitFor(5000, [&] { return !isShown(picker); }), QStringLiteral("the picker stayed after the double click")))
            return TopWindow();
        if (!check(step, waitPainted(reopened, 10000), QStringLiteral("the reopened capture form did not settle")))
            return TopWindow();
        return reopened;
    }

    // The list button: the light glyph at the left of the canvas foot, under the render area
    // (left of the main program's name that follows it); null when the foot shows none.
    QRect listButton()
    {
        const QString step = QStringLiteral("list-button");
        const QRect foot = mainArea(0.25, 0.925, 0.2656, 0.96);
        QRect button;
        XSession::waitFor(10000, [&] {
            const ColourArea glyph = findColour(m_x.grab(0, foot), [](QRgb c) { return qGray(c) > 170; });
            button = glyph.count >= 8 ? glyph.bounds.translated(foot.topLeft()) : QRect();
            return !button.isNull();
        });
        if (!check(step, !button.isNull(), QStringLiteral("the canvas foot shows no list button%1").arg(coveredBy(foot))))
            return QRect();
        stepDone(step);
        return button;
    }
};

TEST_F(SidePanelsRoad, TheCanvasListShowsTheStageProgramsAndKeepsTheCurrentOneVisible)
{
    NEEDS(prepare(QStringLiteral("sidepanels"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("side-panels"), false));
    QRect picture;
    NEEDS(placeBlueClip(QStringLiteral("clip-placed"), &picture));
    stepDone(QStringLiteral("clip-placed"));

    const QRect button = listButton();
    NEEDS(!button.isNull());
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

// Two programs on the stage, as an operator calls them, on a project with a screen on the second
// display: a red picture at the left half of the screen saved as a pre-plan; a blue one filling
// the screen saved as a program of the program library; the program called (it replaces the
// stage's programs), then the pre-plan called over it (a pre-plan replaces only programs of its
// own kind). The output window shows red at its left, blue at its right. The list button's popup
// lists both programs; the eye of the row that is not current takes the program's blue off the
// output and brings it back, the current row's eye is refused.
TEST_F(SidePanelsRoad, TheCanvasListHidesTheOtherProgramsOutputByItsEye)
{
    NEEDS(prepare(QStringLiteral("sidepanels-two-programs"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("two-programs"), true));
    const TopWindow main = mainWindow();
    const auto at = [&main](int x, int y) { return main.geometry.topLeft() + QPoint(x, y); };
    // The program library's folder and save buttons, its first folder row, that row's first
    // entry's call button and the library's title cross; the "预案" panel's first tile (from the
    // main window's top-left corner)
    const QPoint newFolder(1173, 819), saveProgram(1200, 819), folderRow(1236, 425), callButton(1514, 458);
    const QPoint libraryCross(1518, 394), firstPrePlan(1409, 445);
    // The share (per cent) of the output window's left or right half in a colour
    // (-1 when the output window could not be grabbed: outputSays tells why)
    const auto outputShare = [this](bool rightHalf, const std::function<bool(QRgb)> &colour) {
        // (clear of the 20 pixels either side of the middle of the 1280 pixels)
        const OutputLook look = lookAtOutput(1, rightHalf ? QRectF(QPointF(0.516, 0), QPointF(1, 1)) : QRectF(QPointF(0, 0), QPointF(0.484, 1)));
        return look.grabbed() ? look.share(colour) : -1;
    };
    // Below `most` per cent on an output window that could be grabbed
    const auto outputBelow = [&](bool rightHalf, const std::function<bool(QRgb)> &colour, int most) {
        const int share = outputShare(rightHalf, colour);
        return share >= 0 && share < most;
    };
    const auto outputSays = [&] {
        const OutputLook look = lookAtOutput();
        if (!look.grabbed())
            return look.missing;
        return QStringLiteral("left %1% red %2% blue, right %3% red %4% blue")
            .arg(outputShare(false, isRed)).arg(outputShare(false, isBlue)).arg(outputShare(true, isRed)).arg(outputShare(true, isBlue));
    };
    const auto nameDialog = [this, &main](const QString &step, const QPoint &button, const QString &what) {
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(main, button);
        const TopWindow dialog = waitNewWindow(before, 10000);
        if (!check(step, dialog.id != 0, QStringLiteral("%1 opened no dialog").arg(what)))
            return false;
        waitPainted(dialog, 10000);
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Return"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("%1's dialog stayed open after Enter").arg(what));
    };
    // Still pictures (a clip would end while the road goes on), added through the library
    QRect redTile, blueTile;
    {
        const QString step = QStringLiteral("pictures-added");
        const QString folder = QFileInfo(clipPath(QStringLiteral("blue"))).dir().path();
        for (const auto &[name, colour] : {std::pair<QString, QColor>{QStringLiteral("red.png"), QColor(255, 0, 0)},
                                           std::pair<QString, QColor>{QStringLiteral("blue.png"), QColor(0, 0, 255)}}) {
            QImage still(320, 180, QImage::Format_RGB32);
            still.fill(colour);
            NEEDS(check(step, still.save(folder + QLatin1Char('/') + name), QStringLiteral("%1 could not be written").arg(name)));
            NEEDS(addClipThroughLibrary(step, folder + QLatin1Char('/') + name));
        }
        XSession::waitFor(kTilePictureMs, [&] { return !(redTile = tileOf(isRed)).isNull() && !(blueTile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !redTile.isNull() && !blueTile.isNull(), QStringLiteral("the library shows no tiles of red.png and blue.png")));
        stepDone(step);
    }
    const QRect screen = settledCanvasScreen();
    NEEDS(check(QStringLiteral("screen"), !screen.isNull(), QStringLiteral("the canvas shows no screen to drop the pictures on")));
    {
        const QString step = QStringLiteral("pre-plan-of-the-left");
        m_x.drag(0, redTile.center(), screen.center());
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputShare(false, isRed) > 70 && outputShare(true, isRed) > 70; }),
                    QStringLiteral("the dropped red picture does not fill the output window: %1").arg(outputSays())));
        // Dragged left by more than half the screen: the picture on the left half only
        m_x.drag(0, screen.center(), screen.center() - QPoint(screen.width() * 3 / 5, 0));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputShare(false, isRed) > 70 && outputBelow(true, isRed, 5); }),
                    QStringLiteral("the red picture did not move to the output's left half: %1").arg(outputSays())));
        NEEDS(saveStageAsPrePlan(step));
        const QRect tile(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(50, 30), QSize(100, 60));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return findColour(m_x.grab(0, tile), isRed).count >= 20; }),
                    QStringLiteral("the \"预案\" panel shows no new pre-plan at %1%2").arg(describe(tile), coveredBy(tile))));
        stepDone(step);
    }
    {
        // The red picture selected and deleted, the blue one dropped: it fills the output
        const QString step = QStringLiteral("program-of-blue");
        m_x.click(0, screen.center() - QPoint(screen.width() * 2 / 5, 0));
        XSession::pause(500);
        m_x.key(QStringLiteral("Delete"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return outputBelow(false, isRed, 5); }),
                    QStringLiteral("Delete left the red picture: %1").arg(outputSays())));
        m_x.drag(0, blueTile.center(), screen.center());
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputShare(false, isBlue) > 70 && outputShare(true, isBlue) > 70; }),
                    QStringLiteral("the dropped blue picture does not fill the output window: %1").arg(outputSays())));
        // The program library comes up where the pre-plans were; the new folder's row shows its name
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, 8));
        waitTurned(prePlanPanel(), plans, 10000);
        NEEDS(nameDialog(step, newFolder, QStringLiteral("the program library's folder button")));
        const QRect folder(at(folderRow.x(), folderRow.y()) - QPoint(80, 10), QSize(200, 20));
        XSession::waitFor(5000, [&] {
            return findColour(m_x.grab(0, folder), [](QRgb c) { return qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) > 170; }).count > 20;
        });
        clickIn(main, folderRow);
        NEEDS(nameDialog(step, saveProgram, QStringLiteral("\"另存为节目\"")));
        stepDone(step);
    }
    {
        // Called, the program is what the stage shows (the canvas foot names it, the current one,
        // in place of "实时节目")
        const QString step = QStringLiteral("program-called");
        const QRect footName = mainArea(0.2656, 0.925, 0.40, 0.96);
        const QImage before = m_x.grab(0, footName);
        clickIn(main, callButton);
        NEEDS(check(step, XSession::waitFor(15000, [&] { return m_x.grab(0, footName) != before; }),
                    QStringLiteral("the canvas foot names no other program after the call")));
        NEEDS(check(step, XSession::waitFor(15000, [&] { return outputShare(false, isBlue) > 70 && outputShare(true, isBlue) > 70; }),
                    QStringLiteral("after the call the output window shows %1").arg(outputSays())));
        stepDone(step);
    }
    {
        // The program library closed by its title's cross (the question taken by its "确认": an
        // Enter would reach the pre-plans' tiles once it is gone): "预案" there again; the
        // pre-plan's tile double-clicked: its red at the left over the program's blue
        const QString step = QStringLiteral("pre-plan-called");
        const QRect tileArea(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(50, 30), QSize(100, 60));
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(main, libraryCross);
        const TopWindow asked = waitNewWindow(before, 10000);
        NEEDS(check(step, asked.id != 0, QStringLiteral("the program library's cross asked nothing")));
        waitPainted(asked, 10000);
        clickIn(asked, QPoint(92, 136));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(asked); }), QStringLiteral("the question stayed after its \"确认\"")));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return findColour(m_x.grab(0, tileArea), isRed).count >= 20; }),
                    QStringLiteral("\"预案\" shows no pre-plan tile at %1%2").arg(describe(tileArea), coveredBy(tileArea))));
        m_x.doubleClick(0, tileArea.center());
        NEEDS(check(step, XSession::waitFor(15000, [&] { return outputShare(false, isRed) > 70 && outputShare(true, isBlue) > 70; }),
                    QStringLiteral("after the pre-plan's call the output window shows %1").arg(outputSays())));
        stepDone(step);
    }
    const QRect button = listButton();
    NEEDS(!button.isNull());
    // The popup, above the foot: one row's height taller than the one-program popup
    const QRect above(QPoint(button.left() - 10, button.top() - 120), QSize(420, 100));
    // (counted over what the area shows before the click: the canvas's scroll bar there is grey too)
    const int groundBefore = findColour(m_x.grab(0, above), isPopupGround).count;
    const auto popupPixels = [&] { return findColour(m_x.grab(0, above), isPopupGround).count - groundBefore; };
    {
        const QString step = QStringLiteral("popup-shown");
        bool shown = false;
        int count = 0;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            m_x.click(0, button.center());
            shown = XSession::waitFor(5000, [&] { return (count = popupPixels()) >= 3000; });
        }
        NEEDS(check(step, shown, QStringLiteral("the list button at %2 opened no popup (%1 pixels of its ground)").arg(count).arg(describe(button))));
        stepDone(step);
    }
    // The rows' middles: where the rows' eyes (light rings) stand in the eye column above the button
    QVector<int> rowY;
    {
        const QString step = QStringLiteral("two-rows");
        const QRect column(button.center().x() + 16, button.top() - 130, 12, 120);
        const auto eyeRows = [&] {
            QVector<int> rows;
            const QImage eyes = m_x.grab(0, column);
            int runStart = -1;
            for (int y = 0; y <= eyes.height(); ++y) {
                bool light = false;
                for (int x = 0; y < eyes.height() && x < eyes.width() && !light; ++x)
                    light = qGray(eyes.pixel(x, y)) > 150;
                if (light && runStart < 0)
                    runStart = y;
                if (!light && runStart >= 0) {
                    if (y - runStart >= 6)
                        rows << column.top() + (runStart + y) / 2;
                    runStart = -1;
                }
            }
            return rows;
        };
        // The rows are painted after the popup's ground, on a busy machine a while after; the
        // popup may have closed when the list button kept the focus: opened again
        int reopened = 0;
        XSession::waitFor(15000, [&] {
            if (popupPixels() < 3000 && reopened < 3) {
                ++reopened;
                m_x.click(0, button.center());
                XSession::waitFor(5000, [&] { return popupPixels() >= 3000; });
            }
            rowY = eyeRows();
            return rowY.size() == 2;
        });
        // (one row a call: a double click that called the pre-plan twice would show three)
        NEEDS(check(step, rowY.size() == 2, QStringLiteral("the popup shows %1 rows' eyes in %2, not two").arg(rowY.size()).arg(describe(column))));
        stepDone(step);
    }
    // The current row's mark shows its tick, the other's is empty
    const auto markPixels = [&](int row) {
        const QRect mark(button.center().x() - 6, rowY[row] - 8, 16, 16);
        return findColour(m_x.grab(0, mark), [](QRgb c) { return !isPopupGround(c) && qGray(c) > 90; }).count;
    };
    // The program called first is the first row; the pre-plan's, called last, the current one
    const int other = 0;
    int current = 0;
    {
        const QString step = QStringLiteral("marks");
        QStringList marks;
        int ticks = 0;
        for (int row = 0; row < rowY.size(); ++row) {
            const int pixels = markPixels(row);
            marks << QString::number(pixels);
            if (pixels >= 10) {
                ++ticks;
                current = row;
            }
        }
        NEEDS(check(step, ticks == 1 && current != other,
                    QStringLiteral("the rows' marks show %1 tick pixels, not one tick off the first row").arg(marks.join(QStringLiteral(", ")))));
        stepDone(step);
    }
    const auto eyeOf = [&](int row) { return QPoint(button.center().x() + 22, rowY[row]); };
    {
        // The program (blue), not current, off the output; the pre-plan's red stays
        const QString step = QStringLiteral("other-eye-hides");
        NEEDS(check(step, outputShare(true, isBlue) > 70, QStringLiteral("before the eye the output window shows %1").arg(outputSays())));
        m_x.click(0, eyeOf(other));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return outputBelow(true, isBlue, 5); }),
                    QStringLiteral("the other program's eye left the output window showing %1").arg(outputSays())));
        NEEDS(check(step, outputShare(false, isRed) > 70, QStringLiteral("the current program left the output: %1").arg(outputSays())));
        NEEDS(check(step, popupPixels() >= 3000, QStringLiteral("the eye closed the popup")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("current-eye-refused");
        m_x.click(0, eyeOf(current));
        const bool hidden = XSession::waitFor(3000, [&] { return outputBelow(false, isRed, 5); });
        NEEDS(check(step, !hidden, QStringLiteral("the current program's eye took it off the output: %1").arg(outputSays())));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("other-eye-shows");
        m_x.click(0, eyeOf(other));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return outputShare(true, isBlue) > 70; }),
                    QStringLiteral("the other program's eye again shows %1").arg(outputSays())));
        stepDone(step);
    }
}

// The workbook's page editor: the page height typed, the preview's page turned, Ok; the canvas
// shows the page and the saved project keeps the layout.
TEST_F(SidePanelsRoad, TheExcelPageEditorSplitsTheSheetIntoPagesOfTheTypedHeight)
{
    NEEDS(prepare(QStringLiteral("sidepanels-excel"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    // 20 red rows of 20 pixels: 400 high, about as wide
    const QString made = makeRedWorkbook(QStringLiteral("pages"));
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    const QString projectPath = folder + QStringLiteral("/excel-pages.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("excel-pages"), false));
    QRect tile;
    QRect sheet;
    {
        const QString step = QStringLiteral("sheet-shown");
        tile = addDocumentTile(step, folder + QStringLiteral("/pages.xlsx"));
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of pages.xlsx")));
        sheet = dragRedSheetOntoCanvas(step, tile);
        NEEDS(!sheet.isNull());
        // The whole sheet is one page: about square
        NEEDS(check(step, sheet.height() * 10 > sheet.width() * 8,
                    QStringLiteral("the one-page sheet shows %1x%2").arg(sheet.width()).arg(sheet.height())));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("editor-opened");
        dialog = openTileSettings(step, tile);
        NEEDS(dialog.id != 0);
        NEEDS(check(step, dialog.geometry.width() > 600, QStringLiteral("the page editor is %1").arg(describe(dialog.geometry))));
        stepDone(step);
    }
    // The preview: right of the 320-pixel settings column
    const QRect preview(dialog.geometry.left() + 380, dialog.geometry.top() + 60, dialog.geometry.width() - 420,
                        dialog.geometry.height() - 130);
    {
        const QString step = QStringLiteral("page-height");
        const QRect before = redIn(preview);
        NEEDS(check(step, before.width() > 40, QStringLiteral("the preview shows no red sheet")));
        clickIn(dialog, kHeightField);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("300"));
        m_x.key(QStringLiteral("Tab"));
        // The first page: 300 of the 400 rows' pixels, the same width
        QRect page;
        const bool split = XSession::waitFor(10000, [&] {
            page = redIn(preview);
            return page.width() > 40 && page.height() * 100 < before.height() * 85 && page.height() * 100 > before.height() * 60;
        });
        NEEDS(check(step, split, QStringLiteral("after height 300 the preview shows %1 (before %2)").arg(describe(page), describe(before))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("page-turned");
        const QRect first = redIn(preview);
        clickIn(dialog, kPageField);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("2"));
        m_x.key(QStringLiteral("Tab"));
        // The second page: the last 100 rows' pixels at its top
        QRect page;
        const bool turned = XSession::waitFor(10000, [&] {
            page = redIn(preview);
            return page.width() > 40 && page.height() * 100 < first.height() * 45;
        });
        NEEDS(check(step, turned, QStringLiteral("page 2 shows %1 (page 1 %2)").arg(describe(page), describe(first))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("canvas-page");
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the page editor stayed open after Enter")));
        // The placed sheet keeps its corner and takes the page's size: the first page, 300 of the
        // sheet's 400 rows, all of it red
        QRect page;
        const bool shown = XSession::waitFor(10000, [&] {
            page = redIn(canvasView());
            return page.width() > 40 && qAbs(page.top() - sheet.top()) <= 2 && qAbs(page.left() - sheet.left()) <= 2 &&
                   page.height() * 100 > sheet.height() * 60 && page.height() * 100 < sheet.height() * 85;
        });
        NEEDS(check(step, shown, QStringLiteral("after Ok the canvas shows %1 of red (the whole sheet %2)").arg(describe(page), describe(sheet))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("canvas-page-turned");
        // The tile's ">": the second page, its 100 red pixels over the page's white ground
        QRect page;
        bool turned = false;
        for (int attempt = 0; attempt < 2 && !turned; ++attempt) {
            m_x.click(0, QPoint(tile.left() + tile.width() * 4 / 5, tile.center().y()));
            turned = XSession::waitFor(10000, [&] {
                page = redIn(canvasView());
                return page.width() > 40 && page.height() * 100 < sheet.height() * 50;
            });
        }
        NEEDS(check(step, turned, QStringLiteral("after \">\" the canvas shows %1 of red (the whole sheet %2)").arg(describe(page), describe(sheet))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedPageLayout layout;
        XSession::waitFor(10000, [&] {
            const QMap<QString, QXmlStreamAttributes> files = savedLibraryFiles(projectPath);
            layout = pageLayoutOf(files.value(QStringLiteral("pages.xlsx")));
            return layout.read;
        });
        NEEDS(check(step, layout.read, QStringLiteral("the saved project holds no page layout of pages.xlsx")));
        check(step, layout.pageSize.height() == 300 && layout.turnPages,
              QStringLiteral("the saved page is %1x%2, turning %3").arg(layout.pageSize.width()).arg(layout.pageSize.height()).arg(layout.turnPages));
        stepDone(step);
    }
}

// The weather of the "小工具" group placed on the canvas, its "设置": another province, Apply:
// the service is asked for the new city and the canvas shows its answer while the dialog is open.
TEST_F(SidePanelsRoad, TheWeatherDialogsApplyShowsTheNewCityBeforeOk)
{
    NEEDS(prepare(QStringLiteral("sidepanels-weather"), {QStringLiteral("1920x1080x24")}));
    WeatherService service;
    {
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("WeatherServiceAddress"), service.address());
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("weather"), false));
    QRect tile;
    QRect first;
    QRect weather;
    {
        const QString step = QStringLiteral("weather-placed");
        // The group's tiles: 时钟, 模拟时钟, 倒计时, 正计时, 表格, 天气, 抽奖, ...
        QList<QRect> tiles;
        for (int attempt = 0; attempt < 3 && tiles.size() < 7; ++attempt) {
            m_x.click(0, libraryGroup(1));
            XSession::waitFor(5000, [&] { return (tiles = framedTiles(m_x.grab(0, libraryTiles()))).size() >= 7; });
        }
        NEEDS(check(step, tiles.size() >= 7, QStringLiteral("the \"小工具\" group shows %1 tiles").arg(tiles.size())));
        tile = tiles.at(5).translated(libraryTiles().topLeft());
        first = tiles.first().translated(libraryTiles().topLeft());
        const QImage empty = m_x.grab(0, canvasView());
        for (int attempt = 0; attempt < 2 && weather.isNull(); ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            // Its white text around the drop point
            const QRect around(canvasView().center() - QPoint(150, 120), QSize(300, 240));
            XSession::waitFor(15000, [&] {
                const ColourArea drawn = findColour(m_x.grab(0, around), [](QRgb c) { return qGray(c) > 200; });
                weather = drawn.count >= 200 ? around : QRect();
                return !weather.isNull();
            });
        }
        NEEDS(check(step, !weather.isNull(), QStringLiteral("the canvas shows no weather after the drop")));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("weather-dialog");
        // The library shows "素材" now, the placed weather in its first tile
        tile = first;
        dialog = openTileSettings(step, tile);
        NEEDS(dialog.id != 0);
        // The dialog opens over the canvas's middle: its title dragged aside, as a person
        // would, to watch the weather while choosing
        const QPoint title = dialog.geometry.topLeft() + QPoint(100, 14);
        m_x.drag(0, title, title + QPoint(540, 200));
        const bool moved = XSession::waitFor(5000, [&] {
            for (const TopWindow &window : m_x.topWindows()) {
                if (window.id == dialog.id && !window.geometry.intersects(weather.adjusted(-10, -10, 10, 10))) {
                    dialog = window;
                    return true;
                }
            }
            return false;
        });
        NEEDS(check(step, moved, QStringLiteral("the weather dialog %1 stayed over the weather %2").arg(describe(dialog.geometry), describe(weather))));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the moved dialog did not settle")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("applied");
        const QStringList asked = service.keys();
        NEEDS(check(step, asked.size() >= 1, QStringLiteral("the placed weather asked the service nothing")));
        // The weather as the first answer painted it
        const QImage before = steadyLook(m_x, 0, weather);
        // The province box: its list, one entry down (上海 after 北京), Enter
        chooseNextEntry(dialog, kProvinceBox);
        clickIn(dialog, kApplyButton);
        QStringList keys;
        const bool fetched = XSession::waitFor(10000, [&] { return (keys = service.keys()).size() > asked.size(); });
        NEEDS(check(step, fetched, QStringLiteral("Apply asked the service nothing (asked %1)").arg(keys.join(QLatin1Char(',')))));
        check(step, keys.last() != asked.first() && keys.last().startsWith(QLatin1String("101020")),
              QStringLiteral("Apply asked for the city key %1, not one of 上海").arg(keys.last()));
        const bool changed = XSession::waitFor(10000, [&] { return m_x.grab(0, weather) != before; });
        NEEDS(check(step, changed, QStringLiteral("the canvas's weather did not change after Apply")));
        NEEDS(check(step, isShown(dialog), QStringLiteral("Apply closed the dialog")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("ok");
        clickIn(dialog, kOkButton);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("Ok left the weather dialog open")));
        stepDone(step);
    }
    {
        // Ctrl+S: the saved library's weather holds the chosen city
        const QString step = QStringLiteral("saved");
        const QString projectPath = m_home + QStringLiteral("/Documents/weather.Vox");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QStringList seen;
        const bool kept = XSession::waitFor(10000, [&] {
            seen.clear();
            for (const QXmlStreamAttributes &file : savedLibraryFiles(projectPath)) {
                for (const QXmlStreamAttribute &attribute : file) {
                    if (attribute.value().contains(QStringLiteral("上海")))
                        return true;
                }
                seen << file.value(QLatin1String("name")).toString();
            }
            return false;
        });
        NEEDS(check(step, kept, QStringLiteral("the saved library's files (%1) hold no 上海").arg(seen.join(QLatin1Char(',')))));
        stepDone(step);
    }
}

// "添加截屏" of a region of the screen painted magenta (the X server's own ground, left of the main
// window): the form's "选中区域" with the region typed, Ok; the new tile dropped on the canvas
// shows the magenta picture of the region's shape.
TEST_F(SidePanelsRoad, AScreenCaptureOfAPaintedRegionShowsItsColourOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("sidepanels-capture"), {QStringLiteral("1920x1080x24")}));
    NEEDS(paintGroundMagenta());
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("capture"), false));
    // The region: magenta, left of and above the main window
    const QRect region(20, 20, 120, 60);
    {
        const QString step = QStringLiteral("painted");
        const ColourArea painted = findColour(m_x.grab(0, region), isMagenta);
        NEEDS(check(step, painted.count == region.width() * region.height(),
                    QStringLiteral("the region shows %1 magenta pixels").arg(painted.count)));
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("capture-form");
        dialog = openCaptureForm(step);
        NEEDS(dialog.id != 0);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("region-typed");
        const QImage tilesBefore = m_x.grab(0, libraryTiles());
        typeRegion(dialog, region);
        stepDone(step);
        NEEDS(captureShownOnCanvas(step, dialog, tilesBefore));
    }
}

// The prize draw of the "小工具" group placed on the canvas, its "设置": the photo folder typed into
// the folder dialog, "一等奖" given twice is refused, the quota 2; F7 draws on the canvas.
TEST_F(SidePanelsRoad, ThePrizeDrawIsSetUpInItsEditorAndF7Draws)
{
    NEEDS(prepare(QStringLiteral("sidepanels-lottery"), {QStringLiteral("1920x1080x24")}));
    // Three green photos, JPEG and PNG
    const QString photos = m_home + QStringLiteral("/Documents/photos");
    QDir().mkpath(photos);
    {
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(QColor(0, 200, 0));
        for (const QString &name : {QStringLiteral("ann.jpg"), QStringLiteral("bob.png"), QStringLiteral("cy.jpg")})
            ASSERT_TRUE(photo.save(photos + QLatin1Char('/') + name)) << qPrintable(name);
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("lottery"), false));
    QRect first;
    {
        const QString step = QStringLiteral("draw-placed");
        QList<QRect> tiles;
        for (int attempt = 0; attempt < 3 && tiles.size() < 7; ++attempt) {
            m_x.click(0, libraryGroup(1));
            XSession::waitFor(5000, [&] { return (tiles = framedTiles(m_x.grab(0, libraryTiles()))).size() >= 7; });
        }
        NEEDS(check(step, tiles.size() >= 7, QStringLiteral("the \"小工具\" group shows %1 tiles").arg(tiles.size())));
        const QRect tile = tiles.at(6).translated(libraryTiles().topLeft());
        first = tiles.first().translated(libraryTiles().topLeft());
        const QImage empty = m_x.grab(0, canvasView());
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            placed = XSession::waitFor(15000, [&] { return m_x.grab(0, canvasView()) != empty; });
        }
        NEEDS(check(step, placed, QStringLiteral("the canvas did not change after the prize draw's drop")));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("editor");
        XSession::pause(1000);
        dialog = openTileSettings(step, first);
        NEEDS(dialog.id != 0);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("photos-imported");
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dialog, kLoadPersons);
        TopWindow folder;
        XSession::waitFor(10000, [&] {
            folder = waitNewWindow(before, 100);
            return folder.id != 0 && folder.geometry.width() > 300;
        });
        NEEDS(check(step, folder.id != 0, QStringLiteral("\"设置参与人员目录\" opened no folder dialog")));
        NEEDS(enterPath(step, folder, photos));
        // The first participant's photo in the preview: green
        const QRect preview(dialog.geometry.topLeft() + QPoint(680, 150), QSize(250, 200));
        int green = 0;
        const bool shown = XSession::waitFor(10000, [&] {
            return (green = findColour(m_x.grab(0, preview), [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 60 && qBlue(c) < 60; }).count) > 5000;
        });
        NEEDS(check(step, shown, QStringLiteral("the photo preview shows %1 green pixels").arg(green)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("awards");
        clickIn(dialog, kAwardTab);
        // The awards' table: 特等奖, 一等奖, 二等奖
        const QPoint origin = dialog.geometry.topLeft();
        const QRect thirdName(origin + kAwardName[2] - QPoint(40, 9), QSize(110, 18));
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                        return findColour(m_x.grab(0, thirdName), [](QRgb c) { return qGray(c) > 150; }).count > 20;
                    }), QStringLiteral("the \"奖项设置\" tab shows no third award")));
        const QImage thirdBefore = m_x.grab(0, thirdName);
        // "一等奖" copied from the second row's name and given to the third: refused. Each name's
        // editor gets the keys once it shows, the next row once the editor has gone
        const QRect secondName(origin + kAwardName[1] - QPoint(40, 9), QSize(110, 18));
        const QImage secondBefore = m_x.grab(0, secondName);
        m_x.doubleClick(0, origin + kAwardName[1]);
        NEEDS(check(step, settledSince(m_x, 0, secondName, secondBefore), QStringLiteral("the second award's name opened no editor")));
        const QImage secondEditing = m_x.grab(0, secondName);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.key(QStringLiteral("Ctrl+C"));
        m_x.key(QStringLiteral("Escape"));
        NEEDS(check(step, settledSince(m_x, 0, secondName, secondEditing), QStringLiteral("the second award's editor stayed after Escape")));
        m_x.doubleClick(0, origin + kAwardName[2]);
        NEEDS(check(step, settledSince(m_x, 0, thirdName, thirdBefore), QStringLiteral("the third award's name opened no editor")));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.key(QStringLiteral("Ctrl+V"));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Return"));
        const TopWindow refused = waitNewWindow(before, 5000);
        NEEDS(check(step, refused.id != 0, QStringLiteral("a second \"一等奖\" was taken without a word")));
        stepDone(step);
        m_x.focus(refused);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(refused); }), QStringLiteral("the refusal stayed open")));
        NEEDS(check(step, isShown(dialog), QStringLiteral("the refusal closed the prize draw's editor")));
        // The third award keeps its name, seen with the first row selected again as at the start
        // (a click on its drawn count, which edits nothing)
        clickIn(dialog, kAwardDrawn[0]);
        // (a busy program repaints the table well after the refusal has gone)
        const bool kept = XSession::waitFor(15000, [&] { return m_x.grab(0, thirdName) == thirdBefore; });
        NEEDS(check(step, kept, QStringLiteral("the third award's name changed after the refusal")));
        NEEDS(check(step, isShown(dialog), QStringLiteral("the refusal closed the prize draw's editor")));
    }
    {
        const QString step = QStringLiteral("quota");
        const QPoint origin = dialog.geometry.topLeft();
        const QRect quota(origin + kAwardQuota[1] - QPoint(30, 9), QSize(100, 18));
        const QImage before = m_x.grab(0, quota);
        m_x.doubleClick(0, origin + kAwardQuota[1]);
        NEEDS(check(step, settledSince(m_x, 0, quota, before), QStringLiteral("the second award's quota opened no editor")));
        const QImage editing = m_x.grab(0, quota);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("2"));
        m_x.key(QStringLiteral("Return"));
        // (judged once the editor has gone)
        NEEDS(check(step, settledSince(m_x, 0, quota, editing, 10000) && m_x.grab(0, quota) != before,
                    QStringLiteral("the second award's quota did not change")));
        stepDone(step);
        clickIn(dialog, kLotteryOk);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("Ok left the prize draw's editor open")));
    }
    {
        const QString step = QStringLiteral("f7-draws");
        // The draw picked on the canvas, as the operator does to see it in its panel: a relayout
        // of the library (after a late change of the window's geometry on a busy machine) names
        // the library's current item, which clears the canvas's selection and the panel with it
        const QRect award = mainArea(0.80, 0.515, 0.92, 0.55);
        m_x.click(0, canvasView().center());
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                        return findColour(m_x.grab(0, award), [](QRgb c) { return qGray(c) > 150; }).count > 100;
                    }), QStringLiteral("the \"抽奖\" panel names no award of the picked draw %1").arg(describe(award))));
        const auto isPhoto = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 60 && qBlue(c) < 60; };
        NEEDS(check(step, findColour(m_x.grab(0, canvasView()), isPhoto).count < 100, QStringLiteral("the canvas shows the photos before the draw")));
        focusMain();
        m_x.key(QStringLiteral("F7"));
        int green = 0;
        const bool drawing = XSession::waitFor(10000, [&] { return (green = findColour(m_x.grab(0, canvasView()), isPhoto).count) >= 200; });
        NEEDS(check(step, drawing, QStringLiteral("after F7 the canvas shows %1 pixels of the photos").arg(green)));
        stepDone(step);
    }
    {
        // F7 again stops the draw: the winner's row comes into the "抽奖" panel's list
        const QString step = QStringLiteral("f7-stops");
        const QRect winners = mainArea(0.77, 0.62, 0.99, 0.67);
        const QImage before = m_x.grab(0, winners);
        focusMain();
        m_x.key(QStringLiteral("F7"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return m_x.grab(0, winners) != before; }),
                    QStringLiteral("the second F7 brought no winner into the \"抽奖\" panel's list %1").arg(describe(winners))));
        stepDone(step);
    }
}

// The real region picker: the capture form's "选中区域" with a region typed and "捕获"; the picker
// comes up over the screen (painted magenta around the main window) with that region, the region
// dragged elsewhere and confirmed by a double click comes back into the form, Ok: the canvas shows
// the magenta region in its 2:1 shape.
TEST_F(SidePanelsRoad, TheRegionPickerCapturesWhatItFramed)
{
    NEEDS(prepare(QStringLiteral("sidepanels-picker"), {QStringLiteral("1920x1080x24")}));
    NEEDS(paintGroundMagenta());
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("picker"), false));
    TopWindow dialog;
    {
        const QString step = QStringLiteral("capture-form");
        dialog = openCaptureForm(step);
        NEEDS(dialog.id != 0);
        // "选中区域", a region of 120 x 60 at (10, 400), left of the main window
        typeRegion(dialog, QRect(10, 400, 120, 60));
        stepDone(step);
    }
    TopWindow picker;
    {
        const QString step = QStringLiteral("picker");
        picker = openRegionPicker(step, dialog, 0);
        NEEDS(picker.id != 0);
        // The region dragged 20 right and 200 down by its left part (its size and place are
        // written over its middle): (30, 600) to (150, 660), still magenta
        const QPoint middle(25, 430);
        const QPoint target = middle + QPoint(20, 200);
        m_x.moveTo(0, middle + QPoint(5, 5));
        XSession::pause(300);
        m_x.moveTo(0, middle);
        XSession::pause(300);
        m_x.drag(0, middle, target);
        // The picker frames the region where it was dragged: its blue frame line along y 600
        const auto isFrame = [](QRgb c) { return qAbs(qRed(c) - 0x28) < 20 && qAbs(qGreen(c) - 0x81) < 20 && qAbs(qBlue(c) - 0xef) < 20; };
        const bool moved = XSession::waitFor(5000, [&] {
            return findColour(m_x.grab(0, QRect(40, 598, 100, 5)), isFrame).count >= 80;
        });
        NEEDS(check(step, moved, QStringLiteral("the drag did not move the picker's region to (30, 600)")));
        stepDone(step);
        dialog = confirmRegionPicker(step, picker, target);
        NEEDS(dialog.id != 0);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("added");
        const QImage tilesBefore = m_x.grab(0, libraryTiles());
        NEEDS(captureShownOnCanvas(step, dialog, tilesBefore));
    }
}

// Two screens of 1920 x 1080, the second one covered by the program's output window and a red
// window over it: the capture form's second screen, a region of the red window typed, "捕获"
// brings the real region picker up over that screen, its double click gives the region back to
// the form, and the canvas shows the second screen's red.
TEST_F(SidePanelsRoad, ARegionOfTheSecondScreenIsPickedThereAndShownOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("sidepanels-capture-second"), {QStringLiteral("1920x1080x24"), QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("capture-second"), false));
    // A window on the second screen, red on its left half, kept over the others while it runs
    QProcess red;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.displayName()) + QStringLiteral(".1"));
    red.setProcessEnvironment(environment);
    red.start(zvtest::binaryPath(QStringLiteral("zvsourcesproducer")),
              {QStringLiteral("window"), QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("800"), QStringLiteral("200")});
    const auto stopRed = qScopeGuard([&red] {
        red.closeWriteChannel();
        if (!red.waitForFinished(5000))
            red.kill();
    });
    const QRect region(240, 180, 120, 60);
    {
        const QString step = QStringLiteral("red-window");
        NEEDS(check(step, red.waitForStarted(5000) && red.waitForReadyRead(10000), QStringLiteral("the red window did not come up")));
        ColourArea second;
        XSession::waitFor(10000, [&] { return (second = findColour(m_x.grab(1, region), isRed)).count == region.width() * region.height(); });
        NEEDS(check(step, second.count == region.width() * region.height(),
                    QStringLiteral("the second screen's region shows %1 red pixels").arg(second.count)));
        const ColourArea first = findColour(m_x.grab(0, region), isRed);
        NEEDS(check(step, first.count == 0, QStringLiteral("the first screen shows %1 red pixels there").arg(first.count)));
        stepDone(step);
    }
    TopWindow dialog;
    {
        const QString step = QStringLiteral("capture-form");
        dialog = openCaptureForm(step);
        NEEDS(dialog.id != 0);
        // The list's second screen, then "选中区域" and the region (a screen chosen fills them anew)
        chooseNextEntry(dialog, kScreenList);
        typeRegion(dialog, region);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("picker");
        const TopWindow picker = openRegionPicker(step, dialog, 1);
        NEEDS(picker.id != 0);
        stepDone(step);
        // Confirmed by a double click on the picker, below the red window: the typed region
        dialog = confirmRegionPicker(step, picker, QPoint(900, 700));
        NEEDS(dialog.id != 0);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("added");
        const QImage tilesBefore = m_x.grab(0, libraryTiles());
        NEEDS(captureShownOnCanvas(step, dialog, tilesBefore, isRed));
    }
}

// The "属性" panel follows the selection: with a pre-plan picked it opens on the pre-plan's page;
// the clip clicked on the canvas turns it to the file's page, whose X moves the clip.
TEST_F(SidePanelsRoad, ThePropertyPanelShowsThePrePlansPageThenTheSelectedClips)
{
    NEEDS(prepare(QStringLiteral("sidepanels-properties"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("properties"), false));
    // Places in the main window: the first tile of the "预案" panel; on the file's page the X field
    const auto at = [this](int x, int y) { return mainWindow().geometry.topLeft() + QPoint(x, y); };
    const QPoint firstPrePlan(1409, 445), xField(1249, 720);
    QRect picture;
    NEEDS(placeBlueClip(QStringLiteral("clip-placed"), &picture));
    stepDone(QStringLiteral("clip-placed"));
    {
        const QString step = QStringLiteral("pre-plan-saved");
        NEEDS(saveStageAsPrePlan(step));
        const QRect tile(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(50, 30), QSize(100, 60));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return findColour(m_x.grab(0, tile), isBlue).count >= 20; }),
                    QStringLiteral("the \"预案\" panel shows no new pre-plan at %1%2").arg(describe(tile), coveredBy(tile))));
        stepDone(step);
    }
    const QRect panel = prePlanPanel();
    QImage prePlanPage;
    {
        const QString step = QStringLiteral("pre-plan-page");
        // The tile selected (its frame drawn), then the panel
        const QRect frame(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(60, 40), QSize(120, 80));
        const QImage unselected = m_x.grab(0, frame);
        m_x.click(0, at(firstPrePlan.x(), firstPrePlan.y()));
        XSession::waitFor(5000, [&] { return m_x.grab(0, frame) != unselected; });
        const QImage plans = m_x.grab(0, panel);
        NEEDS(chooseWindowMenuEntry(step, 5));
        // The panel, settled, shows something else than the pre-plans' tiles
        QImage last;
        const bool shown = XSession::waitFor(10000, [&] {
            const QImage now = m_x.grab(0, panel);
            const bool steady = now == last && now != plans;
            last = now;
            return steady;
        });
        NEEDS(check(step, shown, QStringLiteral("\"属性\" did not come up over %1").arg(describe(panel))));
        prePlanPage = last;
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("file-page");
        m_x.click(0, picture.center());
        // The file's page: a tenth of the panel or more changed
        int changed = 0;
        const bool turned = XSession::waitFor(10000, [&] {
            const QImage now = m_x.grab(0, panel);
            changed = 0;
            for (int y = 0; y < now.height(); y += 2)
                for (int x = 0; x < now.width(); x += 2)
                    changed += now.pixel(x, y) != prePlanPage.pixel(x, y);
            return changed * 40 > now.width() * now.height() / 10;
        });
        NEEDS(check(step, turned, QStringLiteral("the clip's click left the pre-plan's page (%1 sampled pixels changed)").arg(changed)));
        // Its X (the canvas's, 1951 for the dropped clip): 300 less moves the clip left
        m_x.click(0, at(xField.x(), xField.y()));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("1651"));
        m_x.key(QStringLiteral("Return"));
        QRect moved;
        const bool left = XSession::waitFor(10000, [&] {
            moved = pictureOf(isBlue);
            return !moved.isNull() && moved.center().x() < picture.center().x() - 25;
        });
        NEEDS(check(step, left, QStringLiteral("after X 1651 on the file's page the clip is at %1 (was %2)").arg(describe(moved), describe(picture))));
        stepDone(step);
    }
}

} // namespace acceptance
