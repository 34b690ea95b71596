// The main window's own frame (the nine-cell background, the border test, moving, resizing and
// maximising), files dropped onto the task list, and the file-manager calls of the rows and the
// parameter dialog.

#include "apps/sidekick/sidekicker.h"
#include "sidekickfixture.h"
#include "apps/sidekick/zexplorer.h"
#include "apps/sidekick/ztransdispatch.h"
#include "apps/sidekick/zvideoinfodisplay.h"
#include "apps/sidekick/zvideoset.h"
#include "zvtestenv.h"

#include <QApplication>
#include <QDrag>
#include <QTimer>
#include <QWindow>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef CursorShape
#undef Unsorted

namespace {

class SidekickFrame : public SidekickFixture
{
protected:
    void SetUp() override
    {
        ZTransDispatch::instance()->setFreeSpaceProbe([](const QString &) { return qint64(-1); });
        window = std::make_unique<Sidekicker>();
        window->show();
        ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        if (ZTransDispatch::instance()->isRunning())
            ZTransDispatch::instance()->stop();
        window.reset();
        Sidekick::setExplorerCall({});
    }

    void move(const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton, const QPoint &global = QPoint())
    {
        QMouseEvent event(QEvent::MouseMove, pos, global.isNull() ? window->mapToGlobal(pos) : global, Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }
    void press(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pos, window->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }
    void release(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, pos, window->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }
    void doubleClick(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, pos, window->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }

    // A drop of the URLs onto a page of the list, as the drag's target receives it; whether the
    // drag's entry was accepted
    bool drop(QWidget *page, const QList<QUrl> &urls, const QString &format = QStringLiteral("text/uri-list"))
    {
        QMimeData data;
        if (format == QLatin1String("text/uri-list"))
            data.setUrls(urls);
        else
            data.setData(format, "text");
        const QPoint at = page->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &dropped);
        return true;
    }
    QWidget *page(const char *name) { return window->findChild<QWidget *>(QLatin1String(name)); }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }

    std::unique_ptr<Sidekicker> window;
};

} // namespace

// The nine cells: corners of 250 × 80 keep their size, edges stretch one way and the centre both
TEST(SidekickBackground, NineCellsKeepTheCornersAtAnySize)
{
    const QSize size(910, 560);
    const QRect expected[9] = {{0, 0, 250, 80},   {0, 80, 250, 400},   {0, 480, 250, 80},
                               {250, 0, 410, 80}, {250, 80, 410, 400}, {250, 480, 410, 80},
                               {660, 0, 250, 80}, {660, 80, 250, 400}, {660, 480, 250, 80}};
    int area = 0;
    for (int cell = 0; cell < 9; ++cell) {
        const QRect r = Sidekicker::backgroundRect(cell, size);
        EXPECT_EQ(r, expected[cell]) << "cell " << cell;
        for (int other = 0; other < cell; ++other)
            EXPECT_FALSE(r.intersects(Sidekicker::backgroundRect(other, size))) << "cells " << other << " and " << cell;
        area += r.width() * r.height();
    }
    EXPECT_EQ(area, size.width() * size.height());
    // The picture's own cells: a 500 × 160 picture has an empty centre, not a negative one
    EXPECT_EQ(Sidekicker::backgroundRect(4, QSize(500, 160)).size(), QSize(0, 0));
    EXPECT_TRUE(Sidekicker::backgroundRect(9, size).isNull());
    EXPECT_TRUE(Sidekicker::backgroundRect(-1, size).isNull());
}

// Every picture of the frame loads as a strip of four frames of its button's size
TEST(SidekickBackground, PictureStripsLoadWithFourFramesOfTheButtonsSize)
{
    const struct
    {
        const char *name;
        QSize frame;
    } strips[] = {
        {"btn_btnbg_dis_nor_hot_press.png", {74, 22}},  {"btn_startbg_dis_nor_hot_press.png", {42, 42}},
        {"btn_stopbg_dis_nor_hot_press.png", {42, 42}}, {"btn_close_dis_nor_hot_press.png", {24, 24}},
        {"btn_set_dis_nor_hot_press.png", {24, 24}},    {"btn_narrow_dis_nor_hot_press.png", {24, 24}},
        {"btn_max_dis_nor.png", {24, 24}},              {"btn_zoom_dis_nor_hot_press.png", {24, 24}},
        {"btn_restart_dis_nor_hot_press.png", {20, 20}}, {"btn_file_dis_nor_hot_press.png", {20, 20}},
        {"btn_main_set_dis_nor_hot_press.png", {20, 20}},
    };
    Q_INIT_RESOURCE(sidekick);
    for (const auto &strip : strips) {
        const QImage image(QStringLiteral(":/Sidekicker/Resources/") + QLatin1String(strip.name));
        ASSERT_FALSE(image.isNull()) << strip.name;
        EXPECT_EQ(image.size(), QSize(strip.frame.width() * 4, strip.frame.height())) << strip.name;
        // The four looks differ: hover and press are seen
        QImage frames[4];
        for (int i = 0; i < 4; ++i)
            frames[i] = image.copy(i * strip.frame.width(), 0, strip.frame.width(), strip.frame.height());
        EXPECT_NE(frames[1], frames[2]) << strip.name << ": normal and hover alike";
        EXPECT_NE(frames[1], frames[0]) << strip.name << ": normal and disabled alike";
    }
    const QImage background(QStringLiteral(":/Sidekicker/Resources/home_bg.png"));
    EXPECT_GE(background.width(), 500);
    EXPECT_GE(background.height(), 160);
    EXPECT_EQ(QImage(QStringLiteral(":/Sidekicker/Resources/logo_title.png")).size(), QSize(19, 19));
}

