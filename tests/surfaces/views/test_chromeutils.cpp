#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "../../base/toolkit/toolkittestutil.h"
#include "model/effects/zmarqueestrip.h"
#include "surfaces/shell/widgets/zmaskwindget.h"
#include "surfaces/shell/widgets/zobjectcounter.h"
#include "base/core/zorvanecategory.h"
#include "surfaces/views/zproglistoncanvasdlg.h"
#include "surfaces/views/zprogstatepanel.h"
#include <QPushButton>
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/show/zprogramitem.h"
#include "surfaces/views/zpushbutton.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zmsgengine.h"

namespace chrometest {
struct Counted : ZObjectCounter<Counted>
{
};
} // namespace chrometest

TEST(ObjectCounter, CountsLiveObjectsAndCopies)
{
    using chrometest::Counted;
    const int before = Counted::count();
    auto *a = new Counted;
    auto *b = new Counted;
    {
        Counted c;
        EXPECT_EQ(Counted::count(), before + 3);
    }
    Counted copy(*a);
    EXPECT_EQ(Counted::count(), before + 3);
    copy = *b;
    EXPECT_EQ(Counted::count(), before + 3);
    delete a;
    EXPECT_EQ(Counted::count(), before + 2);
    delete b;
}

TEST(ZorvaneCategory, OneCategoryNamedZorvane)
{
    EXPECT_STREQ(zorvaneCategory().categoryName(), "Zorvane");
    EXPECT_EQ(&zorvaneCategory(), &zorvaneCategory());
}

TEST(MaskWindget, HideByNameHidesAtOnce)
{
    QWidget parent;
    auto *mask = new ZMaskWindget(&parent);
    parent.show();
    mask->setVisible(true);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_FALSE(mask->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(QMetaObject::invokeMethod(mask, "hide"));
    EXPECT_FALSE(mask->isVisible());
}

TEST(MarqueeStrip, PeriodZeroOrBelowKeepsThePreviousStrip)
{
    const QImage first = makeMarqueeStrip(1000, {QStringLiteral("red"), QStringLiteral("blue")});
    ASSERT_EQ(first.size(), QSize(6000, 1));
    EXPECT_TRUE(makeMarqueeStrip(0, {QStringLiteral("red")}).isNull());
    EXPECT_TRUE(makeMarqueeStrip(-3, {QStringLiteral("red")}).isNull());
    EXPECT_EQ(lastMarqueeStrip(), first);
}

TEST(MarqueeStrip, RedBlueRepeatsEveryPeriod)
{
    const QImage strip = makeMarqueeStrip(1000, {QStringLiteral("red"), QStringLiteral("blue")});
    for (int repeat = 0; repeat < 6; ++repeat) {
        const int base = repeat * 1000;
        EXPECT_GT(strip.pixelColor(base + 500, 0).red(), 230) << repeat;
        EXPECT_LT(strip.pixelColor(base + 500, 0).blue(), 25) << repeat;
        if (repeat > 0) {
            EXPECT_GT(strip.pixelColor(base, 0).blue(), 230) << repeat;
        }
        EXPECT_EQ(strip.pixelColor(base + 250, 0).alpha(), 255);
    }
    EXPECT_EQ(strip.pixel(3000, 0) >> 24, 0xffu);
}

TEST(MarqueeStrip, StripsAreTheCallersToKeep)
{
    const QImage kept = makeMarqueeStrip(1000, {QStringLiteral("red"), QStringLiteral("blue")});
    const QImage copy = kept.copy();
    makeMarqueeStrip(500, {QStringLiteral("green")});
    EXPECT_EQ(kept, copy);
}

TEST(MarqueeStrip, EmptyEntries)
{
    const QImage black = makeMarqueeStrip(1000, {});
    EXPECT_EQ(black.pixelColor(500, 0), QColor(0, 0, 0));
    // Only the first empty entry goes: "", "red", "" leaves red and an invalid (black) colour
    const QImage strip = makeMarqueeStrip(1000, {QString(), QStringLiteral("red"), QString()});
    EXPECT_GT(strip.pixelColor(500, 0).red(), 200);
    EXPECT_LT(strip.pixelColor(999, 0).red(), 40);
}

namespace chrometest {
struct StageFixture
{
    ZStageItem stage{QStringLiteral("{T30-STAGE}"), QStringLiteral("stage")};
    QList<ZProgramItem *> programs;
    ZStageItem *previous = ZStageManager::instance()->currentStage();
    explicit StageFixture(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *program = new ZProgramItem(QStringLiteral("{T30-P%1}").arg(i), QStringLiteral("program %1").arg(i));
            stage.createCanvas(QStringLiteral("{T30-C%1}").arg(i), QStringLiteral("c"))->setProgram(program);
            programs << program;
        }
        ZStageManager::instance()->setCurrentStage(&stage);
    }
    ~StageFixture()
    {
        ZStageManager::instance()->setCurrentStage(previous);
        qDeleteAll(programs);
    }
};
} // namespace chrometest

