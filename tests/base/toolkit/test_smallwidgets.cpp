#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "toolkittestutil.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "base/toolkit/widgets/zclickedlabel.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/toolkit/widgets/zdigitlineedit.h"
#include "base/toolkit/widgets/zlineedit.h"
#include "surfaces/mediapanels/zlistwidget.h"
#include "base/toolkit/widgets/zplaylistedittreewidget.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/widgets/ztextticker.h"

namespace smallwidgetstest {

struct Group
{
    ZButtonGroup group;
    QList<QPushButton *> buttons;
    Group(std::initializer_list<int> widths, int alignment)
    {
        group.resize(300, 40);
        group.setAlignment(alignment);
        int id = 1;
        for (int w : widths) {
            auto *b = new QPushButton(&group);
            b->resize(w, 20);
            b->setCheckable(true);
            b->setProperty("buttonID", id);
            id <<= 1;
            group.addButton(b);
            buttons << b;
        }
    }
    void layout()
    {
        group.requestLayout();
        QCoreApplication::processEvents();
    }
};

QList<QPair<int, void *>> callbackCalls;
void recordClick(int id, void *user)
{
    callbackCalls.append({id, user});
}

} // namespace smallwidgetstest

using smallwidgetstest::Group;

TEST(ButtonGroup, LayoutByAlignment)
{
    struct Case
    {
        int alignment;
        int firstX;
    };
    // Widths 50 + 30 + 40 = 120, spacing 2 x 15 = 30, width 300: free 150
    for (const Case &c : {Case{1, 0}, Case{2, 150}, Case{4, 75}, Case{8, 0}}) {
        Group g({50, 30, 40}, c.alignment);
        g.layout();
        EXPECT_EQ(g.buttons[0]->pos(), QPoint(c.firstX, 10)) << c.alignment;
        EXPECT_EQ(g.buttons[1]->x(), c.firstX + 65);
        EXPECT_EQ(g.buttons[2]->x(), c.firstX + 110);
    }
}

TEST(ButtonGroup, HiddenButtonsTakeNoRoomButStillCount)
{
    Group g({50, 30, 40}, 2);
    g.buttons[1]->hide();
    g.layout();
    EXPECT_EQ(g.buttons[0]->x(), 150);
    EXPECT_EQ(g.buttons[2]->x(), 150 + 65);
}

TEST(ButtonGroup, CheckedByMaskAndLookupById)
{
    Group g({10, 10, 10}, 1);
    g.group.setButtonChecked(0x2 | 0x4, true);
    EXPECT_FALSE(g.buttons[0]->isChecked());
    EXPECT_TRUE(g.buttons[1]->isChecked());
    EXPECT_TRUE(g.buttons[2]->isChecked());
    g.group.setButtonChecked(0x100, true); // no match: all the opposite
    for (QPushButton *b : g.buttons)
        EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(g.group.buttonById(4), g.buttons[2]);
    EXPECT_EQ(g.group.buttonById(64), nullptr);
}

TEST(ButtonGroup, ClickCallbackNeedsAUserPointerAndANonNegativeId)
{
    Group g({10, 10}, 1);
    smallwidgetstest::callbackCalls.clear();
    g.group.setClickCallback(&smallwidgetstest::recordClick, nullptr);
    g.buttons[0]->click();
    EXPECT_TRUE(smallwidgetstest::callbackCalls.isEmpty());
    int user = 0;
    g.group.setClickCallback(&smallwidgetstest::recordClick, &user);
    g.buttons[1]->click();
    g.buttons[0]->setProperty("buttonID", -1);
    g.buttons[0]->click();
    ASSERT_EQ(smallwidgetstest::callbackCalls.size(), 1);
    EXPECT_EQ(smallwidgetstest::callbackCalls[0].first, 2);
    EXPECT_EQ(smallwidgetstest::callbackCalls[0].second, &user);
}

TEST(ClickedLabel, ClicksAndStyles)
{
    ZClickedLabel label;
    label.setKeyText(QStringLiteral("monitor-1"));
    QSignalSpy clicked(&label, &ZClickedLabel::clicked);
    widgettest::release(&label, QPoint(1, 1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("monitor-1"));
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("background:#2D4462; font:12px"));
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("background: transparent; font:12px"));
    label.setSelected(true);
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("background: #223D5D; font:12px"));
    QObject user;
    label.setUserObject(&user);
    EXPECT_EQ(label.userObject(), &user);
}

TEST(ComboBox, RefillingHookKeepsTheShownText)
{
    ZComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    box.setCurrentText(QStringLiteral("b"));
    int hides = 0;
    box.setBeforeShowHook([&]() {
        box.clear();
        box.addItems({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("d")});
    });
    box.setBeforeHideHook([&]() { ++hides; });
    box.showPopup();
    EXPECT_EQ(box.currentText(), QStringLiteral("b"));
    box.hidePopup();
    EXPECT_EQ(hides, 1);
    QSignalSpy focusOut(&box, &ZComboBox::focusOut);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(focusOut.count(), 1);
}