// The window paints its picture by the cells: at another size the corners show the picture's
// own corner pixels, unscaled
TEST_F(SidekickFrame, PaintedCornersAreThePicturesOwn)
{
    const QImage picture(QStringLiteral(":/Sidekicker/Resources/home_bg.png"));
    ASSERT_FALSE(picture.isNull());
    window->resize(1200, 700);
    QWidget *central = window->findChild<QWidget *>(QStringLiteral("centralWidget"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return central->size() == QSize(1200, 700); }, 10000));
    const QImage shot = central->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1200, 700));
    const QSize p = picture.size();
    // The border and the title band's rows in the top-left and bottom-right corners
    for (const QPoint &at : {QPoint(1, 40), QPoint(4, 20), QPoint(249, 1), QPoint(100, 42)})
        EXPECT_EQ(shot.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
    for (const QPoint &fromEnd : {QPoint(1, 30), QPoint(2, 60), QPoint(200, 2)})
        EXPECT_EQ(shot.pixel(QPoint(1200, 700) - fromEnd), picture.pixel(QPoint(p.width(), p.height()) - fromEnd))
            << fromEnd.x() << "," << fromEnd.y() << " from the bottom right";
}

// The border test and the cursors: edge flags 1 left, 2 right, 4 top, 8 bottom; the title band
// is the rows 3 to 42 inside the 3-px border
TEST_F(SidekickFrame, BorderTestGivesTheEdgesTheBandAndTheCursor)
{
    ASSERT_EQ(window->size(), QSize(910, 560));
    const struct
    {
        QPoint at;
        Sidekicker::FrameSpot spot;
        int edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {{1, 280}, Sidekicker::FrameSpot::Border, 1, Qt::SizeHorCursor},
        {{908, 280}, Sidekicker::FrameSpot::Border, 2, Qt::SizeHorCursor},
        {{400, 0}, Sidekicker::FrameSpot::Border, 4, Qt::SizeVerCursor},
        {{400, 559}, Sidekicker::FrameSpot::Border, 8, Qt::SizeVerCursor},
        {{1, 1}, Sidekicker::FrameSpot::Border, 5, Qt::SizeFDiagCursor},
        {{3, 0}, Sidekicker::FrameSpot::Border, 5, Qt::SizeFDiagCursor},
        {{909, 559}, Sidekicker::FrameSpot::Border, 10, Qt::SizeFDiagCursor},
        {{908, 1}, Sidekicker::FrameSpot::Border, 6, Qt::SizeBDiagCursor},
        {{2, 558}, Sidekicker::FrameSpot::Border, 9, Qt::SizeBDiagCursor},
        {{400, 3}, Sidekicker::FrameSpot::Header, 0, Qt::ArrowCursor},
        {{400, 42}, Sidekicker::FrameSpot::Header, 0, Qt::ArrowCursor},
        {{400, 43}, Sidekicker::FrameSpot::Inner, 0, Qt::ArrowCursor},
        {{4, 300}, Sidekicker::FrameSpot::Inner, 0, Qt::ArrowCursor},
    };
    for (const auto &c : cases) {
        int edges = -1;
        EXPECT_EQ(window->frameSpotAt(c.at, &edges), c.spot) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(edges, c.edges) << c.at.x() << "," << c.at.y();
        move(QPoint(450, 300)); // back to the inner area between the cases
        move(c.at);
        EXPECT_EQ(window->cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(window->frameState(), c.spot == Sidekicker::FrameSpot::Border ? 1 : c.spot == Sidekicker::FrameSpot::Header ? 2 : 0);
    }
    // Leaving the window resets the cursor to the arrow
    move(QPoint(1, 280));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->frameState(), 0);
}

