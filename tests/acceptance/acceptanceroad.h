#pragma once

// The operator's road through the real program, step by step: the X server and the program of
// one road, where the play page's panels lie on screen, the record of each step (a screenshot
// with ZV_SCREENSHOT_DIR set) and the record of a failed step (its screenshot and what it saw).

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QXmlStreamAttributes>
#include <functional>
#include <memory>

#include "programrun.h"
#include "xsession.h"

// The road goes on only when a step it needs held (the step has reported its failure)
#define NEEDS(ok)                                                                                                      \
    do {                                                                                                               \
        if (!(ok))                                                                                                     \
            return;                                                                                                    \
    } while (false)

namespace acceptance {

// What the saved project file holds of the road, read as XML.
struct SavedProject
{
    bool read = false;
    QString error;
    // name -> resourceid of the library's media files
    QMap<QString, QString> libraryFiles;
    // resourceids of the files in the real stage's program ("实时节目")
    QStringList liveFiles;
    // their "keepAspect" values, in the same order
    QStringList liveKeepAspect;
    // their "position" values (the four corners on the canvas, "x0,y0,...,x3,y3"), in the same order
    QStringList livePositions;
    // names of the pre-plans of the main-ZV group with a bound key
    QStringList mainKvPrePlans;
    // the pre-plans of the pre-plan library (GUID -> the resourceids of the files of its programs)
    QMap<QString, QStringList> prePlanFiles;
};
SavedProject readProject(const QString &path);
// The attributes of the saved library's files of "素材", by name; empty when the file cannot be read
QMap<QString, QXmlStreamAttributes> savedLibraryFiles(const QString &path);

// The tiles of a column of framed library tiles, top to bottom: what lies between a tile's top and
// bottom frame lines (the picture and its name), whatever the picture shows.
QList<QRect> framedTiles(const QImage &tiles);

// The text fields of a dialog's picture (boxes of one edge colour, 100 px or more across and
// narrower than maxPercent of the picture), top first.
QList<QRect> textFields(const QImage &shot, int maxPercent = 60);

// A menu's text (and a disabled entry's grey), light on its dark ground.
bool isMenuText(QRgb c);
// The rows of a menu that hold text, as (top, bottom) pairs, one per entry.
QList<QPair<int, int>> menuTextRows(const QImage &menu);
// The columns of a band (a menu bar) that hold text, as (left, right) pairs: a gap wider than `gap`
// pixels starts a new piece.
QList<QPair<int, int>> textPieces(const QImage &band, int gap);

// The tablet users' list as the settings keep it: one user "pad" (password "secret") whose password
// an older version stored in clear.
QByteArray oneClearTabletUser();

} // namespace acceptance

namespace remotetest {
// The port the tablet roads' program listens on for remote control (remoteclient.h).
quint16 serverPort();
} // namespace remotetest

namespace acceptance {

// What a part of the output window showed in one look. A look that found no window or whose grab
// failed says why in `missing` ("no output window to grab on screen 1"): a failure of the road's own,
// never a count of pixels.
struct OutputLook
{
    QImage picture;
    QString missing;
    bool grabbed() const { return missing.isEmpty(); }
    // Pixels of the colour, and their share of the part (per cent); 0 when nothing was grabbed.
    int count(const std::function<bool(QRgb)> &colour) const;
    int share(const std::function<bool(QRgb)> &colour) const;
    // "<count> <what>" ("1234 blue pixels"), or why nothing was grabbed.
    QString told(const std::function<bool(QRgb)> &colour, const QString &what) const;
};

class AcceptanceRoad : public ::testing::Test
{
protected:
    // How long a new library tile may take to show its picture: a thumbnail job (the ffmpeg
    // program, a document or page player) on two busy cores takes half a minute and more
    static constexpr int kTilePictureMs = 60000;

    void TearDown() override;

    // Starts the road's X server and makes its clips; false (with a failure) when it could not.
    bool prepare(const QString &road, const QStringList &screens);
    // Starts the program, with the project path when given, and waits for its main window.
    bool startProgram(const QString &step, const QStringList &arguments);

    // "WxH at (x,y)", or "nothing" for a null rectangle: how a failure names a place.
    static QString describe(const QRect &r);

    // One step of the road is done: its screenshot is kept when ZV_SCREENSHOT_DIR is set, and the
    // road's time so far is printed (where a road's time goes).
    void stepDone(const QString &step);
    // Prints the road's time so far with what was reached ("main window", "program ended").
    void timeMark(const QString &what) const;
    // A check of a step: on failure the screenshot it saw is kept and the failure says which
    // step and what was seen. Returns ok.
    bool check(const QString &step, bool ok, const QString &seen);

