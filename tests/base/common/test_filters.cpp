#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QToolButton>
#include <QVariant>

#include "widgettestutil.h"
#include "base/common/widgets/zadaptivefilter.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "base/common/widgets/zeventtriggereventfilter.h"
#include "base/common/widgets/zpropertychangedeventfilter.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/common/widgets/ztoolbuttonadptivewidth.h"

TEST(AdaptiveFilter, ReportsEveryResizeOfTheParent)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto *line = new QWidget(&parent);
    auto *filter = new ZAdaptiveFilter(line);
    EXPECT_EQ(filter->parent(), line);

    parent.resize(250, 120); // no callback yet: nothing happens
    QList<QSize> sizes;
    filter->setCallback([&sizes, line](QWidget *w, QSize size) {
        EXPECT_EQ(w, line);
        sizes << size;
    });
    parent.resize(300, 150);
    parent.resize(320, 160);
    line->resize(10, 10); // the widget's own resize is not reported
    EXPECT_EQ(sizes, (QList<QSize>{{300, 150}, {320, 160}}));
    delete line; // the filter dies with its widget; later resizes are harmless
    parent.resize(100, 100);
}

struct StripeCase
{
    int height;
    QColor first, second, frame;
    bool custom;
};

inline std::ostream &operator<<(std::ostream &os, const StripeCase &c)
{
    return os << c.height << (c.custom ? " custom" : "");
}

class StripedBackground : public ::testing::TestWithParam<StripeCase>
{
};

TEST_P(StripedBackground, AlternatingRowsFromTheTop)
{
    const StripeCase c = GetParam();
    QWidget widget;
    widget.resize(60, 6 * c.height);
    ZBrushBackgroundFilter *filter = c.custom
        ? makeStripedBackgroundFilter(c.height, qMakePair(c.first, c.second), c.frame, &widget)
        : makeStripedBackgroundFilter(c.height, &widget);
    EXPECT_EQ(filter->parent(), &widget);
    EXPECT_EQ(filter->frameColor(), c.frame);
    widget.installEventFilter(filter);
    const QImage shot = widget.grab().toImage();
    for (int row = 0; row < 6; ++row) {
        const QColor expected = row % 2 ? c.second : c.first;
        EXPECT_EQ(shot.pixelColor(30, row * c.height + 1), expected) << row;
        EXPECT_EQ(shot.pixelColor(30, row * c.height + c.height - 2), expected) << row;
    }
    if (c.frame.alpha() == 255) {
        EXPECT_EQ(shot.pixelColor(0, 10), c.frame);
        EXPECT_EQ(shot.pixelColor(59, 10), c.frame);
        EXPECT_EQ(shot.pixelColor(30, 6 * c.height - 1), c.frame);
    } else {
        EXPECT_EQ(shot.pixelColor(0, 1), c.first);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StripedBackground,
                         ::testing::Values(StripeCase{28, QColor("#2a2a2b"), QColor("#3c3d41"), QColor(0, 0, 0, 0), false},
                                           StripeCase{30, QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green), true},
                                           StripeCase{5, QColor(Qt::white), QColor(Qt::black), QColor(0, 0, 0, 0), true}));

TEST(BrushBackgroundFilter, PaintsUnderTheWidgetsOwnPainting)
{
    struct Painted : QWidget
    {
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(0, 0, 10, 10, Qt::yellow); }
    } widget;
    widget.resize(40, 40);
    ZBrushBackgroundFilter filter(QBrush(Qt::magenta), nullptr);
    filter.setFrameColor(Qt::cyan);
    widget.installEventFilter(&filter);
    const QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::magenta));
    EXPECT_EQ(shot.pixelColor(39, 20), QColor(Qt::cyan));
    EXPECT_EQ(shot.pixelColor(20, 39), QColor(Qt::cyan));
}

TEST(EventTriggerFilter, CallsBackForItsEventTypeOnly)
{
    QWidget watched;
    QList<int> types;
    auto *filter = new ZEventTriggerEventFilter(&watched, QEvent::FocusIn, [&types](QEvent *e) { types << e->type(); });
    EXPECT_EQ(filter->parent(), &watched);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(&watched, &in);
    QApplication::sendEvent(&watched, &out);
    QApplication::sendEvent(&watched, &in);
    EXPECT_EQ(types, (QList<int>{QEvent::FocusIn, QEvent::FocusIn}));
    EXPECT_TRUE(in.isAccepted()); // the watched object still got it
}

TEST(PropertyChangedFilter, ReportsNameAndNewValue)
{
    QObject watched;
    QList<QPair<QString, QVariant>> seen;
    new ZPropertyChangedEventFilter(&watched, [&seen](QString name, QVariant value) { seen << qMakePair(name, value); });
    watched.setProperty("x", 1);
    watched.setProperty("label", QStringLiteral("按钮"));
    watched.setProperty("x", QVariant()); // removed
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.at(0).first, QStringLiteral("x"));
    EXPECT_EQ(seen.at(0).second, QVariant(1));
    EXPECT_EQ(seen.at(1).second.toString(), QStringLiteral("按钮"));
    EXPECT_EQ(seen.at(2).first, QStringLiteral("x"));
    EXPECT_FALSE(seen.at(2).second.isValid());
}

TEST(ToolButtonAdaptiveWidth, ButtonIsAsWideAsItsTextPlusMargin)
{
    QWidget window;
    auto *button = new ZUILIB::ZToolButton(&window);
    button->setText(QStringLiteral("艺术字 Art text"));
    new ZToolButtonAdptiveWidth(button, 20);
    auto *plain = new QToolButton(&window);
    plain->setText(QStringLiteral("艺术字 Art text"));
    new ZToolButtonAdptiveWidth(plain, 20);
    plain->resize(33, 20);
    button->resize(33, 20);
    window.show();
    QApplication::processEvents();
    const int text = QFontMetrics(button->font()).boundingRect(button->text()).width();
    EXPECT_EQ(button->width(), text + 20);
    EXPECT_EQ(button->minimumWidth(), text + 20);
    EXPECT_EQ(plain->width(), 33); // not a toolkit button: ignored

    button->setText(QStringLiteral("A"));
    button->resize(200, 24); // any resize re-measures the text
    QApplication::processEvents();
    EXPECT_EQ(button->width(), QFontMetrics(button->font()).boundingRect(QStringLiteral("A")).width() + 20);
}

