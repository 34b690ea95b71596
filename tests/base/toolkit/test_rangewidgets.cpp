#include <gtest/gtest.h>

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/uilib/zcardinoutportcontrol.h"
#include "base/toolkit/uilib/zcardwidget.h"
#include "base/toolkit/uilib/zdoubleslider.h"
#include "base/toolkit/uilib/zorderlistwidget.h"

using ZUILIB::ZDoubleSlider;

namespace rangetest {

struct Slider
{
    ZDoubleSlider slider;
    QSignalSpy low{&slider, &ZDoubleSlider::minValueChanged};
    QSignalSpy high{&slider, &ZDoubleSlider::maxValueChanged};
    explicit Slider(float min = 0, float max = 100, float lo = 0, float hi = 100)
    {
        slider.resize(200, 30);
        slider.setRange(min, max);
        slider.setMinValue(lo);
        slider.setMaxValue(hi);
        slider.grab(); // places the handles
        low.clear();
        high.clear();
    }
};

} // namespace rangetest

TEST(DoubleSlider, BothHandlesAtOneEndPressTakesTheOneThatCanMove)
{
    struct Case
    {
        float both;
        QPoint at;
        int expected;
    };
    const Case cases[] = {{0, {5, 15}, 1}, {0, {150, 15}, 1}, {100, {190, 15}, 0}, {100, {20, 15}, 0}};
    for (const Case &c : cases) {
        rangetest::Slider s(0, 100, c.both, c.both);
        widgettest::press(&s.slider, c.at);
        EXPECT_EQ(s.slider.activeHandleValue(), c.expected) << c.both;
        EXPECT_FLOAT_EQ(s.slider.minValue(), c.both); // a press moves nothing
    }
}

TEST(DoubleSlider, TinyChangesAreIgnoredAndSignalsTruncate)
{
    rangetest::Slider s;
    s.slider.setMinValue(20);
    ASSERT_EQ(s.low.count(), 1);
    s.slider.setMinValue(20.00005f);
    EXPECT_EQ(s.low.count(), 1);
    s.slider.setMinValue(20.05f);
    ASSERT_EQ(s.low.count(), 2);
    EXPECT_EQ(s.low.last().at(0).toInt(), 20);
    s.slider.setMaxValue(49.9f);
    EXPECT_EQ(s.high.last().at(0).toInt(), 49);
}

TEST(DoubleSlider, HandlesDrawnAtTheEnds)
{
    rangetest::Slider s(0, 100, 0, 100);
    EXPECT_EQ(s.slider.lowHandle().x(), 4);
    EXPECT_EQ(s.slider.highHandle().x(), 200 - 8 - 8);
    EXPECT_EQ(s.slider.lowHandle().size(), QSize(14, 14));
    // A range of zero width places the handles at the left
    rangetest::Slider flat(5, 5, 5, 5);
    EXPECT_EQ(flat.slider.lowHandle().x(), 4);
}

TEST(DoubleSlider, DragStopsTheLowerHandleAtTheUpperOne)
{
    rangetest::Slider s(0, 100, 10, 60);
    const QPoint lowCentre = s.slider.lowHandle().center();
    widgettest::press(&s.slider, lowCentre);
    ASSERT_EQ(s.slider.activeHandleValue(), 0);
    widgettest::drag(&s.slider, QPoint(180, 15));
    EXPECT_FLOAT_EQ(s.slider.minValue(), 60);
    ASSERT_EQ(s.low.count(), 1);
    EXPECT_EQ(s.low.last().at(0).toInt(), 60);
    widgettest::drag(&s.slider, QPoint(50, 15));
    EXPECT_FLOAT_EQ(s.slider.minValue(), 25);
}

TEST(DoubleSlider, ArrowKeysMoveTheLastPressedHandleUntilTheMouseLeaves)
{
    rangetest::Slider s(0, 100, 10, 60);
    s.slider.setStep(5);
    widgettest::press(&s.slider, s.slider.highHandle().center());
    ASSERT_EQ(s.slider.activeHandleValue(), 1);
    QTest::keyClick(&s.slider, Qt::Key_Right);
    EXPECT_FLOAT_EQ(s.slider.maxValue(), 65);
    QTest::keyClick(&s.slider, Qt::Key_Left);
    QTest::keyClick(&s.slider, Qt::Key_Left);
    EXPECT_FLOAT_EQ(s.slider.maxValue(), 55);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&s.slider, &leave);
    EXPECT_EQ(s.slider.activeHandleValue(), 2);
    QTest::keyClick(&s.slider, Qt::Key_Left);
    EXPECT_FLOAT_EQ(s.slider.maxValue(), 55);
}

TEST(DoubleSlider, SetRangePullsHandlesIn)
{
    rangetest::Slider s(0, 100, 10, 90);
    s.slider.setRange(20, 80);
    EXPECT_FLOAT_EQ(s.slider.minValue(), 20);
    EXPECT_FLOAT_EQ(s.slider.maxValue(), 80);
    EXPECT_EQ(s.low.count(), 1);
    EXPECT_EQ(s.high.count(), 1);
}

