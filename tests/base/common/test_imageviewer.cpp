#include <gtest/gtest.h>

#include <QHeaderView>
#include <QVector>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

#include "widgettestutil.h"
#include "base/common/widgets/zheaderviewer.h"
#include "base/common/widgets/zimageviewer.h"

namespace imageviewertest {
QImage solid(int w, int h, QColor color = Qt::red)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return img;
}

// A viewer of a given size showing a picture, background off so pixels are the picture's.
struct Viewer
{
    ZImageViewer view;
    Viewer(QSize widget, QSize picture)
    {
        view.resize(widget);
        view.setBackgroundPainter({});
        view.setImage(solid(picture.width(), picture.height()));
        view.show();
    }
};

// Zooms in by five notches at a point.
void zoomIn(ZImageViewer &v, QPoint at, int notches = 5)
{
    for (int i = 0; i < notches; ++i)
        widgettest::wheel(&v, at, 120);
}
} // namespace imageviewertest

using imageviewertest::Viewer;

struct FitCase
{
    QSize widget, picture;
    QRect frame;
};

inline std::ostream &operator<<(std::ostream &os, const FitCase &c)
{
    return os << c.picture.width() << "x" << c.picture.height() << " in " << c.widget.width() << "x" << c.widget.height();
}

class ImageViewerFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ImageViewerFit, FrameHasWidgetProportionsAndHoldsThePicture)
{
    const FitCase c = GetParam();
    Viewer v(c.widget, c.picture);
    EXPECT_EQ(v.view.frame(), c.frame);
    EXPECT_EQ(v.view.zoomExponent(), 0.0);
    EXPECT_EQ(v.view.centre(), QPoint(0, 0));
    EXPECT_EQ(v.view.visibleWindow(), c.frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageViewerFit,
                         ::testing::Values(FitCase{{400, 300}, {100, 50}, {-200, -150, 400, 300}},
                                           FitCase{{400, 200}, {1000, 1000}, {-1000, -500, 2000, 1000}},
                                           FitCase{{400, 300}, {1000, 500}, {-500, -375, 1000, 750}},
                                           FitCase{{400, 300}, {300, 600}, {-400, -300, 800, 600}},
                                           FitCase{{400, 300}, {400, 300}, {-200, -150, 400, 300}},
                                           FitCase{{401, 301}, {100, 50}, {-200, -150, 401, 301}}));

TEST(ImageViewer, NaturalSizePictureIsCentred)
{
    Viewer v({400, 300}, {100, 50});
    const QImage shot = v.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 150), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(151, 126), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(248, 173), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(145, 150), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(200, 120), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(255, 150), QColor(Qt::red));
}

TEST(ImageViewer, TallPictureFillsTheHeightLetterboxed)
{
    Viewer v({400, 200}, {1000, 1000});
    const QImage shot = v.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(200, 197), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(102, 100), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(97, 100), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(303, 100), QColor(Qt::red));
}

struct WheelCase
{
    QList<int> deltas;
    double exponent;
};

inline std::ostream &operator<<(std::ostream &os, const WheelCase &c)
{
    for (int d : c.deltas)
        os << d << " ";
    return os;
}