    // The main window and the places of the play page's panels in it (screen 0).
    TopWindow mainWindow() const;
    QRect mainArea(double left, double top, double right, double bottom) const;
    QRect libraryTiles() const;
    // The tile of an item in the library by its colour; null when none shows it.
    QRect tileOf(const std::function<bool(QRgb)> &colour) const;
    // The picture of a tile added since the grab of the tile area was taken: the first tile's
    // picture, above its name line, where the area's pixels changed; null when none did in time.
    QRect newTileSince(const QImage &before, const QRect &tiles, int timeoutMs) const;
    // The picture of an item on the canvas, by its colour (on screen 0); null when none shows.
    QRect pictureOf(const std::function<bool(QRgb)> &colour) const;
    // The middle of a row of the library's group list: 0 "素材", 1 "小工具", 2 "播放列表",
    // 3 "临时库", 4 "特效", 5 "节目"
    QPoint libraryGroup(int row) const;
    QRect canvasView() const;
    // Pixels of a colour on the canvas view (screen 0)
    int countOnCanvas(const std::function<bool(QRgb)> &colour) const;
    // The window where it is now (a dialog may still settle a few pixels after it first shows)
    TopWindow now(const TopWindow &window) const;
    QRect outputPanel() const;
    // A look at the output window ("输出窗口") on the screen, at the part of it given by fractions of
    // its size (the whole window by default). A window the program is mapping anew is looked for
    // again for a while before the look says it found none.
    OutputLook lookAtOutput(int screen = 1, const QRectF &part = QRectF(0, 0, 1, 1)) const;
    QRect prePlanPanel() const;
    // Where the canvas shows a screen (its dark grey), once the canvas has settled; null when it
    // shows none.
    QRect settledCanvasScreen() const;
    // Gives the main window the keys, as a click on it would.
    void focusMain();
    // ", covered by ..." naming the windows over the main window that lie over the area; empty when none.
    QString coveredBy(const QRect &area) const;
    // Whether the window is still mapped.
    bool isShown(const TopWindow &window) const;
    // The window that opened on top since the list was taken; id 0 when none did in time.
    TopWindow waitNewWindow(const QList<TopWindow> &before, int timeoutMs) const;
    // Waits until the window's pixels hold still (two looks in a row the same, the window not
    // blank): a window that is ready for the next input. False when they did not in time.
    bool waitPainted(const TopWindow &window, int timeoutMs) const;
    // The same for a window that opened after the screen (0) showed `beneath`: a window the program
    // has mapped but not painted yet shows what lay beneath it (there is no compositor), so it is
    // ready only once most of it shows something else.
    bool waitPaintedOver(const TopWindow &window, const QImage &beneath, int timeoutMs) const;
    // Waits until the area (on screen 0) shows something else than the earlier picture and two
    // looks in a row agree (a panel that came up or turned its page); false when it did not in time.
    bool waitTurned(const QRect &area, const QImage &before, int timeoutMs) const;

    // Opens the entry of the title bar's "设置" menu at that row (0 "系统设置" … 11 "直播推流-rtmp");
    // the window it opened, id 0 (with a failure naming the entry) when none did.
    TopWindow openSettingsEntry(const QString &step, int row, const QString &name);
    // The entry at that text row of the library tile's right-click menu (2 "设置" on a clock or a
    // cabinet, 7 "优化" on a picture); the dialog it opened (wider than minWidth) once it held still,
    // id 0 (with a failure) when none did. A tile's tool tip may come up first: the menu is asked
    // for again.
    TopWindow openTileMenuEntry(const QString &step, const QRect &tile, int row, int minWidth);
    // The text rows of a menu that opened (menuTextRows), once three grabs in a row agree and at
    // least `needed` rows show: a busy program paints a new menu over a few frames. What showed
    // last when that did not come in time (empty when nothing did).
    QList<QPair<int, int>> steadyMenuRows(const TopWindow &menu, int needed = 1) const;
    // The title bar's "窗口" menu and its entry at that text row (0 "输出窗口置顶", 2 "媒体库",
    // 5 "属性", 8 "节目库", 9 "时间轴", 10 "时间码"), found among the menu's text rows once they are
    // steady (a busy program opens the menu late: clicked again, as a person would); false (with a
    // failure) when no menu with that row opened.
    bool chooseWindowMenuEntry(const QString &step, int row);
    // The menu that a click on `title` (a title bar's menu title named `name`) opens and its entry at
    // that text row, as chooseWindowMenuEntry does it.
    bool chooseMenuEntry(const QString &step, const QPoint &title, const QString &name, int row);
    // Ctrl+Shift+Alt+T with the pointer in the main window's lower-left corner: the developer dock,
    // once it holds still (the step done then); id 0 (with a failure) when none opened or it never did.
    TopWindow openDeveloperDock(const QString &step);
    // The settings file of a road with remote control: on, on that port, this host the master, the
    // one user of oneClearTabletUser, and the extra values given. False when it was not written.
    bool writeTabletSettings(quint16 port, const QVariantMap &extra = {});
    // Writes settings into the home's settings file before a start; false when it was not written.
    bool writeSettings(const QVariantMap &values);
    // A tablet client (remotetest::RemoteClient) opens, waiting for the server to listen, and logs in
    // as "pad" with the device id; false (with a failure) when nothing listened or the login failed.
    template <typename Client>
    bool logInTablet(const QString &step, Client &tablet, const QString &device);
    // A click at a place of the window, from its top-left corner, and a person's short pause.
    void clickIn(const TopWindow &window, const QPoint &at);
    // "退出" (Ctrl+W) with nothing to ask: true once the program has ended.
    bool quitProgram(const QString &step);
    // The text xclip reads from the X server's clipboard; empty when it read none.
    QString clipboardText() const;
    // A setting as the program stored it in its INI file.
    QVariant storedSetting(const QString &key) const;

