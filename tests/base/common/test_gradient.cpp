#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "widgettestutil.h"
#include "base/common/widgets/zgradientcolorbar.h"
#include "base/common/widgets/zgradientcreator.h"
#include "base/common/widgets/zsubcolordialog.h"

namespace gradienttest {

// Width 209 gives a bar of 200 pixels: position t sits at x = 4 + 200 t.
struct Editor
{
    ZGradientCreator editor;
    QSignalSpy changed{&editor, &ZGradientCreator::changed};
    Editor()
    {
        editor.resize(209, 32);
        editor.show();
    }
    static int x(double t) { return int(200 * t + 4); }
    void hoverAt(QPoint p) { widgettest::hover(&editor, p); }
    void doubleClickAt(QPoint p)
    {
        hoverAt(p);
        widgettest::press(&editor, p);
        widgettest::release(&editor, p);
        widgettest::doubleClick(&editor, p);
        widgettest::release(&editor, p);
    }
    void deleteKey() { QTest::keyClick(&editor, Qt::Key_Delete); }
    QGradientStops lastChanged() const { return changed.last().at(0).value<QGradientStops>(); }
};

QGradientStops stops(std::initializer_list<QGradientStop> list)
{
    return QGradientStops(list);
}

// Answers the next modal colour dialog with a colour, or cancels it when the colour is invalid.
void answerColorDialog(QColor colour, bool *seen)
{
    QTimer::singleShot(0, [colour, seen]() {
        auto *dialog = qobject_cast<ZUILIB::ZSubColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *seen = dialog->testOption(QColorDialog::ShowAlphaChannel);
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace gradienttest

using gradienttest::Editor;
using gradienttest::stops;

TEST(GradientCreator, NewEditorHoldsWhiteToBlack)
{
    Editor e;
    EXPECT_EQ(e.editor.height(), 32);
    EXPECT_EQ(e.editor.gradientStops(), stops({{0.0, Qt::white}, {1.0, Qt::black}}));
    EXPECT_EQ(e.editor.selectedStop(), -1);
    EXPECT_TRUE(e.editor.hasMouseTracking());
}

struct AddCase
{
    const char *name;
    QGradientStops start;
    double t;
    QGradientStops expected;
};

inline std::ostream &operator<<(std::ostream &os, const AddCase &c)
{
    return os << c.name;
}

class GradientCreatorAdd : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(GradientCreatorAdd, DoubleClickOnTheBarAddsAnInterpolatedStop)
{
    const AddCase &c = GetParam();
    Editor e;
    e.editor.setGradientStops(c.start);
    e.doubleClickAt(QPoint(Editor::x(c.t), 5));
    ASSERT_EQ(e.changed.count(), 1);
    const QGradientStops got = e.editor.gradientStops();
    ASSERT_EQ(got.size(), c.expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got.at(i).first, c.expected.at(i).first, 1e-9) << i;
        EXPECT_EQ(got.at(i).second, c.expected.at(i).second) << i;
    }
    EXPECT_EQ(e.lastChanged(), got);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientCreatorAdd,
    ::testing::Values(
        AddCase{"middle grey", stops({{0.0, Qt::white}, {1.0, Qt::black}}), 0.5,
                stops({{0.0, Qt::white}, {1.0, Qt::black}, {0.5, QColor(127, 127, 127, 255)}})},
        AddCase{"before first", stops({{0.25, Qt::red}, {0.75, Qt::blue}}), 0.1,
                stops({{0.25, Qt::red}, {0.75, Qt::blue}, {0.1, Qt::red}})},
        AddCase{"after last", stops({{0.25, Qt::red}, {0.75, Qt::blue}}), 0.9,
                stops({{0.25, Qt::red}, {0.75, Qt::blue}, {0.9, Qt::blue}})},
        AddCase{"sorted first", stops({{0.8, Qt::blue}, {0.2, Qt::red}}), 0.5,
                stops({{0.2, Qt::red}, {0.8, Qt::blue}, {0.5, QColor(127, 0, 127)}})},
        AddCase{"alpha", stops({{0.0, QColor(0, 0, 0, 0)}, {1.0, QColor(200, 100, 50, 255)}}), 0.25,
                stops({{0.0, QColor(0, 0, 0, 0)}, {1.0, QColor(200, 100, 50, 255)}, {0.25, QColor(50, 25, 12, 63)}})},
        AddCase{"at a stop", stops({{0.0, Qt::white}, {0.5, Qt::red}, {1.0, Qt::black}}), 0.5,
                stops({{0.0, Qt::white}, {0.5, Qt::red}, {1.0, Qt::black}, {0.5, Qt::red}})},
        AddCase{"empty list", QGradientStops(), 0.5, stops({{0.5, Qt::white}})}));

TEST(GradientCreator, DraggingAMarkerMovesItsStopClamped)
{
    Editor e;
    const QPoint marker(Editor::x(1.0), 25);
    e.hoverAt(marker);
    EXPECT_EQ(e.editor.selectedStop(), 1);
    widgettest::press(&e.editor, marker);
    widgettest::drag(&e.editor, QPoint(Editor::x(0.75), 25));
    EXPECT_NEAR(e.editor.gradientStops().at(1).first, 0.75, 1e-9);
    widgettest::drag(&e.editor, QPoint(Editor::x(0.25), -300)); // vertical distance does not matter
    EXPECT_NEAR(e.editor.gradientStops().at(1).first, 0.25, 1e-9);
    widgettest::drag(&e.editor, QPoint(900, 500));
    EXPECT_EQ(e.editor.gradientStops().at(1).first, 1.0);
    widgettest::drag(&e.editor, QPoint(-900, 10));
    EXPECT_EQ(e.editor.gradientStops().at(1).first, 0.0);
    widgettest::release(&e.editor, QPoint(-900, 10));
    EXPECT_EQ(e.changed.count(), 4); // one per move step
    // Dragged past the other stop, it keeps its index and colour
    EXPECT_EQ(e.editor.gradientStops().at(1).second, QColor(Qt::black));
    EXPECT_EQ(e.editor.gradientStops().at(0), QGradientStop(0.0, Qt::white));

    widgettest::drag(&e.editor, QPoint(100, 25)); // released: no drag
    EXPECT_EQ(e.changed.count(), 4);
}

TEST(GradientCreator, PressOnTheBarOrEmptySpaceDragsNothing)
{
    Editor e;
    for (QPoint start : {QPoint(100, 5), QPoint(100, 25)}) {
        e.hoverAt(start);
        widgettest::press(&e.editor, start);
        widgettest::drag(&e.editor, start + QPoint(50, 0));
        widgettest::release(&e.editor, start + QPoint(50, 0));
    }
    EXPECT_EQ(e.changed.count(), 0);
    EXPECT_EQ(e.editor.gradientStops(), stops({{0.0, Qt::white}, {1.0, Qt::black}}));
}

struct DeleteCase
{
    const char *name;
    QGradientStops start;
    QPoint pointer;
    QGradientStops expected;
};

inline std::ostream &operator<<(std::ostream &os, const DeleteCase &c)
{
    return os << c.name;
}

class GradientCreatorDelete : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(GradientCreatorDelete, DeleteRemovesTheStopUnderThePointer)
{
    const DeleteCase &c = GetParam();
    Editor e;
    e.editor.setGradientStops(c.start);
    e.hoverAt(c.pointer);
    e.deleteKey();
    EXPECT_EQ(e.editor.gradientStops(), c.expected);
    EXPECT_EQ(e.changed.count(), c.start == c.expected ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientCreatorDelete,
    ::testing::Values(DeleteCase{"over marker", stops({{0.0, Qt::white}, {1.0, Qt::black}}), {Editor::x(0.0), 25},
                                 stops({{1.0, Qt::black}})},
                      DeleteCase{"last stop stays", stops({{0.5, Qt::red}}), {Editor::x(0.5), 25}, stops({{0.5, Qt::red}})},
                      DeleteCase{"over bar", stops({{0.0, Qt::white}, {1.0, Qt::black}}), {Editor::x(0.0) + 2, 5},
                                 stops({{0.0, Qt::white}, {1.0, Qt::black}})},
                      DeleteCase{"empty space", stops({{0.0, Qt::white}, {1.0, Qt::black}}), {100, 25},
                                 stops({{0.0, Qt::white}, {1.0, Qt::black}})},
                      DeleteCase{"nearest of overlapping", stops({{0.50, Qt::red}, {0.52, Qt::blue}, {0.9, Qt::green}}),
                                 {Editor::x(0.515), 25}, stops({{0.50, Qt::red}, {0.9, Qt::green}})}));

TEST(GradientCreator, DeleteAfterLeavingMarkerDoesNothing)
{
    Editor e;
    e.hoverAt(QPoint(Editor::x(0.0), 25));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&e.editor, &leave);
    e.deleteKey();
    EXPECT_EQ(e.changed.count(), 0);
    QTest::keyClick(&e.editor, Qt::Key_A); // other keys do nothing
    EXPECT_EQ(e.editor.gradientStops().size(), 2);
}

TEST(GradientCreator, DoubleClickOnAMarkerRecoloursIt)
{
    Editor e;
    const QPoint marker(Editor::x(1.0), 25);
    bool alphaShown = false;

    gradienttest::answerColorDialog(QColor(), &alphaShown); // cancelled
    e.doubleClickAt(marker);
    EXPECT_TRUE(alphaShown);
    EXPECT_EQ(e.changed.count(), 0);
    EXPECT_EQ(e.editor.gradientStops().at(1).second, QColor(Qt::black));

    const QColor halfRed(255, 0, 0, 128);
    gradienttest::answerColorDialog(halfRed, &alphaShown);
    e.doubleClickAt(marker);
    ASSERT_EQ(e.changed.count(), 1);
    EXPECT_EQ(e.editor.gradientStops().at(1).second, halfRed);
    EXPECT_EQ(e.editor.gradientStops().at(1).first, 1.0);
}

TEST(GradientCreator, ContextMenuAndSetStopsEmitNothing)
{
    Editor e;
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 5), e.editor.mapToGlobal(QPoint(50, 5)));
    QApplication::sendEvent(&e.editor, &menu);
    QApplication::processEvents();

    int paints = 0;
    struct PaintCounter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *ev) override
        {
            if (ev->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    e.editor.installEventFilter(&counter);
    e.editor.setGradientStops(stops({{0.3, Qt::red}}));
    QApplication::processEvents();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(e.changed.count(), 0);
    EXPECT_EQ(e.editor.gradientStops(), stops({{0.3, Qt::red}}));
}

TEST(GradientCreator, ReplacedListInvalidatesTheSelection)
{
    Editor e;
    const QPoint marker(Editor::x(1.0), 25);
    e.hoverAt(marker);
    ASSERT_EQ(e.editor.selectedStop(), 1);
    e.editor.setGradientStops(stops({{0.0, Qt::red}}));
    widgettest::press(&e.editor, marker);
    widgettest::drag(&e.editor, QPoint(50, 25));
    widgettest::release(&e.editor, QPoint(50, 25));
    e.deleteKey();
    EXPECT_EQ(e.editor.gradientStops(), stops({{0.0, Qt::red}}));
    EXPECT_EQ(e.changed.count(), 0);
}

TEST(GradientCreator, EmptyListIsNeverHit)
{
    Editor e;
    e.editor.setGradientStops({});
    e.hoverAt(QPoint(Editor::x(0.0), 25));
    EXPECT_EQ(e.editor.selectedStop(), -1);
    e.deleteKey();
    EXPECT_TRUE(e.editor.gradientStops().isEmpty());
    e.editor.grab();
}

TEST(GradientCreator, PaintsTheBarAndColouredMarkers)
{
    Editor e;
    e.editor.setGradientStops(stops({{0.0, Qt::red}, {1.0, Qt::blue}, {0.5, Qt::green}}));
    const QImage shot = e.editor.grab().toImage();
    const QColor left = shot.pixelColor(5, 7);
    const QColor right = shot.pixelColor(203, 7);
    EXPECT_GT(left.red(), 240);
    EXPECT_LT(left.blue(), 20);
    EXPECT_GT(right.blue(), 240);
    EXPECT_LT(right.red(), 20);
    EXPECT_GT(shot.pixelColor(104, 7).green(), 240); // the gradient orders the stops
    EXPECT_EQ(shot.pixelColor(Editor::x(0.5), 25), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(Editor::x(1.0), 25), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(Editor::x(0.0), 25), QColor(Qt::red));
}

TEST(GradientCreator, NarrowWidgetIsSafe)
{
    ZGradientCreator editor;
    editor.resize(5, 32);
    editor.show();
    widgettest::hover(&editor, QPoint(2, 5));
    widgettest::doubleClick(&editor, QPoint(2, 5));
    widgettest::hover(&editor, QPoint(2, 25));
    editor.grab();
    EXPECT_GE(editor.gradientStops().size(), 2);
}

struct LevelCase
{
    bool started;
    float fraction;
    int level;
};

inline std::ostream &operator<<(std::ostream &os, const LevelCase &c)
{
    return os << (c.started ? "started " : "stopped ") << c.fraction;
}

class GradientColorBarLevel : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(GradientColorBarLevel, LevelIsAClampedFractionOfTheHeight)
{
    const LevelCase c = GetParam();
    ZGradientColorBar bar;
    bar.resize(10, 90);
    bar.show();
    if (c.started) {
        bar.start();
        EXPECT_EQ(bar.level(), 45);
    }
    bar.setLevel(c.fraction);
    EXPECT_EQ(bar.level(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientColorBarLevel,
                         ::testing::Values(LevelCase{true, 1.5f, 90}, LevelCase{true, -1.0f, 0}, LevelCase{true, 0.5f, 45},
                                           LevelCase{true, 0.333f, 29}, LevelCase{true, 1.0f, 90},
                                           LevelCase{false, 0.7f, 0}, LevelCase{true, std::nanf(""), 0}));

TEST(GradientColorBar, PaintsTheFilledPartOnly)
{
    ZGradientColorBar bar;
    bar.resize(10, 100);
    bar.show();
    bar.setAutoFillBackground(true);
    bar.setPalette(QPalette(Qt::white));
    const QColor background = bar.grab().toImage().pixelColor(5, 95);
    bar.start();
    bar.setLevel(0.4f);
    const QImage shot = bar.grab().toImage();
    const QColor bottom = shot.pixelColor(5, 99);
    const QColor top = shot.pixelColor(5, 61);
    EXPECT_NE(bottom, background);
    EXPECT_NEAR(bottom.red(), 0x13, 6);
    EXPECT_NEAR(bottom.blue(), 0xc7, 6);
    EXPECT_NEAR(top.red(), 0x84, 8);
    EXPECT_NEAR(top.green(), 0xe5, 8);
    EXPECT_EQ(shot.pixelColor(5, 50), background);
}
