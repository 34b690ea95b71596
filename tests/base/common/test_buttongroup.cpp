#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "base/common/widgets/zsimplebuttongroup.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/common/widgets/ztooltip.h"
#include "widgettestutil.h"

namespace buttongrouptest {

void sendMove(QWidget *w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void sendPlain(QWidget *w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(w, &event);
}

// A parent 400 x 300 with a group of two buttons at (100, 200, 200, 40); the fade-out timer is
// captured instead of waited for.
struct Fixture
{
    QWidget parent;
    ZSimpleButtonGroup *group;
    QList<std::function<void()>> scheduled;
    QList<int> delays;
    int layouts = 0;

    Fixture()
    {
        parent.resize(400, 300);
        group = new ZSimpleButtonGroup(&parent);
        group->setScheduler([this](int ms, std::function<void()> f) {
            delays << ms;
            scheduled << f;
        });
        group->addButton(new QPushButton(QStringLiteral("Play")), QSize(40, 40));
        group->addButton(new QPushButton(QStringLiteral("Stop")), QSize(40, 40));
        group->setGeometry(100, 200, 200, 40);
    }
    void runScheduled()
    {
        const auto due = scheduled;
        scheduled.clear();
        for (const auto &f : due)
            f();
    }
    void finishAnimation()
    {
        QPropertyAnimation *a = group->animation();
        if (a->state() == QAbstractAnimation::Running)
            a->setCurrentTime(a->duration());
    }
};

} // namespace buttongrouptest

using buttongrouptest::sendMove;
using buttongrouptest::sendPlain;

TEST(SimpleButtonGroup, ConstructionSetsUpParentAndAnimation)
{
    buttongrouptest::Fixture f;
    EXPECT_TRUE(f.parent.hasMouseTracking());
    EXPECT_EQ(f.group->animation()->duration(), 500);
    EXPECT_EQ(f.group->animation()->propertyName(), QByteArray("opacity"));
    EXPECT_EQ(f.group->buttons().size(), 2);
    EXPECT_EQ(f.group->buttons().at(0)->size(), QSize(40, 40));
    EXPECT_EQ(f.group->buttons().at(0)->parentWidget(), f.group);
}

TEST(SimpleButtonGroup, FadesOutFiveSecondsAfterShowWithPointerOutside)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    ASSERT_EQ(f.delays, QList<int>{5000});
    EXPECT_TRUE(f.group->isVisible());
    f.runScheduled();
    EXPECT_FALSE(f.group->isShownTarget());
    EXPECT_EQ(f.group->animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(f.group->animation()->startValue().toDouble(), 1.0);
    EXPECT_EQ(f.group->animation()->endValue().toDouble(), 0.0);
    EXPECT_TRUE(f.group->isVisible()); // still fading
    f.finishAnimation();
    EXPECT_FALSE(f.group->isVisible());
}

TEST(SimpleButtonGroup, StaysWhilePointerInsideParent)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    sendPlain(&f.parent, QEvent::Enter);
    f.runScheduled();
    EXPECT_TRUE(f.group->isShownTarget());
    EXPECT_TRUE(f.group->isVisible());
}

TEST(SimpleButtonGroup, LeaveFadesOutAndHoverFadesIn)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    sendPlain(&f.parent, QEvent::Leave);
    f.finishAnimation();
    EXPECT_FALSE(f.group->isVisible());

    sendMove(&f.parent, QPoint(150, 210)); // over the group
    EXPECT_TRUE(f.group->isVisible());
    EXPECT_EQ(f.group->animation()->startValue().toDouble(), 0.0);
    EXPECT_EQ(f.group->animation()->endValue().toDouble(), 1.0);
    f.finishAnimation();

    sendMove(&f.parent, QPoint(10, 10)); // away from it
    EXPECT_FALSE(f.group->isShownTarget());
    f.finishAnimation();
    EXPECT_FALSE(f.group->isVisible());
}

struct HoverCase
{
    QPoint pos;
    bool grow;
    bool shown;
};