TEST(ProgListButton, PopupSizedByTheStagePrograms)
{
    chrometest::StageFixture fixture(10);
    QWidget canvas;
    canvas.resize(800, 600);
    auto *anchor = new QWidget(&canvas);
    anchor->resize(800, 500);
    auto *button = new ZPushButton(&canvas);
    auto *popup = new ZProgListOnCanvasDlg(&canvas);
    popup->hide();
    button->setProgListDlg(popup);
    button->setAnchorWidget(anchor);
    canvas.show();
    button->click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(375, 218));
    EXPECT_EQ(popup->pos(), QPoint(1, 500 - 164));
    EXPECT_EQ(popup->rowCount(), 10);
    button->click();
    EXPECT_TRUE(popup->isHidden());
}

TEST(ProgListButton, NameLabelFollowsTheMainProgram)
{
    chrometest::StageFixture fixture(1);
    fixture.stage.setRenderCanvas(fixture.stage.canvases().first());
    fixture.programs.first()->setName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QWidget canvas;
    auto *button = new ZPushButton(&canvas);
    auto *label = new QLabel(&canvas);
    button->setProgListDlg(new ZProgListOnCanvasDlg(&canvas));
    button->setNameLabel(label);
    // The stage tells of its new main program itself
    fixture.stage.setCurrentCanvas(fixture.stage.canvases().first());
    EXPECT_EQ(label->text(), QStringLiteral("ABCDEFGHIJKLMNOP..."));
    EXPECT_EQ(label->toolTip(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}

TEST(ProgListButton, PaintsThroughItsStatePainter)
{
    ZPushButton button;
    button.resize(20, 20);
    button.setCheckable(true);
    button.setChecked(true);
    int seen = -1;
    button.setPainter([&](QPainter &, int state) { seen = state; });
    button.grab();
    EXPECT_EQ(seen, 2);
}

// The popup's rows: the tick on the stage's current program, the eye that hides others' output
// but never the current program's, the name cut at 46 bytes, and the name that makes current.
TEST(ProgListButton, RowsMarkTheCurrentProgramAndItsEyeIsRefused)
{
    // Programs that render on the stage, so that their output can be shown and hidden
    chrometest::StageFixture fixture(0);
    for (int i = 0; i < 3; ++i) {
        auto *program = new ZProgramItem(QStringLiteral("{T30-R%1}").arg(i), QStringLiteral("program %1").arg(i));
        program->startRender(&fixture.stage, true);
        ASSERT_TRUE(program->renderCanvas());
        fixture.programs << program;
    }
    fixture.stage.setRenderCanvas(fixture.programs.first()->renderCanvas());
    fixture.programs.at(1)->setName(QString(30, QChar(0x8282))); // 60 bytes
    fixture.programs.at(2)->setName(QStringLiteral("short"));
    QWidget canvas;
    canvas.resize(800, 600);
    auto *button = new ZPushButton(&canvas);
    auto *popup = new ZProgListOnCanvasDlg(&canvas);
    popup->hide();
    button->setProgListDlg(popup);
    canvas.show();
    button->click();
    ASSERT_EQ(popup->rowCount(), 3);
    const QList<ZProgStatePanel *> rows = popup->rows();
    EXPECT_FALSE(rows.at(0)->currentMark()->isChecked()) << "the current program's tick";
    EXPECT_TRUE(rows.at(1)->currentMark()->isChecked());
    EXPECT_EQ(rows.at(1)->nameButton()->text(), QString(23, QChar(0x8282)) + QStringLiteral("..."));
    EXPECT_EQ(rows.at(2)->nameButton()->text(), QStringLiteral("short"));

    ASSERT_TRUE(fixture.programs.at(0)->isVisible());
    rows.at(0)->eye()->click();
    EXPECT_FALSE(rows.at(0)->eye()->isChecked()) << "the current program cannot be hidden here";
    EXPECT_TRUE(fixture.programs.at(0)->isVisible());
    rows.at(2)->eye()->click();
    EXPECT_TRUE(rows.at(2)->eye()->isChecked());
    EXPECT_FALSE(fixture.programs.at(2)->isVisible());
    rows.at(2)->eye()->click();
    EXPECT_TRUE(fixture.programs.at(2)->isVisible());
    EXPECT_TRUE(popup->isVisible()) << "the eye keeps the popup";

    // The name makes the program current and closes the popup; the next opening ticks it.
    QSignalSpy closed(popup, &ZProgListOnCanvasDlg::deleteDlg);
    rows.at(2)->nameButton()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(popup->isHidden());
    EXPECT_EQ(fixture.stage.mainProgram(), fixture.programs.at(2));
    button->click();
    ASSERT_EQ(popup->rowCount(), 3);
    EXPECT_FALSE(popup->rows().at(2)->currentMark()->isChecked());
    EXPECT_TRUE(popup->rows().at(0)->currentMark()->isChecked());
    // A row already current still closes the popup.
    popup->rows().at(2)->currentMark()->click();
    EXPECT_TRUE(popup->isHidden());
}

TEST(ProgListButton, AStageWithoutProgramsGivesAnEmptyPopup)
{
    chrometest::StageFixture fixture(0);
    ZProgListOnCanvasDlg popup;
    popup.updateProgList();
    EXPECT_EQ(popup.rowCount(), 0);
}