TEST(DigitLineEdit, OutOfRangeEditsPutTheLastValueBack)
{
    ZDigitLineEdit edit;
    edit.setRange(-10, 500);
    edit.setText(QStringLiteral("12"));
    edit.show();
    edit.setFocus();
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_9); // 129
    EXPECT_EQ(edit.text(), QStringLiteral("129"));
    QTest::keyClick(&edit, Qt::Key_9); // 1299 > 500
    EXPECT_EQ(edit.text(), QStringLiteral("129"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace); // empty counts as 0, inside the range
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClicks(&edit, QStringLiteral("-11"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1"));
}

TEST(LineEdit, ReportsFocusChanges)
{
    ZLineEdit edit;
    QSignalSpy in(&edit, &ZLineEdit::focusIn), out(&edit, &ZLineEdit::focusOut);
    QFocusEvent focusIn(QEvent::FocusIn), focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &focusIn);
    QApplication::sendEvent(&edit, &focusOut);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
}

TEST(Slider, PressJumpsRoundingAboveHalf)
{
    struct Case
    {
        int x;
        int value;
    };
    for (const Case &c : {Case{101, 50}, Case{102, 51}, Case{0, 0}, Case{199, 99}}) {
        ZSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.resize(200, 20);
        QSignalSpy clicked(&slider, &ZSlider::sliderClicked);
        widgettest::press(&slider, QPoint(c.x, 10));
        EXPECT_EQ(slider.value(), c.value) << c.x;
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(slider.pageStep(), 0);
    }
}

TEST(Slider, WheelIsSwallowed)
{
    QWidget parent;
    ZSlider slider(Qt::Horizontal, &parent);
    slider.setRange(0, 100);
    slider.setValue(40);
    slider.resize(200, 20);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    EXPECT_EQ(slider.value(), 40);
    EXPECT_TRUE(wheel.isAccepted());
}

TEST(PlayListEditTree, FilteredPressMakesTheRowCurrent)
{
    ZPlayListEditTreeWidget tree;
    tree.resize(200, 200);
    for (int i = 0; i < 3; ++i)
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row %1").arg(i)}));
    tree.show();
    tree.setHeaderHidden(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    auto *child = new QLabel(QStringLiteral("cell"), tree.viewport());
    child->installEventFilter(&tree);
    QTreeWidgetItem *target = tree.topLevelItem(2);
    const QPoint inTree = tree.visualItemRect(target).center();
    // itemAt reads the point mapped from global with the tree's own mapping
    const QPoint global = tree.mapToGlobal(inTree);
    QMouseEvent press(QEvent::MouseButtonPress, child->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(child, &press);
    EXPECT_EQ(tree.currentItem(), target);
}

TEST(ListWidget, DropAnnouncesAfterTheRowsMoved)
{
    ZListWidget list;
    list.resize(200, 200);
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    list.setDragDropMode(QAbstractItemView::InternalMove);
    QSignalSpy dropped(&list, &ZListWidget::drop_Signal);
    const QPoint pressAt = list.visualItemRect(list.item(1)).center();
    widgettest::press(list.viewport(), pressAt);
    EXPECT_EQ(list.pressRow(), 1);
    EXPECT_EQ(list.pressPosition(), pressAt);
    QMimeData *mime = list.model()->mimeData({list.model()->index(1, 0)});
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    EXPECT_EQ(list.dragEnterRow(), 0);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(dropped.count(), 1);
    delete mime;
}

TEST(TextTicker, ElidesAndScrollsRoundTheText)
{
    ZTextTicker ticker;
    ticker.resize(60, 20);
    ticker.setElidedText(QStringLiteral("0123456789abcdefghij"));
    EXPECT_TRUE(ticker.elidedTextValue().endsWith(QChar(0x2026)) || ticker.elidedTextValue().endsWith(QStringLiteral("...")));
    ticker.show();
    ticker.resize(2000, 20);
    EXPECT_EQ(ticker.elidedTextValue(), QStringLiteral("0123456789abcdefghij"));

    ticker.setElidedText(QStringLiteral("0123456789"));
    ticker.setScrolling(true);
    EXPECT_TRUE(ticker.isScrolling());
    for (int i = 0; i < 10; ++i)
        ticker.advance();
    EXPECT_EQ(ticker.scrollOffsetValue(), 10);
    ticker.advance();
    EXPECT_EQ(ticker.scrollOffsetValue(), 0); // 11 ticks: back to the start
    ticker.advance();
    ticker.setScrolling(false);
    EXPECT_EQ(ticker.scrollOffsetValue(), 0);
    EXPECT_FALSE(ticker.isScrolling());
}