inline std::ostream &operator<<(std::ostream &os, const HoverCase &c)
{
    return os << c.pos.x() << "," << c.pos.y() << (c.grow ? " grown" : "");
}

class SimpleButtonGroupHover : public ::testing::TestWithParam<HoverCase>
{
};

TEST_P(SimpleButtonGroupHover, HoverRectangle)
{
    const HoverCase c = GetParam();
    buttongrouptest::Fixture f;
    if (c.grow)
        f.group->setHoverRectAdjuster([](QRect &r) { r.adjust(-20, -20, 20, 20); });
    f.parent.show();
    sendPlain(&f.parent, QEvent::Leave);
    f.finishAnimation();
    sendMove(&f.parent, c.pos);
    EXPECT_EQ(f.group->isShownTarget(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimpleButtonGroupHover,
                         ::testing::Values(HoverCase{{150, 210}, false, true}, HoverCase{{150, 185}, false, false},
                                           HoverCase{{150, 185}, true, true}, HoverCase{{85, 210}, true, true},
                                           HoverCase{{75, 210}, true, false}, HoverCase{{319, 259}, true, true}));

TEST(SimpleButtonGroup, MoveWithButtonHeldChangesNothing)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    sendMove(&f.parent, QPoint(10, 10), Qt::LeftButton);
    EXPECT_TRUE(f.group->isShownTarget());
    EXPECT_NE(f.group->animation()->state(), QAbstractAnimation::Running);
}

TEST(SimpleButtonGroup, LayoutIsBuiltOnceAndOnFirstShow)
{
    buttongrouptest::Fixture f;
    int builds = 0;
    QList<QWidget *> seen;
    f.group->setLayoutBuilder([&](QWidget *group, QList<QWidget *> buttons) {
        ++builds;
        seen = buttons;
        EXPECT_EQ(group, f.group);
    });
    EXPECT_EQ(builds, 0);
    f.parent.show();
    f.parent.hide();
    f.parent.show();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(seen, f.group->buttons());
}

TEST(SimpleButtonGroup, DefaultLayoutPutsButtonsSideBySide)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    QApplication::processEvents();
    const auto buttons = f.group->buttons();
    EXPECT_EQ(buttons.at(0)->y(), buttons.at(1)->y());
    EXPECT_LT(buttons.at(0)->x(), buttons.at(1)->x());
}

TEST(SimpleButtonGroup, ForcedHiddenWinsOverHoverUntilReleased)
{
    buttongrouptest::Fixture f;
    f.parent.show();
    sendPlain(&f.parent, QEvent::Leave);
    f.finishAnimation();
    sendMove(&f.parent, QPoint(150, 210)); // fade-in running
    ASSERT_EQ(f.group->animation()->state(), QAbstractAnimation::Running);
    f.group->setForcedHidden(true);
    EXPECT_FALSE(f.group->isVisible());
    EXPECT_NE(f.group->animation()->state(), QAbstractAnimation::Running);

    sendMove(&f.parent, QPoint(10, 10));
    sendMove(&f.parent, QPoint(150, 210));
    EXPECT_FALSE(f.group->isVisible());

    f.group->setForcedHidden(false);
    EXPECT_FALSE(f.group->isVisible()); // auto fade: the pointer decides
    sendMove(&f.parent, QPoint(151, 210));
    EXPECT_TRUE(f.group->isVisible());
}

TEST(SimpleButtonGroup, WithoutAutoFadeTheOwnerDecides)
{
    buttongrouptest::Fixture f;
    f.group->setAutoFade(false);
    f.parent.show();
    sendPlain(&f.parent, QEvent::Leave);
    f.runScheduled();
    EXPECT_TRUE(f.group->isVisible());
    f.group->setForcedHidden(true);
    EXPECT_FALSE(f.group->isVisible());
    f.group->setForcedHidden(false);
    EXPECT_TRUE(f.group->isVisible());
}