// A drag from the right border resizes and stops at the minimum width; from the title band it
// moves the window by the grab point; from the inner area it does nothing
TEST_F(SidekickFrame, DragsResizeMoveOrDoNothing)
{
    const QRect start = window->geometry();
    const QPoint right(909, 280);
    move(right);
    press(right);
    move(right, Qt::LeftButton, window->mapToGlobal(QPoint(700, 280)));
    EXPECT_TRUE(zvtest::waitUntil([&] { return window->geometry().width() == 701; }, 5000)) << window->geometry().width();
    EXPECT_EQ(window->geometry().left(), start.left());
    move(right, Qt::LeftButton, window->mapToGlobal(QPoint(-500, 280)));
    const int minimum = qMax(window->minimumWidth(), window->minimumSizeHint().width());
    EXPECT_TRUE(zvtest::waitUntil([&] { return window->geometry().width() == minimum; }, 5000))
        << window->geometry().width() << ": the edge passed the minimum width " << minimum;
    EXPECT_EQ(window->geometry().left(), start.left()) << "the left edge moved with a right-border drag";
    release(right);

    // The title band: the window follows the pointer, the grab point staying under it
    window->setGeometry(start);
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->geometry() == start; }, 5000));
    const QPoint grab(300, 20);
    move(grab);
    press(grab);
    const QPoint to = window->mapToGlobal(grab) + QPoint(40, 25);
    move(grab, Qt::LeftButton, to);
    EXPECT_TRUE(zvtest::waitUntil([&] { return window->pos() == to - grab; }, 5000));
    release(grab);

    // The inner area: a press and a drag there leave the window where it is
    const QRect before = window->geometry();
    move(QPoint(450, 300));
    press(QPoint(450, 300));
    move(QPoint(450, 300), Qt::LeftButton, window->mapToGlobal(QPoint(200, 100)));
    EXPECT_EQ(window->geometry(), before);
    release(QPoint(450, 300));
}

// A double click on the title bar toggles the maximise button; one below it does nothing
TEST_F(SidekickFrame, DoubleClickOnTheTitleBarMaximisesAndRestores)
{
    auto *max = button("btn_Max");
    ASSERT_NE(max, nullptr);
    ASSERT_TRUE(max->isCheckable());
    EXPECT_EQ(max->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button("btn_Close")->focusPolicy(), Qt::NoFocus);
    doubleClick(QPoint(400, 20));
    EXPECT_TRUE(max->isChecked());
    EXPECT_TRUE(zvtest::waitUntil([&] { return window->isMaximized(); }, 5000));
    doubleClick(QPoint(400, 200));
    EXPECT_TRUE(max->isChecked()) << "a double click below the title bar changed the window";
    doubleClick(QPoint(400, 20));
    EXPECT_FALSE(max->isChecked());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !window->isMaximized(); }, 5000));
}

// Files dropped on the empty page and on the list: videos added in the drop's order, the rest
// skipped; only the new rows selected; a drag without URLs is refused
TEST_F(SidekickFrame, DroppedFilesBecomeRowsInOrder)
{
    QWidget *empty = page("pageLeft");
    QWidget *list = page("pageRight");
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    ASSERT_TRUE(empty && list && stack);
    EXPECT_FALSE(drop(empty, {}, QStringLiteral("text/plain")));
    const QString a = makeTextFile(QStringLiteral("a.MP4"), "x");
    const QString b = makeTextFile(QStringLiteral("b.mkv"), "x");
    const QString song = makeTextFile(QStringLiteral("song.mp3"), "x");
    const QString c = makeTextFile(QStringLiteral("c.webm"), "x");
    ASSERT_TRUE(drop(empty, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(song), QUrl(QStringLiteral("https://example.org/x.mp4")),
                             QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)}));
    QStringList sources;
    for (ZVideoInfoDisplay *row : window->taskRows())
        sources << row->transSingle()->srcPath;
    EXPECT_EQ(sources, (QStringList{a, b}));
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(window->selectedRows().size(), 2);

    ASSERT_TRUE(drop(list, {QUrl::fromLocalFile(c), QUrl::fromLocalFile(b)}));
    ASSERT_EQ(window->taskRows().size(), 3);
    EXPECT_EQ(window->taskRows().last()->transSingle()->srcPath, c);
    EXPECT_EQ(window->selectedRows(), QList<ZVideoInfoDisplay *>{window->taskRows().last()});
    EXPECT_TRUE(button("btn_delete")->isEnabled());

    // A drop of nothing changes nothing, the selection included
    ASSERT_TRUE(drop(list, {}));
    EXPECT_EQ(window->taskRows().size(), 3);
    EXPECT_EQ(window->selectedRows().size(), 1);
}