class ImageViewerWheel : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(ImageViewerWheel, ExponentLaw)
{
    const WheelCase c = GetParam();
    Viewer v({400, 300}, {800, 600});
    for (int d : c.deltas)
        widgettest::wheel(&v.view, QPoint(100, 100), d);
    EXPECT_NEAR(v.view.zoomExponent(), c.exponent, 1e-9);
    if (c.exponent >= 0) {
        EXPECT_EQ(v.view.centre(), QPoint(0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageViewerWheel,
                         ::testing::Values(WheelCase{{-120}, 0.2}, WheelCase{{120, 120, 120, 120, 120}, -1.0},
                                           WheelCase{{60}, 0.0}, WheelCase{{240}, -0.4}, WheelCase{{179}, -0.2},
                                           WheelCase{QVector<int>(30, 120).toList(), -4.0}, WheelCase{QVector<int>(30, -120).toList(), 4.0},
                                           WheelCase{{120, 120, -120, -120, -120}, 0.2},
                                           WheelCase{{2400}, -4.0}));

TEST(ImageViewer, ZoomKeepsThePointUnderThePointer)
{
    Viewer v({400, 300}, {800, 600});
    const QPoint at(100, 80);
    const QPoint before = v.view.mapToImage(at);
    imageviewertest::zoomIn(v.view, at);
    EXPECT_NEAR(v.view.zoomExponent(), -1.0, 1e-9);
    const QPoint after = v.view.mapToImage(at);
    EXPECT_LE((after - before).manhattanLength(), 2);
    EXPECT_NE(v.view.centre(), QPoint(0, 0));

    // Zooming back out never pans
    for (int i = 0; i < 5; ++i)
        widgettest::wheel(&v.view, at, -120);
    EXPECT_EQ(v.view.centre(), QPoint(0, 0));
}

TEST(ImageViewer, ZoomedInPictureIsMagnified)
{
    Viewer v({400, 300}, {400, 300});
    QImage quarters(400, 300, QImage::Format_ARGB32_Premultiplied);
    quarters.fill(Qt::blue);
    QPainter(&quarters).fillRect(0, 0, 200, 150, Qt::green);
    v.view.setImage(quarters);
    // Exponent -1 around the centre: the visible window is the middle 200 x 150
    imageviewertest::zoomIn(v.view, QPoint(200, 150));
    EXPECT_EQ(v.view.visibleWindow().size(), QSize(200, 150));
    v.view.setNavigatorVisible(false);
    const QImage shot = v.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(190, 140), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::green)); // window starts at (-100, -75)
    EXPECT_EQ(shot.pixelColor(210, 160), QColor(Qt::blue));
}

TEST(ImageViewer, PanFollowsThePointerAndStopsAtTheFrameEdge)
{
    Viewer v({400, 300}, {800, 600});
    v.view.setNavigatorVisible(false);
    imageviewertest::zoomIn(v.view, QPoint(200, 150));
    const QPoint start = v.view.centre();
    widgettest::press(&v.view, QPoint(200, 150));
    widgettest::drag(&v.view, QPoint(180, 140)); // picture follows: centre moves right and down
    const int window = v.view.visibleWindow().width();
    EXPECT_EQ(v.view.centre(), start + QPoint(int(std::lround(20.0 * window / 400)), int(std::lround(10.0 * window / 400))));

    widgettest::drag(&v.view, QPoint(-3000, -3000));
    const QRect frame = v.view.frame();
    const QRect vis = v.view.visibleWindow();
    EXPECT_EQ(v.view.centre(), QPoint(frame.right() - vis.width() / 2, frame.bottom() - vis.height() / 2));
    widgettest::drag(&v.view, QPoint(5000, 5000));
    EXPECT_EQ(v.view.centre(), QPoint(frame.left() + vis.width() / 2, frame.top() + vis.height() / 2));
    widgettest::release(&v.view, QPoint(5000, 5000));

    const QPoint kept = v.view.centre();
    widgettest::drag(&v.view, QPoint(0, 0)); // no drag after release
    EXPECT_EQ(v.view.centre(), kept);
}

TEST(ImageViewer, NoDragOrNavigatorWhileNotZoomedIn)
{
    Viewer v({400, 300}, {800, 600});
    EXPECT_FALSE(v.view.isNavigatorShown());
    const QRect nav = v.view.navigatorRect();
    widgettest::press(&v.view, nav.center());
    widgettest::drag(&v.view, nav.center() - QPoint(50, 50));
    EXPECT_EQ(v.view.centre(), QPoint(0, 0));
    widgettest::wheel(&v.view, QPoint(10, 10), -120);
    widgettest::press(&v.view, QPoint(10, 10));
    widgettest::drag(&v.view, QPoint(60, 60));
    EXPECT_EQ(v.view.centre(), QPoint(0, 0));
}

struct NavRectCase
{
    QSize widget;
    QRect nav;
};

inline std::ostream &operator<<(std::ostream &os, const NavRectCase &c)
{
    return os << c.widget.width() << "x" << c.widget.height();
}

class ImageViewerNavigatorRect : public ::testing::TestWithParam<NavRectCase>
{
};

TEST_P(ImageViewerNavigatorRect, BottomRightWithWidgetProportions)
{
    ZImageViewer view;
    view.resize(GetParam().widget);
    EXPECT_EQ(view.navigatorRect(), GetParam().nav);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageViewerNavigatorRect,
                         ::testing::Values(NavRectCase{{400, 300}, {134, 100, 266, 200}},
                                           NavRectCase{{300, 400}, {100, 134, 200, 266}},
                                           NavRectCase{{500, 500}, {300, 300, 200, 200}},
                                           NavRectCase{{0, 300}, {}}, NavRectCase{{300, 0}, {}}));

TEST(ImageViewer, NavigatorPressJumpsAndDragMovesTheWindow)
{
    Viewer v({400, 300}, {800, 600});
    imageviewertest::zoomIn(v.view, QPoint(200, 150), 10); // exponent -2
    ASSERT_TRUE(v.view.isNavigatorShown());
    const QRect nav = v.view.navigatorRect();
    const QRect frame = v.view.frame();
    const QPoint at = nav.topLeft() + QPoint(133, 100); // the navigator's middle
    widgettest::press(&v.view, at);
    const QPoint expected = frame.topLeft()
        + QPoint(int(std::lround(133.0 * frame.width() / nav.width())), int(std::lround(100.0 * frame.width() / nav.width())));
    EXPECT_EQ(v.view.centre(), expected);

    widgettest::drag(&v.view, at + QPoint(10, 0)); // the marked window follows in the inset
    EXPECT_EQ(v.view.centre(), expected + QPoint(int(std::lround(10.0 * frame.width() / nav.width())), 0));
}

TEST(ImageViewer, NavigatorIsPaintedOnlyWhenZoomedAndVisible)
{
    Viewer v({400, 300}, {800, 600});
    const QRect nav = v.view.navigatorRect();
    const QPoint corner(390, 290);
    EXPECT_EQ(v.view.grab().toImage().pixelColor(nav.center()), QColor(Qt::red));
    imageviewertest::zoomIn(v.view, QPoint(200, 150), 10);
    // The visible window is marked in green in the middle of the inset; the rest shows the picture
    const QImage shot = v.view.grab().toImage();
    EXPECT_GT(shot.pixelColor(nav.center()).green(), 100);
    EXPECT_EQ(shot.pixelColor(nav.topLeft() + QPoint(3, 3)), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    v.view.setNavigatorVisible(false);
    EXPECT_EQ(v.view.grab().toImage().pixelColor(nav.center()), QColor(Qt::red));

    // Hidden navigator: a press in the corner pans instead of jumping
    const QPoint before = v.view.centre();
    widgettest::press(&v.view, corner);
    EXPECT_EQ(v.view.centre(), before);
    widgettest::drag(&v.view, corner - QPoint(20, 0));
    EXPECT_GT(v.view.centre().x(), before.x());
}

TEST(ImageViewer, ResizeAndNewPictureResetTheView)
{
    Viewer v({400, 300}, {800, 600});
    imageviewertest::zoomIn(v.view, QPoint(50, 50));
    ASSERT_LT(v.view.zoomExponent(), 0);
    v.view.resize(500, 300);
    EXPECT_EQ(v.view.zoomExponent(), 0.0);
    EXPECT_EQ(v.view.centre(), QPoint(0, 0));
    EXPECT_EQ(v.view.frame(), QRect(-500, -300, 1000, 600));
    imageviewertest::zoomIn(v.view, QPoint(50, 50));
    v.view.setImage(imageviewertest::solid(10, 10));
    EXPECT_EQ(v.view.zoomExponent(), 0.0);
    EXPECT_EQ(v.view.frame(), QRect(-250, -150, 500, 300));
}

TEST(ImageViewer, ProviderIsAskedOnEveryPaintAndUnderlayGetsThePictureRect)
{
    ZImageViewer view;
    view.resize(200, 100);
    view.show();
    int calls = 0;
    QRect underlay;
    view.setBackgroundPainter({});
    view.setUnderlayPainter([&underlay](QPainter *, QRect r) { underlay = r; });
    view.setImageProvider([&calls]() {
        ++calls;
        return imageviewertest::solid(51, 31, Qt::yellow);
    });
    const int afterFit = calls;
    EXPECT_GE(afterFit, 1);
    view.grab();
    view.grab();
    EXPECT_EQ(calls, afterFit + 2);
    EXPECT_EQ(underlay, QRect(-25, -15, 51, 31));
}

TEST(ImageViewer, BackgroundOnlyWithoutPictureOrSize)
{
    ZImageViewer view;
    view.resize(64, 64);
    view.show();
    QRect background;
    view.setBackgroundPainter([&background](QPainter *p, QRect r) {
        background = r;
        p->fillRect(r, Qt::cyan);
    });
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(background, QRect(0, 0, 64, 64));
    EXPECT_EQ(shot.pixelColor(32, 32), QColor(Qt::cyan));
    EXPECT_TRUE(view.frame().isNull());

    view.setImageProvider([]() { return QImage(); }); // a null picture keeps the frame
    EXPECT_TRUE(view.frame().isNull());
    widgettest::wheel(&view, QPoint(5, 5), 120);
    widgettest::press(&view, QPoint(5, 5));
    widgettest::drag(&view, QPoint(15, 15));
    EXPECT_EQ(view.grab().toImage().pixelColor(32, 32), QColor(Qt::cyan));
}

TEST(ImageViewer, ZeroSizedWidgetIsSafe)
{
    ZImageViewer view;
    view.resize(0, 0);
    view.show();
    view.setImage(imageviewertest::solid(100, 100));
    EXPECT_TRUE(view.frame().isNull());
    EXPECT_EQ(view.mapToImage(QPoint(3, 3)), view.visibleWindow().topLeft());
    widgettest::wheel(&view, QPoint(0, 0), 120);
    widgettest::press(&view, QPoint(0, 0));
    widgettest::drag(&view, QPoint(1, 1));
    view.resize(0, 50);
    view.resize(50, 0);
    view.grab();
    SUCCEED();
}

TEST(ImageViewer, DefaultBackgroundIsTheCheckerPicture)
{
    ZImageViewer view;
    view.resize(32, 32);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(10, 2), QColor(204, 204, 204));
    EXPECT_EQ(shot.pixelColor(18, 2), QColor(255, 255, 255)); // tiled
}

TEST(HeaderViewer, StandardSectionsWithoutAPainter)
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QTableView plainTable, table;
    plainTable.setModel(&model);
    table.setModel(&model);
    auto *header = new ZHeaderViewer(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    plainTable.resize(300, 150);
    table.resize(300, 150);
    plainTable.show();
    table.show();
    QApplication::processEvents();
    EXPECT_EQ(header->grab().toImage(), plainTable.horizontalHeader()->grab().toImage());
}

TEST(HeaderViewer, PainterReplacesTheStandardSection)
{
    QStandardItemModel model(2, 3);
    QTableView table;
    table.setModel(&model);
    auto *header = new ZHeaderViewer(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    QList<int> painted;
    header->setSectionPainter([&painted](QPainter *p, const QRect &r, int logical) {
        painted << logical;
        p->fillRect(r, logical == 1 ? Qt::blue : Qt::magenta);
    });
    table.resize(400, 150);
    table.show();
    QApplication::processEvents();
    const QImage shot = header->grab().toImage();
    std::sort(painted.begin(), painted.end());
    painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
    EXPECT_EQ(painted, (QList<int>{0, 1, 2}));
    const int mid1 = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    const int mid0 = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    EXPECT_EQ(shot.pixelColor(mid1, shot.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(mid0, shot.height() / 2), QColor(Qt::magenta));
}