TEST(SimpleButtonGroup, GeometryAdjusterFollowsParentResize)
{
    buttongrouptest::Fixture f;
    f.group->geometryAdjuster = [&f](QRect &r) {
        r.moveBottom(f.parent.height() - 1);
        r.moveLeft((f.parent.width() - r.width()) / 2);
    };
    f.parent.show();
    f.parent.resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(f.group->geometry(), QRect(200, 460, 200, 40));
}

TEST(SimpleButtonGroup, PaintsDarkBackgroundWithRoundTopCorners)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *group = new ZSimpleButtonGroup(&parent);
    group->setGeometry(0, 0, 100, 40);
    const QImage img = group->grab().toImage();
    const QColor dark(29, 29, 29);
    EXPECT_EQ(img.pixelColor(50, 20), dark);
    EXPECT_EQ(img.pixelColor(0, 39), dark);  // bottom corners are square
    EXPECT_EQ(img.pixelColor(99, 39), dark);
    EXPECT_NE(img.pixelColor(0, 0), dark);   // top corners are round
    EXPECT_NE(img.pixelColor(99, 0), dark);
}

TEST(SimpleButtonGroup, ScheduledFadeOutIsSafeAfterDestruction)
{
    std::function<void()> later;
    {
        QWidget parent;
        auto *group = new ZSimpleButtonGroup(&parent);
        group->setScheduler([&later](int, std::function<void()> f) { later = f; });
        parent.show();
    }
    ASSERT_TRUE(bool(later));
    later(); // must not touch the deleted group
}

TEST(TableWidget, ReportsCellAndRowChanges)
{
    QStandardItemModel model(3, 3);
    ZTableWidget table;
    table.setModel(&model);
    table.setCurrentIndex(model.index(0, 0));
    QSignalSpy items(&table, &ZTableWidget::currentItemChanged);
    QSignalSpy rows(&table, &ZTableWidget::currentRowChanged);

    struct Step
    {
        int row, column;
        bool rowSignal;
    };
    const Step steps[] = {{0, 1, false}, {0, 2, false}, {2, 2, true}, {1, 0, true}, {1, 1, false}};
    int expectedItems = 0, expectedRows = 0;
    int lastRow = 0;
    for (const Step &s : steps) {
        table.setCurrentIndex(model.index(s.row, s.column));
        ++expectedItems;
        ASSERT_EQ(items.count(), expectedItems);
        EXPECT_EQ(items.last().at(0).toModelIndex(), model.index(s.row, s.column));
        if (s.rowSignal) {
            ++expectedRows;
            ASSERT_EQ(rows.count(), expectedRows);
            EXPECT_EQ(rows.last().at(0).toInt(), s.row);
            EXPECT_EQ(rows.last().at(1).toInt(), lastRow);
        }
        EXPECT_EQ(rows.count(), expectedRows);
        lastRow = s.row;
    }
}

TEST(ToolTip, CoversParentAndRegistersAsLiveInstance)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *tip = new ZToolTip(&parent);
    EXPECT_EQ(ZToolTip::instance(), tip);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(tip->geometry(), QRect(0, 0, 300, 200));

    parent.show();
    parent.resize(500, 100);
    QApplication::processEvents();
    EXPECT_EQ(tip->geometry(), QRect(0, 0, 500, 100));

    auto *second = new ZToolTip(&parent);
    EXPECT_EQ(ZToolTip::instance(), second);
    delete tip; // destroying either clears the instance
    EXPECT_EQ(ZToolTip::instance(), nullptr);
    delete second;
    EXPECT_EQ(ZToolTip::instance(), nullptr);
}

TEST(ToolTip, PaintsThroughItsCallback)
{
    QWidget parent;
    parent.resize(60, 40);
    ZToolTip tip(&parent);
    QSignalSpy none(&tip, &QObject::destroyed);
    const QImage blank = tip.grab().toImage();
    EXPECT_NE(blank.pixelColor(30, 20), QColor(Qt::red));
    tip.setPainter([](QPainter &p) { p.fillRect(QRect(0, 0, 30, 40), Qt::red); });
    const QImage painted = tip.grab().toImage();
    EXPECT_EQ(painted.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_NE(painted.pixelColor(50, 20), QColor(Qt::red));
}