// The file manager is asked for the right place: the target folder before the run, the output
// file selected after it, the source file selected, and the dialog's folder
TEST_F(SidekickFrame, FileManagerIsAskedForTheRightPlace)
{
    QList<QPair<QString, bool>> asked;
    Sidekick::setExplorerCall([&asked](const QString &path, bool select) { asked.append({path, select}); });
    const QString clip = makeClip(QStringLiteral("clip.mov"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_FALSE(clip.isEmpty());
    const QString out = path(QStringLiteral("targets"));
    ASSERT_TRUE(QDir().mkpath(out));
    window->addVideoFile(clip);
    ASSERT_EQ(window->taskRows().size(), 1);
    ZVideoInfoDisplay *row = window->taskRows().first();
    row->transSingle()->objPath = out;

    row->onMenuClicked(QStringLiteral("打开目标文件夹"));
    row->onMenuClicked(QStringLiteral("打开源文件夹"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0), qMakePair(out, false));
    EXPECT_EQ(asked.at(1), qMakePair(clip, true));

    window->toggleRunning();
    ASSERT_TRUE(zvtest::waitUntil([row] { return row->transSingle()->isFinished && !row->transSingle()->isTransing; }, 120000));
    const QString output = QDir(out).filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFileInfo(output).isFile()) << qPrintable(row->logText());
    asked.clear();
    row->openObjFolder();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), qMakePair(output, true));

    // The parameter dialog's "打开" shows the folder it holds
    ZVideoSet set;
    set.setTransParam(row->transSingle());
    asked.clear();
    auto *open = set.findChild<QPushButton *>(QStringLiteral("btn_open"));
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), qMakePair(set.findChild<QLineEdit *>(QStringLiteral("lineEdit_Path"))->text(), false));
    EXPECT_EQ(QDir(asked.at(0).first).absolutePath(), QDir(out).absolutePath());
}

// A real drag: QDrag::exec carrying the files' URLs, the pointer moved onto the empty page and
// released there through the X server's test extension, as a hand would
TEST_F(SidekickFrame, ARealDragOfFilesDropsOntoTheEmptyPage)
{
    const QString a = makeTextFile(QStringLiteral("dragged.mov"), "x");
    const QString b = makeTextFile(QStringLiteral("second.ts"), "x");
    QWidget *empty = page("pageLeft");
    ASSERT_NE(empty, nullptr);
    window->activateWindow();
    window->raise();
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 10000));
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const QPoint target = empty->mapToGlobal(empty->rect().center());
    const QPoint start = empty->mapToGlobal(QPoint(20, 20));
    XTestFakeMotionEvent(display, -1, start.x(), start.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    QCoreApplication::processEvents();

    auto *drag = new QDrag(empty);
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    drag->setMimeData(data);
    // The hand's moves and release run inside the drag's own loop; Escape ends a drag that hangs
    int step = 0;
    QTimer hand;
    hand.setInterval(100);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        ++step;
        if (step <= 5) {
            const QPoint at = start + (target - start) * step / 5;
            XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
        } else if (step == 8) {
            XTestFakeButtonEvent(display, 1, False, 0);
        } else if (step == 100) {
            const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
            XTestFakeKeyEvent(display, escape, True, 0);
            XTestFakeKeyEvent(display, escape, False, 0);
        }
        XFlush(display);
    });
    hand.start();
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    hand.stop();
    XTestFakeButtonEvent(display, 1, False, 0);
    XCloseDisplay(display);
    EXPECT_EQ(action, Qt::CopyAction);
    QStringList sources;
    for (ZVideoInfoDisplay *row : window->taskRows())
        sources << row->transSingle()->srcPath;
    EXPECT_EQ(sources, (QStringList{a, b}));
}

// Dragging the title band of a maximised window restores it first; the pointer then keeps its
// share of the title's width on the smaller window
TEST_F(SidekickFrame, DraggingAMaximisedTitleRestoresFirst)
{
    auto *max = button("btn_Max");
    const int normalWidth = window->width();
    max->setChecked(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->isMaximized(); }, 5000));
    const QPoint grab(600, 20);
    move(grab);
    press(grab);
    const int widthMaximised = window->width();
    const QPoint first = window->mapToGlobal(grab) + QPoint(10, 0);
    move(grab, Qt::LeftButton, first);
    EXPECT_FALSE(max->isChecked()) << "the drag left the window maximised";
    ASSERT_TRUE(zvtest::waitUntil([&] { return !window->isMaximized(); }, 5000));
    const QPoint second = first + QPoint(30, 40);
    move(grab, Qt::LeftButton, second);
    const QPoint kept(normalWidth * first.x() / widthMaximised, grab.y());
    EXPECT_TRUE(zvtest::waitUntil([&] { return window->pos() == second - kept; }, 5000))
        << "at " << window->pos().x() << "," << window->pos().y() << ", not " << (second - kept).x() << ","
        << (second - kept).y();
    release(grab);
}
