// The key-frame dialog and the time-effect dialog, offscreen: what they show, live edits and
// Cancel.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectitemcatalogue.h"
#include "surfaces/timeline/effects/zeffectpointsetdlg.h"
#include "surfaces/timeline/effects/ztimeeffecttsetdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {
ZEffectLine::Pos addKey(ZEffectLine &line, int time, double value)
{
    ZEffectPoint point(time, value, &line);
    auto &points = line.points();
    const ZEffectLine::Pos at = points.insert(std::prev(points.end()), point);
    line.sortPoints();
    return at;
}
} // namespace

TEST(KeyFrameDialog, ShowsTheKeyFrameAndEditsItAtOnce)
{
    ZEffectLine line(nullptr, 0, _Attribute{"旋转", "%1°", 0, 0, 360, false}, 0);
    addKey(line, 40000, 10);
    const ZEffectLine::Pos key = addKey(line, 83456, 30);
    addKey(line, 90000, 10);
    ZEffectPointSetDlg dialog(&line, key);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("旋转"));
    EXPECT_EQ(dialog.timeEdit()->text(), "0:01:23.456");
    EXPECT_EQ(dialog.valueBox()->suffix(), QString::fromUtf8("°"));
    EXPECT_EQ(dialog.valueBox()->minimum(), -999999999) << "no minimum given";
    EXPECT_EQ(dialog.valueBox()->maximum(), 999999999);
    EXPECT_EQ(dialog.valueBox()->decimals(), 2);
    EXPECT_DOUBLE_EQ(dialog.valueBox()->value(), 30);
    EXPECT_FALSE(dialog.pointTypeButton()->isChecked());
    int changes = 0;
    QObject::connect(&line, &ZEffectLine::lineChanged, [&changes] { ++changes; });

    dialog.timeEdit()->setTime(QTime(0, 0, 10));
    EXPECT_EQ(key->time, 10000);
    EXPECT_EQ(std::next(line.points().begin()), key) << "re-sorted before the key frame at 40 s";
    dialog.valueBox()->setValue(75.5);
    EXPECT_DOUBLE_EQ(key->value, 75.5);
    EXPECT_DOUBLE_EQ(line.valueAt(10000), 75.5);
    dialog.pointTypeButton()->click();
    EXPECT_EQ(key->pointType, int(ZEffectPoint::PointSmooth));
    EXPECT_EQ(changes, 3);

    dialog.onCancel();
    EXPECT_EQ(key->time, 83456);
    EXPECT_DOUBLE_EQ(key->value, 30);
    EXPECT_EQ(key->pointType, int(ZEffectPoint::PointLinear));
    EXPECT_EQ(key->inHandle, QPointF()) << "linear again, no handles";
    EXPECT_EQ(std::prev(line.points().end(), 3), key) << "back in its place";
}

TEST(KeyFrameDialog, AKeyFrameGoneWithAReloadIsLeftAlone)
{
    ZEffectLine line(nullptr, 0, _Attribute{"透明度", "%1%", 3, 0, 100, true}, 0);
    const ZEffectLine::Pos key = addKey(line, 5000, 40);
    ZEffectPointSetDlg dialog(&line, key);
    // A peer's change reloads the points
    ZEffectLine other(nullptr, 0, line.attribute(), 0);
    addKey(other, 7000, 90);
    const QVariant stored = other.writePoints();
    line.readPoints(stored);
    ASSERT_FALSE(line.holds(key));
    dialog.valueBox()->setValue(10);
    dialog.timeEdit()->setTime(QTime(0, 0, 1));
    dialog.pointTypeButton()->click();
    dialog.onCancel();
    EXPECT_EQ(line.writePoints(), stored) << "the reloaded points stay as read";
}

TEST(KeyFrameDialog, ValueBoxesFollowTheAttributesBounds)
{
    struct Case
    {
        _Attribute attribute;
        double min, max;
        int decimals;
        const char *suffix;
    };
    const Case cases[] = {
        {_Attribute{"a", "%1%", 3, 0, 100, true}, 0, 100, 0, "%"},
        {_Attribute{"b", "%1px", 1, 1, 1000, true}, 1, 999999999, 0, "px"},
        {_Attribute{"c", "%1", 2, -5, 5, false}, -999999999, 5, 2, ""},
    };
    for (const Case &c : cases) {
        QDoubleSpinBox box;
        setupEffectValueBox(&box, c.attribute);
        EXPECT_EQ(box.minimum(), c.min) << c.attribute.name.toStdString();
        EXPECT_EQ(box.maximum(), c.max) << c.attribute.name.toStdString();
        EXPECT_EQ(box.decimals(), c.decimals) << c.attribute.name.toStdString();
        EXPECT_EQ(box.suffix(), QString::fromUtf8(c.suffix));
    }
}

TEST(TimeEffectDialog, OneRowPerLineAtTheTimeAndCancelUndoesTheEdit)
{
    std::unique_ptr<ZEffectItem> position(createEffectItemWithValues(0, nullptr, {10, 20}));
    ASSERT_EQ(position->lineCount(), 2);
    position->line(1)->setValueAt(2000, 60, true);
    position->line(1)->setValueAt(0, 20, true);
    const ZDataPack firstLine = position->line(0)->pack();
    ZTimeEffecttSetDlg dialog(position.get(), 1000);
    EXPECT_EQ(dialog.height(), 2 * 48 - 26);
    EXPECT_GE(dialog.width(), 40 + 215);
    EXPECT_EQ(dialog.label(0)->text(), position->line(0)->attribute().name + ":");
    EXPECT_DOUBLE_EQ(dialog.valueBox(0)->value(), 10);
    EXPECT_DOUBLE_EQ(dialog.valueBox(1)->value(), 40) << "the value at 1000 ms";
    EXPECT_EQ(dialog.valueBox(1)->geometry().top(), 48);

    // Typed and confirmed: a key frame at the pointer (0 without a program)
    dialog.show();
    QDoubleSpinBox *x = dialog.valueBox(0);
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "42");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_TRUE(position->line(0)->hasKeyFrames());
    EXPECT_DOUBLE_EQ(position->valuesAt(0).at(0), 42);

    dialog.onCancel();
    EXPECT_FALSE(position->line(0)->hasKeyFrames()) << "the added key frame went";
    EXPECT_DOUBLE_EQ(position->valuesAt(0).at(0), 10);
    EXPECT_DOUBLE_EQ(position->valuesAt(1000).at(1), 40) << "the other line unchanged";
    EXPECT_TRUE(position->line(0)->pack() == firstLine) << "the saved pack stays the item's";
    EXPECT_EQ(position->pack().child(0).value("points"), position->line(0)->pack().value("points"));
}