namespace rangetest {

// Drags row from onto the given point of the list (enter, move, drop), through the list's handlers.
void dropRow(ZUILIB::ZOrderListWidget &list, int from, QPoint at)
{
    const QPoint pressAt = list.visualItemRect(list.item(from)).center();
    QMouseEvent press(QEvent::MouseButtonPress, pressAt, list.viewport()->mapToGlobal(pressAt), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &press);
    QMimeData *mime = list.model()->mimeData({list.model()->index(from, 0)});
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    delete mime;
}

} // namespace rangetest

TEST(OrderListWidget, DropsReportRowPairs)
{
    struct Case
    {
        int from;
        int onto;
        bool below;
        int expectedTo;
    };
    const Case cases[] = {{0, 3, true, 3}, {3, 1, false, 1}, {0, 2, false, 1}, {3, 0, true, 1}};
    for (const Case &c : cases) {
        ZUILIB::ZOrderListWidget list;
        list.resize(200, 300);
        for (int i = 0; i < 5; ++i)
            list.addItem(QStringLiteral("row %1").arg(i));
        list.show();
        QSignalSpy moved(&list, &ZUILIB::ZOrderListWidget::itemPosChanged);
        const QRect target = list.visualItemRect(list.item(c.onto));
        const QPoint at(target.center().x(), c.below ? target.bottom() - 1 : target.top() + 1);
        rangetest::dropRow(list, c.from, at);
        ASSERT_EQ(moved.count(), 1) << c.from << "->" << c.onto;
        EXPECT_EQ(moved.at(0).at(0).toInt(), c.from);
        EXPECT_EQ(moved.at(0).at(1).toInt(), c.expectedTo) << c.from << "->" << c.onto;
    }
}

TEST(OrderListWidget, DropOutsideAnyRowEmitsNothing)
{
    ZUILIB::ZOrderListWidget list;
    list.resize(200, 300);
    for (int i = 0; i < 3; ++i)
        list.addItem(QStringLiteral("row %1").arg(i));
    list.show();
    QSignalSpy moved(&list, &ZUILIB::ZOrderListWidget::itemPosChanged);
    rangetest::dropRow(list, 0, QPoint(100, 280));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("row 0"));
}

TEST(CardWidget, PortsAreInactiveUntilGivenAKind)
{
    ZUILIB::ZCardWidget card;
    card.show();
    QSignalSpy clicked(&card, &ZUILIB::ZCardWidget::onControlClicked);
    ZCardInOutPortControl *port = card.port(2);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->text(), QStringLiteral("2"));
    EXPECT_EQ(port->mouseStateValue(), 3);
    const QPoint centre = port->rect().center();
    widgettest::press(port, centre);
    widgettest::release(port, centre);
    EXPECT_EQ(clicked.count(), 0);

    card.setPortKind(2, 3);
    EXPECT_EQ(port->mouseStateValue(), 0);
    widgettest::press(port, centre);
    EXPECT_EQ(port->mouseStateValue(), 2);
    widgettest::release(port, centre);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    // A release outside the port is no click
    widgettest::press(port, centre);
    widgettest::release(port, QPoint(-5, -5));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(CardWidget, FramesByStateKindAndSelection)
{
    const QImage picture(QStringLiteral(":/ZComboBoxButton/Resources/ZComboBoxButton/btn_zeta_inoutput.png"));
    ASSERT_FALSE(picture.isNull());
    const int kindWidth = picture.width() / 4;
    const int frameWidth = kindWidth / 4;
    auto frameOf = [&](int kind, int frame) {
        return picture.copy(kind * kindWidth + frame * frameWidth, 0, frameWidth, picture.height());
    };
    ZUILIB::ZCardWidget card;
    ZCardInOutPortControl *port = card.port(0);
    EXPECT_EQ(port->currentFrame(), frameOf(1, 0)); // inactive: frame 0 of kind 1
    card.setPortKind(0, 3);
    EXPECT_EQ(port->currentFrame(), frameOf(3, 3)); // normal: frame 3
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(port, &enter);
    EXPECT_EQ(port->currentFrame(), frameOf(3, 1)); // hover: frame 1
    card.setPortSelected(0, true);
    EXPECT_TRUE(card.isPortSelected(0));
    EXPECT_EQ(port->currentFrame(), frameOf(2, 1)); // selected: kind 2 whatever the own kind
    card.clearSelection();
    EXPECT_FALSE(card.isPortSelected(0));
    EXPECT_EQ(port->currentFrame(), frameOf(3, 1));
}

TEST(CardWidget, OutOfRangeIndexesAreIgnored)
{
    ZUILIB::ZCardWidget card;
    card.setPortKind(7, 1);
    card.setPortSelected(-1, true);
    card.setPortPicture(4, QStringLiteral(":/nothing.png"), 2);
    EXPECT_FALSE(card.isPortSelected(-1));
    EXPECT_FALSE(card.isPortSelected(4));
    card.setPortKind(1, 9); // an unknown kind leaves the port inactive
    EXPECT_EQ(card.port(1)->mouseStateValue(), 3);
    EXPECT_EQ(card.grab().toImage().pixelColor(1, 1), QColor(80, 81, 84));
}
