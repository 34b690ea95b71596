#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "widgettestutil.h"
#include "base/common/widgets/zmaskwidget.h"

struct MaskOffsetCase
{
    int dx1, dy1, dx2, dy2;
    QSize parent;
    QRect expected;
};

inline std::ostream &operator<<(std::ostream &os, const MaskOffsetCase &c)
{
    return os << c.dx1 << "," << c.dy1 << "," << c.dx2 << "," << c.dy2;
}

class MaskWidgetFollow : public ::testing::TestWithParam<MaskOffsetCase>
{
};

TEST_P(MaskWidgetFollow, CoversTheParentLessItsOffsets)
{
    const MaskOffsetCase c = GetParam();
    QWidget parent;
    parent.resize(100, 80);
    auto *mask = new ZMaskWidget(c.dx1, c.dy1, c.dx2, c.dy2, &parent);
    EXPECT_EQ(mask->geometry(), QRect(0, 0, 100, 80).adjusted(c.dx1, c.dy1, c.dx2, c.dy2));
    parent.show();
    parent.resize(c.parent);
    QApplication::processEvents();
    EXPECT_EQ(mask->geometry(), c.expected);
    EXPECT_EQ(mask->offsets(), (std::array<int, 4>{c.dx1, c.dy1, c.dx2, c.dy2}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskWidgetFollow,
                         ::testing::Values(MaskOffsetCase{0, 0, 0, 0, {300, 200}, {0, 0, 300, 200}},
                                           MaskOffsetCase{10, 20, -10, -20, {300, 200}, {10, 20, 280, 160}},
                                           MaskOffsetCase{0, 0, 15, 5, {300, 200}, {0, 0, 315, 205}},
                                           MaskOffsetCase{-5, 0, 0, 0, {50, 50}, {-5, 0, 55, 50}}));

TEST(MaskWidget, SetOffsetsRefollowsAndEveryResizeIsFollowed)
{
    QWidget parent;
    parent.resize(100, 100);
    parent.show();
    ZMaskWidget mask(0, 0, 0, 0, &parent);
    mask.setOffsets(5, 5, -5, -5);
    EXPECT_EQ(mask.geometry(), QRect(5, 5, 90, 90));
    for (int w : {120, 140, 60}) {
        parent.resize(w, 70);
        QApplication::processEvents();
        EXPECT_EQ(mask.geometry(), QRect(5, 5, w - 10, 60));
    }
}

TEST(MaskWidget, ClicksGoThroughToTheWidgetsBelow)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Below"), &parent);
    button->setGeometry(20, 20, 100, 40);
    auto *mask = new ZMaskWidget(0, 0, 0, 0, &parent);
    mask->show();
    mask->raise();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_TRUE(mask->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(mask->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(parent.childAt(50, 40), button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MaskWidget, PaintsThroughItsCallbackOnly)
{
    QWidget parent;
    parent.resize(60, 60);
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    auto *mask = new ZMaskWidget(0, 0, 0, 0, &parent);
    mask->show();
    EXPECT_EQ(parent.grab().toImage().pixelColor(10, 10), QColor(Qt::white)); // translucent without a painter
    bool antialiased = false;
    mask->setPainter([&antialiased](QPainter &p) {
        antialiased = p.testRenderHint(QPainter::Antialiasing);
        p.fillRect(0, 0, 30, 60, QColor(255, 0, 0));
    });
    const QImage shot = parent.grab().toImage();
    EXPECT_TRUE(antialiased);
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(50, 10), QColor(Qt::white));
}

TEST(MaskWidget, FindOrCreateReturnsOneHiddenRaisedMaskPerName)
{
    QWidget panel;
    auto *inner = new QWidget(&panel);
    auto *first = ZMaskWidget::findOrCreate(&panel, QStringLiteral("dragLine"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &panel);
    EXPECT_EQ(first->objectName(), QStringLiteral("dragLine"));
    EXPECT_EQ(first->offsets(), (std::array<int, 4>{0, 0, 0, 0}));
    first->show();
    new QWidget(&panel); // a later sibling on top
    auto *again = ZMaskWidget::findOrCreate(&panel, QStringLiteral("dragLine"));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isHidden());
    EXPECT_EQ(panel.children().last(), again); // raised above its siblings

    auto *other = ZMaskWidget::findOrCreate(&panel, QStringLiteral("overlay"));
    EXPECT_NE(other, first);

    // Found below a child as well
    auto *deep = new ZMaskWidget(0, 0, 0, 0, inner);
    deep->setObjectName(QStringLiteral("deep"));
    EXPECT_EQ(ZMaskWidget::findOrCreate(&panel, QStringLiteral("deep")), deep);
    EXPECT_EQ(ZMaskWidget::findOrCreate(nullptr, QStringLiteral("x")), nullptr);
}