    // The clip made for the road in the given colour ("blue", "red"), 320 x 180, 10 s, a white box
    // moving across it.
    QString clipPath(const QString &colour) const;

    // A new project from "空白工程" in the Documents folder: its thumbnail on the start page, then
    // the name and folder typed into the dialog; true once the play page shows its canvas (with
    // twoScreens, the screen the project made for the second display on it).
    bool newProject(const QString &step, const QString &name, bool twoScreens);

    // Opens the library's right-click menu on its tile area and picks an entry by that many steps
    // down (1 "添加本地媒体", 2 "添加字幕", 3 "添加Office", ... 9 "添加网站"); the windows shown
    // with the menu open, empty (with a failure) when no menu opened.
    bool chooseLibraryMenuEntry(const QString &step, int entry, QList<TopWindow> *withMenu = nullptr);
    // The library menu's "添加字幕" and the dialog it opens, once it is wider than minWidth; id 0
    // (with a failure) when none opened.
    TopWindow openSubtitleDialog(const QString &step, int minWidth);
    // Ctrl+D in the main window and Return in its "另存为播放预案": the stage saved as a pre-plan
    // under the dialog's own name; false (with a failure) when the dialog did not come and go.
    bool saveStageAsPrePlan(const QString &step);
    // Adds a clip through the library's right-click menu "添加本地媒体" and its file dialog.
    bool addClipThroughLibrary(const QString &step, const QString &path);
    // Adds a file through an entry of that menu (1 "添加本地媒体", 3 "添加Office") and its file dialog:
    // its name typed where the dialog opens in its folder, else its path (a relative one from the
    // home); the whole path when that did not close the dialog.
    bool addThroughLibrary(const QString &step, const QString &path, int entry);
    // The path typed into an open file (or folder) dialog and Enter, until the dialog closes:
    // first is typed on the first try where given (a name in the dialog's folder), the whole path
    // on the next ones; false (with a failure) when it stayed open.
    bool enterPath(const QString &step, const TopWindow &dialog, const QString &path, const QString &first = QString());
    // The folder the program's file dialogs open in, as its settings name it (canonical).
    QString fileDialogFolder() const;
    // Closes with Enter the boxes a file dialog brought up (a warning about a name it did not
    // find: a window of the dialog's title); false when one stayed open.
    bool dismissBoxesOf(const TopWindow &dialog);
    // Adds a document through "添加Office" and waits for its new tile: where the library's tiles
    // changed, the picture part of the first tile (above its name line); null when none came.
    QRect addDocumentTile(const QString &step, const QString &path);
    // The blue clip added through the library and dragged onto the canvas's middle; where its
    // picture settles.
    bool placeBlueClip(const QString &step, QRect *picture);
    // The "特效" group's entries as the tile area shows them, at least five (clicked again while
    // the page is still filling in, never so soon that two clicks make a double click).
    bool effectEntries(const QString &step, QList<QRect> *entries);
    // Save with Ctrl+S: the file holds the named item in the library and on the real stage's
    // program; its resourceid in *id. False when no project file could be read.
    bool saveWithItem(const QString &step, const QString &projectPath, const QString &name, QString *id);
    // The document player's log files, joined in name order.
    QString officePlayerLog() const;
    // A workbook of 20 red rows of 15 points in three columns of 96 (about 385 x 401 pixels as the
    // program shows it), made by LibreOffice as "<name>.xlsx" in the Documents folder; an empty
    // text, or what went wrong.
    QString makeRedWorkbook(const QString &name) const;
    // Once the document player has converted the workbook of the library's tile (its log says so),
    // the tile dragged onto the canvas's middle (again while it still loads) until the canvas shows
    // red more than 40 pixels wide: where the red shows; null (with a failure) when it does not.
    QRect dragRedSheetOntoCanvas(const QString &step, const QRect &tile);
    // Where the area (of screen 0) shows red; null when it shows little of it.
    QRect redIn(const QRect &area) const;

    QString m_road;
    QString m_home;
    QString m_log;
    QString m_failures;
    XSession m_x;
    std::unique_ptr<ProgramRun> m_program;
    int m_step = 1;
    // Since the road's preparation
    QElapsedTimer m_clock;
};

template <typename Client>
bool AcceptanceRoad::logInTablet(const QString &step, Client &tablet, const QString &device)
{
    if (!check(step, XSession::waitFor(30000, [&] { return tablet.open(); }),
               QStringLiteral("nothing listens on 127.0.0.1:%1 (log %2)").arg(remotetest::serverPort()).arg(m_log)))
        return false;
    const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), device);
    return check(step, welcome.value(QStringLiteral("code")).toInt() == 1,
                 QStringLiteral("the login was answered ") + tablet.texts().join(QLatin1Char(' ')));
}

} // namespace acceptance
