// The projector road in the real program, by real input: on two X screens the new project's
// screen shows a clip in the output window of the second screen; "屏幕管理" opens the screen's
// "投影融合" page through its correction button, a left blend band and a corner drag in each of the
// four warp kinds change what the output window shows (each kind made from the one before keeps
// its corners), undo and redo by keys, the arrow keys move a corner, the page's edits are in the
// project saved while it is still open, an Alt+double-click on the output window opens the page again, and the reopened
// project's output shows the same band and warped corners.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

namespace {

// Places from the top-left corner of their windows (no window manager: no frames)
// "屏幕管理": the first screen of its list, the correction box and its button
const QPoint kScreenRow(83, 347);
const QPoint kCorrectBox(315, 602);
const QPoint kCorrectButton(436, 602);
const QPoint kManagerOk(681, 701);
// "投影融合": the page switch, the boxes of the warp kind and the blend band, the close button,
// and the warp view
const QPoint kWarpPage(65, 61);
const QPoint kBlendPage(156, 61);
const QPoint kWarpKindBox(145, 117);
const QPoint kBandBox(80, 117);
const QPoint kPageClose(660, 15);
const QPoint kSpeedBox(637, 580);
const QRect kWarpView(20, 150, 640, 405);
// The page's tabs and the boxes of its page, above the warp view
const QRect kPageTop(0, 0, 680, 150);

bool isGridGreen(QRgb c)
{
    return qAbs(qRed(c) - 51) < 40 && qGreen(c) > 200 && qAbs(qBlue(c) - 99) < 50;
}

// The blue of a dialog's coloured button ("校正(Alt+双击)" beside the correction box)
bool isButtonBlue(QRgb c)
{
    return qAbs(qRed(c) - 37) <= 16 && qAbs(qGreen(c) - 127) <= 16 && qAbs(qBlue(c) - 237) <= 16;
}

// The control-point markers: light cyan to white squares (the grid's green has less blue)
bool isMarker(QRgb c)
{
    return qRed(c) > 120 && qGreen(c) > 220 && qBlue(c) > 190;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A stored warp or blend text: Base64 of a big-endian stream, 1001, (a warp's kind,) the CRC-32
// of the blob, its length, (a blend's width and height,) the blob.
struct StoredStream
{
    bool sound = false;
    int kind = -1;
    int width = 0;
    int height = 0;
    QString error;
};

StoredStream readStream(const QString &text, bool warp)
{
    StoredStream stored;
    QDataStream in(QByteArray::fromBase64(text.toLatin1()));
    in.setVersion(QDataStream::Qt_5_12);
    in.setByteOrder(QDataStream::BigEndian);
    qint32 version = 0;
    in >> version;
    if (version != 1001) {
        stored.error = QStringLiteral("version %1").arg(version);
        return stored;
    }
    qint32 kind = -1;
    if (warp)
        in >> kind;
    quint32 crc = 0;
    qint32 length = 0;
    in >> crc >> length;
    if (!warp)
        in >> stored.width >> stored.height;
    if (length <= 0 || length > 16 * 1024 * 1024) {
        stored.error = QStringLiteral("length %1").arg(length);
        return stored;
    }
    QByteArray blob(length, Qt::Uninitialized);
    if (in.readRawData(blob.data(), length) != length || crc32(blob) != crc) {
        stored.error = QStringLiteral("the blob of %1 bytes does not match its CRC").arg(length);
        return stored;
    }
    stored.kind = kind;
    stored.sound = true;
    return stored;
}

} // namespace

class BlendRoad : public AcceptanceRoad
{
protected:
    TopWindow output() const { return m_x.findWindow(QStringLiteral("输出窗口"), 1); }
    // The share (per cent) of an area of the output window (fractions of its size) in a colour;
    // -1 when the window could not be grabbed (outputSays tells why)
    int outputShare(double left, double top, double right, double bottom, const std::function<bool(QRgb)> &colour) const
    {
        const OutputLook look = lookAtOutput(1, QRectF(QPointF(left, top), QPointF(right, bottom)));
        return look.grabbed() ? look.share(colour) : -1;
    }
    // Whether the area could be grabbed and shows at most `most` per cent of the colour
    bool outputAtMost(double left, double top, double right, double bottom, const std::function<bool(QRgb)> &colour, int most) const
    {
        const int share = outputShare(left, top, right, bottom, colour);
        return share >= 0 && share <= most;
    }
    QString outputSays(double left, double top, double right, double bottom) const
    {
        const OutputLook look = lookAtOutput(1, QRectF(QPointF(left, top), QPointF(right, bottom)));
        return look.grabbed() ? QStringLiteral("%1% blue, %2% dark").arg(look.share(isBlue)).arg(look.share(isDark)) : look.missing;
    }
    // A click at a place of the window; the caller waits for what it does.
    void clickIn(const TopWindow &window, const QPoint &at) { m_x.click(window.screen, window.geometry.topLeft() + at); }
    // A click that changes what the window shows in an area (a row chosen, a page turned; by
    // default the whole window); false when the area did not show a change and hold still in time.
    bool clickTurns(const TopWindow &window, const QPoint &at, const QRect &area = QRect())
    {
        const QRect seen = area.isNull() ? window.geometry : area.translated(window.geometry.topLeft());
        const QImage before = m_x.grab(window.screen, seen);
        for (int attempt = 0; attempt < 2; ++attempt) {
            clickIn(window, at);
            if (settledSince(m_x, window.screen, seen, before, attempt == 0 ? 10000 : 20000))
                return true;
            // A place that shows a change still being painted: the busy program took the click
            if (m_x.grab(window.screen, seen) != before)
                return settledSince(m_x, window.screen, seen, before, 20000);
            // Else the place still shows what it did before: a click the busy program did not
            // take, given again (a row or a tab: a second click chooses the same)
        }
        return false;
    }
    // Chooses the entry `down` rows below the current one of a combo box: its list opened by a
    // click and painted, the keys, then Enter; true once the list has gone and the box holds still
    // (it may have shown that entry already; the window around it may change on its own: a page's
    // live view).
    bool choose(const TopWindow &window, const QPoint &box, int down)
    {
        const QRect boxArea(window.geometry.topLeft() + box - QPoint(90, 11), QSize(160, 22));
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(window, box);
        const TopWindow list = waitNewWindow(before, 10000);
        if (list.id == 0 || !waitPainted(list, 10000))
            return false;
        for (int i = 0; i < down; ++i)
            m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        return XSession::waitFor(10000, [&] { return !isShown(list); })
               && settledSince(m_x, window.screen, boxArea, QImage());
    }
    // The middle of the control point's marker near a place in the page's warp view; the place
    // itself when no marker shows there
    QPoint markerNear(const TopWindow &page, const QPoint &near, bool *found = nullptr) const
    {
        const QRect around(near - QPoint(15, 15), QSize(31, 31));
        const ColourArea marker = findColour(m_x.grab(page.screen, around), isMarker);
        if (found)
            *found = marker.count >= 12;
        return marker.count >= 12 ? marker.bounds.translated(around.topLeft()).center() : near;
    }
    // Where the warp view shows its grid's lines: the places of their green. The picture under the
    // grid moves (the clip plays); the lines move only with a control point.
    QVector<bool> gridLines(const TopWindow &page) const
    {
        const QImage view = m_x.grab(page.screen, kWarpView.translated(page.geometry.topLeft()));
        QVector<bool> lines(view.width() * view.height(), false);
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                lines[y * view.width() + x] = isGridGreen(view.pixel(x, y));
        return lines;
    }
    // One arrow key to the warp view, then the wait until the grid's lines have moved (more than a
    // few pixels of their edges changing with the picture under them): the next key goes only to a
    // view that took this one. (The marker itself is no sure guide: its handles lie close by, and
    // near the view's edge it is cut.) False when the lines did not move in time.
    bool keyChangesView(const TopWindow &page, const QString &key)
    {
        const QVector<bool> before = gridLines(page);
        m_x.key(key);
        return XSession::waitFor(10000, [&] {
            const QVector<bool> now = gridLines(page);
            int moved = 0;
            for (int i = 0; i < now.size() && i < before.size(); ++i)
                moved += now.at(i) != before.at(i) ? 1 : 0;
            return now.size() == before.size() && moved > 50;
        });
    }
    // The warp's grid in the page's warp view, on screen (its bounds); null when none shows
    QRect warpGrid(const TopWindow &page) const
    {
        const QRect view = kWarpView.translated(page.geometry.topLeft());
        const ColourArea grid = findColour(m_x.grab(page.screen, view), isGridGreen);
        return grid.count > 200 ? grid.bounds.translated(view.topLeft()) : QRect();
    }
};

TEST_F(BlendRoad, ThePageReachedFromTheScreenEditorWarpsAndBlendsTheOutputAndTheProjectKeepsIt)
{
    NEEDS(prepare(QStringLiteral("blend"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/blend-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("blend-show"), true));

    // The blue clip on the project's screen: the output window of the second screen shows it whole
    {
        const QString step = QStringLiteral("clip-on-output");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] {
            const QRect tiles = libraryTiles();
            const ColourArea found = findColour(m_x.grab(0, tiles), isBlue);
            tile = found.count >= 16 ? found.bounds.translated(tiles.topLeft()) : QRect();
            return !tile.isNull();
        });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        const QRect screen = settledCanvasScreen();
        NEEDS(check(step, !screen.isNull(), QStringLiteral("the canvas shows no screen to drop the clip on")));
        m_x.drag(0, tile.center(), screen.center());
        NEEDS(check(step, XSession::waitFor(20000, [&] { return outputShare(0.05, 0.05, 0.95, 0.95, isBlue) > 70; }),
                    QStringLiteral("the output window shows %1").arg(outputSays(0.05, 0.05, 0.95, 0.95))));
        stepDone(step);
    }

    // "屏幕管理" from the canvas bar, the screen chosen, its correction "投影融合" and the button
    TopWindow page;
    TopWindow manager;
    {
        const QString step = QStringLiteral("page-opened");
        QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, mainArea(0.26, 0.142, 0.26, 0.142).topLeft());
        manager = waitNewWindow(before, 10000);
        NEEDS(check(step, manager.id != 0, QStringLiteral("the canvas bar's first button opened no \"屏幕管理\"")));
        NEEDS(check(step, waitPainted(manager, 10000), QStringLiteral("\"屏幕管理\" did not settle")));
        // The screen's row chosen: its details show the correction box with its blue button (a
        // dialog that opened with the screen chosen already shows them, and the click changes
        // nothing)
        const auto correctionShown = [&] {
            const QRect button(manager.geometry.topLeft() + kCorrectButton - QPoint(30, 5), QSize(60, 10));
            return findColour(m_x.grab(manager.screen, button), isButtonBlue).count >= 200;
        };
        const bool turned = clickTurns(manager, kScreenRow);
        NEEDS(check(step, XSession::waitFor(10000, correctionShown),
                    QStringLiteral("\"屏幕管理\" shows no correction box after a click on the screen's row (%1)")
                        .arg(turned ? QStringLiteral("the dialog changed") : QStringLiteral("the dialog showed no change"))));
        NEEDS(check(step, choose(manager, kCorrectBox, 2), QStringLiteral("the correction box showed no new choice")));
        before = m_x.topWindows();
        clickIn(manager, kCorrectButton);
        XSession::waitFor(10000, [&] { return (page = m_x.findWindow(QStringLiteral("投影融合"))).id != 0; });
        NEEDS(check(step, page.id != 0, QStringLiteral("the correction button opened no \"投影融合\" page")));
        // The warp view shows the grid over the screen's picture
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !warpGrid(page).isNull(); }),
                    QStringLiteral("the page's warp view shows no grid")));
        stepDone(step);
    }

    // A left band: the output window's left edge goes dark, its middle and right stay blue
    {
        const QString step = QStringLiteral("left-band");
        NEEDS(check(step, clickTurns(page, kBlendPage, kPageTop), QStringLiteral("the page's blend tab did not turn the page")));
        NEEDS(check(step, choose(page, kBandBox, 1), QStringLiteral("the band box showed no new choice")));
        const bool dark = XSession::waitFor(10000, [&] { return outputShare(0.0, 0.3, 0.02, 0.7, isDark) > 80; });
        check(step, dark, QStringLiteral("the left edge of the output window shows %1 after the left band").arg(outputSays(0.0, 0.3, 0.02, 0.7)));
        check(step, outputShare(0.35, 0.0, 1.0, 1.0, isBlue) > 70,
              QStringLiteral("the output window right of its band shows %1").arg(outputSays(0.35, 0.0, 1.0, 1.0)));
        NEEDS(check(step, clickTurns(page, kWarpPage, kPageTop), QStringLiteral("the page's warp tab did not turn the page")));
        stepDone(step);
    }

    // Each warp kind drags one corner of the grid inwards: that corner of the output goes dark
    const struct
    {
        const char *name;
        double x, y; // the corner, as a fraction of the grid
        // Where the output is judged (fractions of its size, 8 % each way): along the corner's
        // edge, clear of the left band (the left 30 %) and of the earlier corners' dark parts
        double left, top;
    } kinds[] = {{"linear", 0, 0, 0.35, 0.0}, {"projection", 0, 1, 0.35, 0.92}, {"free-grid", 1, 0, 0.9, 0.0},
                 {"barrel", 1, 1, 0.9, 0.92}};
    int lastDarkBefore = 0;
    QPoint lastCorner;
    QSize lastGrid;
    for (int kind = 0; kind < 4; ++kind) {
        const QString step = QStringLiteral("warp-") + QLatin1String(kinds[kind].name);
        if (kind > 0)
            NEEDS(check(step, choose(page, kWarpKindBox, 1), QStringLiteral("the warp kind box showed no new choice")));
        QRect grid;
        XSession::waitFor(5000, [&] { return !(grid = warpGrid(page)).isNull(); });
        NEEDS(check(step, !grid.isNull(), QStringLiteral("the warp view shows no grid")));
        const double cx = kinds[kind].x, cy = kinds[kind].y;
        const double left = kinds[kind].left, top = kinds[kind].top;
        // The new kind is made from the earlier kind's state: the corner dragged there stays
        if (kind > 0) {
            const double l = kinds[kind - 1].left, t = kinds[kind - 1].top;
            check(step, XSession::waitFor(5000, [&] { return outputShare(l, t, l + 0.08, t + 0.08, isDark) > 80; }),
                  QStringLiteral("the %1 warp made from the %2 one lost its corner: %3")
                      .arg(QLatin1String(kinds[kind].name), QLatin1String(kinds[kind - 1].name), outputSays(l, t, l + 0.08, t + 0.08)));
        }
        // Earlier kinds' corners may darken a part of it already: the drag must darken most of the rest
        const int darkBefore = outputShare(left, top, left + 0.08, top + 0.08, isDark);
        check(step, darkBefore >= 0 && darkBefore < 60, QStringLiteral("before the drag the corner shows %1").arg(outputSays(left, top, left + 0.08, top + 0.08)));
        lastDarkBefore = darkBefore;
        // The last kind's point is then moved by keys too, at the fast step (20)
        if (kind == 3)
            NEEDS(check(step, choose(page, kSpeedBox, 2), QStringLiteral("the step box showed no new choice")));
        const QPoint corner = markerNear(page, QPoint(grid.left() + int(cx * (grid.width() - 1)), grid.top() + int(cy * (grid.height() - 1))));
        const QPoint inwards(corner.x() + (cx ? -1 : 1) * grid.width() / 4, corner.y() + (cy ? -1 : 1) * grid.height() / 4);
        m_x.drag(page.screen, corner, inwards);
        lastCorner = inwards;
        lastGrid = grid.size();
        const bool dark = XSession::waitFor(10000, [&] { return outputShare(left, top, left + 0.08, top + 0.08, isDark) > qMax(80, darkBefore + 30); });
        check(step, dark, QStringLiteral("after dragging the grid's corner (%1,%2) to (%3,%4) the output's corner shows %5")
                              .arg(corner.x()).arg(corner.y()).arg(inwards.x()).arg(inwards.y())
                              .arg(outputSays(left, top, left + 0.08, top + 0.08)));
        stepDone(step);
    }

    // Undo (Ctrl+Z) takes the last drag back, redo (Ctrl+Y) makes it again
    {
        const QString step = QStringLiteral("undo-redo");
        m_x.focus(page);
        m_x.key(QStringLiteral("Ctrl+Z"));
        check(step, XSession::waitFor(10000, [&] { return outputAtMost(0.9, 0.92, 0.98, 1.0, isDark, lastDarkBefore + 10); }),
              QStringLiteral("after Ctrl+Z the dragged corner shows %1").arg(outputSays(0.9, 0.92, 0.98, 1.0)));
        m_x.key(QStringLiteral("Ctrl+Y"));
        check(step, XSession::waitFor(10000, [&] { return outputShare(0.9, 0.92, 0.98, 1.0, isDark) > 80; }),
              QStringLiteral("after Ctrl+Y the dragged corner shows %1").arg(outputSays(0.9, 0.92, 0.98, 1.0)));
        stepDone(step);
    }

    // The arrow keys move the chosen corner back, 20 warp-view pixels at a press: the quarter of
    // the grid it was dragged by
    {
        const QString step = QStringLiteral("keys");
        // A click on the corner chooses it (and gives the warp view the keys); it moves nothing.
        // Each key waits until the view took the one before it.
        const QPoint marker = markerNear(page, lastCorner);
        m_x.click(page.screen, marker);
        // (the corner is the one the drag chose: nothing on the page shows the click taken)
        XSession::pause(300);
        int presses = 0;
        bool taken = true;
        for (int i = 0; taken && i < qRound(lastGrid.width() / 4.0 / 20); ++i, ++presses)
            taken = keyChangesView(page, QStringLiteral("Right"));
        for (int i = 0; taken && i < qRound(lastGrid.height() / 4.0 / 20); ++i, ++presses)
            taken = keyChangesView(page, QStringLiteral("Down"));
        check(step, taken, QStringLiteral("arrow key %1 changed nothing in the warp view").arg(presses));
        // Judged by the output itself: a busy program draws the output anew a while after the page
        // took its last key, so the corner is looked at until it shows the place the keys gave it
        // (all dark after the redo; whole presses leave the corner a few pixels off its place)
        const int most = qMax(60, lastDarkBefore + 15);
        check(step, XSession::waitFor(20000, [&] { return outputAtMost(0.9, 0.92, 0.98, 1.0, isDark, most); }),
              QStringLiteral("after the arrow keys the corner shows %1 (%2% dark before its drag)")
                  .arg(outputSays(0.9, 0.92, 0.98, 1.0)).arg(lastDarkBefore));
        stepDone(step);
    }

    // Saved with the page still open: the screen's record holds the barrel warp and the band
    {
        const QString step = QStringLiteral("saved");
        clickIn(manager, kManagerOk);
        check(step, XSession::waitFor(5000, [&] { return !isShown(manager); }), QStringLiteral("\"屏幕管理\" stayed open after \"确认\""));
        NEEDS(check(step, isShown(page), QStringLiteral("the page closed with \"屏幕管理\"")));
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QString text;
        XSession::waitFor(10000, [&] {
            QFile file(projectPath);
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return text.contains(QStringLiteral("deformation"));
        });
        // Every record's text after its key: the screen's streams are the sound ones
        const auto streams = [&text](const QString &key, bool warp) {
            QList<StoredStream> found;
            QRegularExpressionMatchIterator it =
                QRegularExpression(key + QStringLiteral("[^A-Za-z0-9+/]{1,40}?([A-Za-z0-9+/]{16,}={0,2})")).globalMatch(text);
            while (it.hasNext())
                found << readStream(it.next().captured(1), warp);
            return found;
        };
        QStringList seen;
        bool barrel = false;
        for (const StoredStream &warp : streams(QStringLiteral("deformation"), true)) {
            seen << (warp.sound ? QStringLiteral("kind %1").arg(warp.kind) : warp.error);
            barrel = barrel || (warp.sound && warp.kind == 3);
        }
        check(step, barrel, QStringLiteral("the saved warps: %1; the barrel warp (kind 3) expected").arg(seen.join(QStringLiteral(", "))));
        seen.clear();
        bool blended = false;
        for (const StoredStream &blend : streams(QStringLiteral("merge"), false)) {
            seen << (blend.sound ? QStringLiteral("%1 x %2").arg(blend.width).arg(blend.height) : blend.error);
            blended = blended || (blend.sound && blend.width >= 2 && blend.height >= 2);
        }
        check(step, blended, QStringLiteral("the saved blends: %1; a sound one expected").arg(seen.join(QStringLiteral(", "))));
        // Then the page is closed
        clickIn(page, kPageClose);
        check(step, XSession::waitFor(5000, [&] { return !isShown(page); }), QStringLiteral("the page stayed open after its close button"));
        stepDone(step);
    }

    // Alt+double-click on the output window opens its screen's page again
    {
        const QString step = QStringLiteral("alt-double-click");
        const TopWindow window = output();
        NEEDS(check(step, window.id != 0, QStringLiteral("no output window")));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.doubleClick(window.screen, window.geometry.center(), QStringLiteral("Alt"));
        TopWindow again;
        const bool opened = XSession::waitFor(10000, [&] { return (again = m_x.findWindow(QStringLiteral("投影融合"))).id != 0; });
        QStringList windows;
        for (const TopWindow &w : m_x.topWindows())
            windows << QStringLiteral("\"%1\" on %2 at %3,%4").arg(w.name).arg(w.screen).arg(w.geometry.x()).arg(w.geometry.y());
        check(step, opened, QStringLiteral("Alt+double-click at the middle of the output window (%1,%2 on screen %3) opened no \"投影融合\" page; windows: %4")
                                .arg(window.geometry.center().x()).arg(window.geometry.center().y()).arg(window.screen).arg(windows.join(QStringLiteral(", "))));
        if (opened) {
            clickIn(again, kPageClose);
            check(step, XSession::waitFor(5000, [&] { return !isShown(again); }), QStringLiteral("the page stayed open after its close button"));
        }
        stepDone(step);
    }

    // The saved project reopened: the output shows the same band and warped corners as before
    {
        const QString step = QStringLiteral("reopened");
        const struct
        {
            const char *name;
            double left, top, right, bottom;
        } dark[] = {{"left band", 0.0, 0.3, 0.02, 0.7},
                    {"linear corner", 0.35, 0.0, 0.43, 0.08},
                    {"projection corner", 0.35, 0.92, 0.43, 1.0},
                    {"free-grid corner", 0.9, 0.0, 0.98, 0.08}};
        for (const auto &area : dark)
            NEEDS(check(step, outputShare(area.left, area.top, area.right, area.bottom, isDark) > 80,
                        QStringLiteral("before quitting the %1 shows %2").arg(QLatin1String(area.name))
                            .arg(outputSays(area.left, area.top, area.right, area.bottom))));
        NEEDS(quitProgram(step));
        NEEDS(startProgram(step, {projectPath}));
        NEEDS(check(step, XSession::waitFor(30000, [&] { return outputShare(0.45, 0.3, 0.85, 0.7, isBlue) > 70; }),
                    QStringLiteral("the reopened output window's middle shows %1").arg(outputSays(0.45, 0.3, 0.85, 0.7))));
        for (const auto &area : dark)
            check(step, XSession::waitFor(10000, [&] { return outputShare(area.left, area.top, area.right, area.bottom, isDark) > 80; }),
                  QStringLiteral("after reopening the %1 shows %2").arg(QLatin1String(area.name))
                      .arg(outputSays(area.left, area.top, area.right, area.bottom)));
        stepDone(step);
    }
}

} // namespace acceptance
