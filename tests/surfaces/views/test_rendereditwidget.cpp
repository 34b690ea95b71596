// The canvas edit view on the real engine: shown rectangles and their records, selection, hit
// tests, zoom and scrolling, mouse and keyboard gestures, geometry steps and their undo.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <memory>

#include "rectsengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zmessages.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditundo.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "zvtestenv.h"

using namespace rectstest;

namespace rendereditwidgettest {

class EditView : public RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        stage = std::make_unique<ZStageItem>(ZSafeObjectRegistry::createGuid(), QStringLiteral("EditStage"));
        view = std::make_unique<ZRenderEditWidget>();
        view->show();
        setRenderAreaSize(1000, 600);
        whileStepping([this] { view->setEditObject(stage.get()); });
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        whileStepping([this] {
            view.reset();
            stage.reset();
        });
        RectsEngine::TearDown();
    }

    // Sizes the view so that its render area gets the size.
    void setRenderAreaSize(int width, int height)
    {
        view->resize(width + 100, height + 100);
        QCoreApplication::processEvents();
        const QSize extra = view->size() - view->renderArea()->size();
        view->resize(width + extra.width(), height + extra.height());
        QCoreApplication::processEvents();
        ASSERT_EQ(view->renderArea()->size(), QSize(width, height));
    }

    // A picture rectangle on a canvas of the stage, shown in the view.
    ZRenderRectBase *addRect(double x, double y, double w, double h, int flags = 65535, int category = 2)
    {
        ZRenderRectBase *rect = placePicture(box(x, y, w, h));
        view->addRenderRect(rect, category, flags, false, true);
        return rect;
    }

    // Two rectangles and, selected last, the reference they are aligned to.
    void selectThreeToAlign(ZRenderRectBase *&a, ZRenderRectBase *&b, ZRenderRectBase *&reference)
    {
        a = addRect(100, 100, 50, 50);
        b = addRect(300, 300, 80, 80);
        reference = addRect(1000, 500, 100, 100);
        for (ZRenderRectBase *rect : {a, b, reference})
            view->setRectSelected(rect, true, false);
    }

    // View point of a canvas point at the current zoom and scroll.
    QPoint onView(double x, double y) const
    {
        const PointRect mapped = view->mapCanvasToWidget(box(x, y, 0, 0));
        return view->renderArea()->pos() + QPoint(int(std::lround(mapped.pt[0].x)), int(std::lround(mapped.pt[0].y)));
    }

    void press(const QPoint &at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button, mods);
        QApplication::sendEvent(view.get(), &event);
    }
    void moveTo(const QPoint &at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, buttons, {});
        QApplication::sendEvent(view.get(), &event);
    }
    void release(const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        QCursor::setPos(view->mapToGlobal(at));
        QMouseEvent event(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton, {});
        QApplication::sendEvent(view.get(), &event);
    }
    void setZoomIndex(int index)
    {
        view->setZoomFactor(view->zoomFactors().at(index));
        view->updateScrollRanges();
        view->setScrollValues(0, 0);
    }

    std::unique_ptr<ZStageItem> stage;
    std::unique_ptr<ZRenderEditWidget> view;
};

void expectBox(const PointRect &got, double x, double y, double w, double h)
{
    const QRectF r = pointRectToRectF(got);
    EXPECT_NEAR(r.x(), x, 0.01);
    EXPECT_NEAR(r.y(), y, 0.01);
    EXPECT_NEAR(r.width(), w, 0.01);
    EXPECT_NEAR(r.height(), h, 0.01);
}

} // namespace rendereditwidgettest

using namespace rendereditwidgettest;

// ---- Undo steps ----

TEST_F(RectsEngine, UndoStepsOfOneKeyMergeAndRestoreTheGeometryBeforeTheGesture)
{
    ZRenderRectBase *rect = placePicture(box(0, 0, 100, 100));
    QUndoStack stack;
    const QUuid press = QUuid::createUuid();
    for (int i = 1; i <= 20; ++i)
        stack.push(new _RenderEditUndo_::Resize(press, rect, box(i * 10, 0, 100, 100)));
    EXPECT_EQ(stack.count(), 1);
    expectBox(rect->dstRect(), 200, 0, 100, 100);
    stack.undo();
    expectBox(rect->dstRect(), 0, 0, 100, 100);
    stack.redo();
    expectBox(rect->dstRect(), 200, 0, 100, 100);

    // A second press is a second step
    stack.push(new _RenderEditUndo_::Resize(QUuid::createUuid(), rect, box(300, 0, 100, 100)));
    EXPECT_EQ(stack.count(), 2);

    // A turn to half a degree undoes to the old angle; redo leaves whole degrees (0)
    rect->rotate(30, false);
    stack.push(new _RenderEditUndo_::Rotate(QUuid::createUuid(), rect, 0.5f));
    EXPECT_EQ(rect->angle(), 0.0f);
    stack.undo();
    EXPECT_EQ(rect->angle(), 30.0f);
    stack.redo();
    EXPECT_EQ(rect->angle(), 0.0f);
}

TEST_F(RectsEngine, UndoStepsForgetRemovedRectangles)
{
    ZRenderRectBase *a = placePicture(box(0, 0, 50, 50));
    ZRenderRectBase *b = placePicture(box(100, 0, 50, 50));
    ZRenderRectBase *c = placePicture(box(200, 0, 50, 50));
    QUndoStack stack;
    const QUuid key = QUuid::createUuid();
    stack.push(new _RenderEditUndo_::MultiResize(
        key, {a, b, c}, {{a, box(0, 10, 50, 50)}, {b, box(100, 10, 50, 50)}, {c, box(200, 10, 50, 50)}}));
    // Another selection is another step
    stack.push(new _RenderEditUndo_::MultiResize(key, {a, b}, {{a, box(0, 20, 50, 50)}, {b, box(100, 20, 50, 50)}}));
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    ZRenderRectManager::instance()->removeRenderRect(b);
    stack.undo();
    expectBox(a->dstRect(), 0, 0, 50, 50);
    expectBox(c->dstRect(), 200, 0, 50, 50);

    auto *lone = placePicture(box(0, 0, 10, 10));
    auto *step = new _RenderEditUndo_::Resize(key, lone, box(5, 5, 10, 10));
    stack.push(step);
    ZRenderRectManager::instance()->removeRenderRect(lone);
    stack.undo();
    stack.redo();

    auto *none = new _RenderEditUndo_::Resize(key, nullptr, box(0, 0, 1, 1));
    EXPECT_TRUE(none->isObsolete());
    delete none;
}

// ---- Records, selection and hit tests ----

TEST_F(EditView, ShownRectanglesKeepTheirRecordsAndEditModes)
{
    ZRenderRectBase *rect = addRect(100, 100, 400, 300, 65535, 4);
    view->setRectSelected(rect, true, false);
    EXPECT_TRUE(view->addRenderRect(rect, 1, 65471));
    EXPECT_FALSE(view->addRenderRect(nullptr, 1, 65471)) << "no rectangle, nothing shown";
    EXPECT_FALSE(view->insertRenderRect(nullptr, 1, 65471, 0));
    EXPECT_EQ(view->rectCategory(rect), 4) << "adding again only changes the flags";
    EXPECT_TRUE(view->isRectSelected(rect));
    EXPECT_EQ(view->rectFlags(rect), 65471);
    EXPECT_EQ(rect->frameProperty().editMode() & 3, 1) << "size handles, no rotation handle";
    view->setRectFlags(rect, 256);
    EXPECT_EQ(rect->frameProperty().editMode() & 3, 0);
    EXPECT_TRUE(view->collisionDetector()->contains(rect->id()));
    EXPECT_FALSE(view->testRectFlags(rect, RenderExtraInfo::Selectable));

    EXPECT_FALSE(view->removeRenderRect(nullptr));
    EXPECT_EQ(view->rectFlags(nullptr), 65535);
    EXPECT_EQ(view->indexOfRect(nullptr), -1);

    // Locking deselects and stops editing; unlocking selects again
    view->setRectFlags(rect, 65535);
    view->setEditRect(rect);
    view->setRectLocked(rect, true);
    EXPECT_FALSE(view->isRectSelected(rect));
    EXPECT_EQ(view->editRect(), nullptr);
    view->setRectLocked(rect, false);
    EXPECT_TRUE(view->isRectSelected(rect));

    // A removed rectangle leaves the view with its records
    ZRenderRectManager::instance()->removeRenderRect(rect);
    EXPECT_EQ(view->countRects(), 0);
    EXPECT_TRUE(view->selectedRects().isEmpty());
}

TEST_F(EditView, StackingOrderFollowsPositionAndCategory)
{
    ZRenderRectBase *a = addRect(0, 0, 10, 10, 65535, 1);
    ZRenderRectBase *b = addRect(0, 0, 10, 10, 65535, 2);
    ZRenderRectBase *c = addRect(0, 0, 10, 10, 65535, 2);
    ZRenderRectBase *d = addRect(0, 0, 10, 10, 65535, 2);
    view->moveRectInOrder(d, 0, 255);
    EXPECT_EQ(view->renderRects(), (QList<ZRenderRectBase *>{d, a, b, c}));
    // Position 1 among category 2 (d, b, c): before b
    view->moveRectInOrder(c, 1, 2);
    EXPECT_EQ(view->renderRects(), (QList<ZRenderRectBase *>{d, a, c, b}));
    view->moveRectToTop(a);
    EXPECT_EQ(view->indexOfRect(a), 3);
}

TEST_F(EditView, HitTestsPreferWindowRectanglesAndSkipHiddenOnes)
{
    setZoomIndex(0);
    ZRenderRectBase *below = addRect(0, 0, 400, 400);
    ZRenderRectBase *top = addRect(0, 0, 400, 400);
    const QPoint inside = onView(100, 100);
    EXPECT_EQ(view->rectAt(inside), top);
    below->info().dstType = 2;
    EXPECT_EQ(view->rectAt(inside), below) << "a window rectangle wins over one later in the list";
    EXPECT_EQ(view->rectsAt(inside), (QList<ZRenderRectBase *>{below, top}));
    below->info().dstType = 0;

    view->setRectVisible(top, false);
    EXPECT_EQ(view->rectAt(inside), below);
    EXPECT_EQ(view->rectsAt(inside).size(), 2) << "rectsAt lists hidden rectangles too";
    EXPECT_EQ(view->rectAt(onView(500, 500)), nullptr);
}

TEST_F(EditView, KeepSelectedDeselectsTheOthersWithOneSignalEach)
{
    QList<ZRenderRectBase *> rects;
    for (int i = 0; i < 5; ++i) {
        rects << addRect(i * 100, 0, 50, 50);
        view->setRectSelected(rects.last(), true, false);
    }
    QSignalSpy spy(view.get(), &ZRenderEditWidget::renderRectSelectStateChangedSignal);
    view->keepSelected({rects.at(2)});
    EXPECT_EQ(view->selectedRects(), (QList<ZRenderRectBase *>{rects.at(2)}));
    ASSERT_EQ(spy.count(), 4);
    for (const QList<QVariant> &call : spy)
        EXPECT_FALSE(call.at(1).toBool());
}

TEST_F(EditView, ModifierKeysAreKeptAsRunTimeValues)
{
    ZConfiger *config = ZConfiger::instance();
    QKeyEvent altShift(QEvent::KeyPress, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(view.get(), &altShift);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_AltKeyPress")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_ShiftKeyPress")));
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::AltModifier);
    QApplication::sendEvent(view.get(), &shiftUp);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_AltKeyPress")));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_ShiftKeyPress")));
}

TEST_F(EditView, BindingDrawsEveryCanvasIntoTheViewWindowAndUnbindingRemovesIt)
{
    ZCanvasItem *added = nullptr;
    whileStepping([&] { added = stage->createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("Program")); });
    ASSERT_NE(view->renderWindow(), nullptr);
    const auto named = [](const QString &name) {
        return ZRenderRectManager::instance()->getRenderRectList([name](ZRenderRectBase *r) { return r->name() == name; });
    };
    EXPECT_EQ(named(QStringLiteral("Canvas[Program]->Window[EditStage]")).size(), 1)
        << "a canvas added to the bound stage is drawn too";
    EXPECT_EQ(named(QStringLiteral("Frame[CollisionIndicator4]->Window[EditStage]")).size(), 1);
    EXPECT_EQ(named(QStringLiteral("Frame[MultiSelectFrame]->Window[EditStage]")).size(), 1);
    // The canvas rect shows the viewport
    ZRenderRectBase *rect = named(QStringLiteral("Canvas[Program]->Window[EditStage]")).value(0);
    ASSERT_NE(rect, nullptr);
    const QRect viewport = view->viewport();
    expectBox(rect->srcRect(), viewport.x(), viewport.y(), viewport.width(), viewport.height());
    expectBox(rect->dstRect(), 0, 0, 1000, 600);
    EXPECT_EQ(added->renderRects().contains(rect), true);

    whileStepping([this] { view->setEditObject(nullptr); });
    EXPECT_EQ(view->renderWindow(), nullptr);
    EXPECT_TRUE(named(QStringLiteral("Canvas[Program]->Window[EditStage]")).isEmpty());
    EXPECT_TRUE(named(QStringLiteral("Frame[MultiSelectFrame]->Window[EditStage]")).isEmpty());
}

// ---- Zoom, scrolling and fitting ----

TEST_F(EditView, ZoomStepsNearestFactor)
{
    const struct
    {
        float factor;
        int index;
    } cases[] = {{0.95f, 1}, {0.96f, 0}, {2.0f, 0}, {0.01f, 24}, {0.4f, 8}, {0.42f, 8}, {0.44f, 7}};
    for (const auto &c : cases) {
        view->setZoomFactor(c.factor);
        EXPECT_EQ(view->zoomIndex(), c.index) << c.factor;
    }
    view->setZoomFactor(1.0f);
    view->onBtnScaleAdd();
    EXPECT_EQ(view->zoomIndex(), 0);
    view->setZoomFactor(0.01f);
    view->onBtnScaleSub();
    EXPECT_EQ(view->zoomIndex(), 24);
    view->onBtnScaleAdd();
    EXPECT_EQ(view->zoomIndex(), 23);
    EXPECT_EQ(view->viewport().width(), int(1000 / 0.045f));
}

TEST_F(EditView, FittingAnEmptyViewShowsTheFirstUhdScreen)
{
    setRenderAreaSize(1600, 900);
    view->setScrollValues(5000, 4000);
    view->fitView();
    EXPECT_EQ(view->zoomIndex(), 8);
    EXPECT_FLOAT_EQ(view->zoom(), 0.4f);
    EXPECT_EQ(view->horizontalBar()->value(), 0);
    EXPECT_EQ(view->verticalBar()->value(), 0);

    // Everything visible: nothing changes
    addRect(100, 100, 800, 600);
    view->setZoomFactor(0.3f);
    view->setScrollValues(50, 50);
    view->fitView();
    EXPECT_EQ(view->zoomIndex(), 10);
    EXPECT_EQ(view->horizontalBar()->value(), 50);

    // Content out of sight: fitted and scrolled to it
    addRect(20000, 10000, 3000, 2000);
    view->fitView();
    EXPECT_LT(view->zoom(), 0.3f);
    EXPECT_EQ(view->horizontalBar()->value(), 100);
    EXPECT_EQ(view->verticalBar()->value(), 100);
}

TEST_F(EditView, WheelZoomsWithCtrlAndScrollsOtherwise)
{
    setZoomIndex(10);
    view->setScrollValues(1000, 1000);
    const auto wheel = [this](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->zoomIndex(), 9);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view->zoomIndex(), 10);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(view->verticalBar()->value(), 850);
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(view->horizontalBar()->value(), 850);
    wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->verticalBar()->value(), 700);
    wheel(4, Qt::NoModifier);
    EXPECT_EQ(view->verticalBar()->value(), 700) << "less than one step does nothing";
}

TEST_F(EditView, MappingsAndNewItemPlacement)
{
    setZoomIndex(17);  // 0.1
    view->setScrollValues(2000, 1000);
    const QPointF canvasPoint = view->mapWidgetToCanvas(view->renderArea()->pos() + QPointF(10, 20));
    EXPECT_NEAR(canvasPoint.x(), 2100, 0.01);
    EXPECT_NEAR(canvasPoint.y(), 1200, 0.01);
    EXPECT_EQ(view->toCanvasLength(10), 100);
    expectBox(view->mapToView(box(2100, 1200, 500, 500)), 10, 20, 50, 50);

    PointRect left = box(-100, 1500, 400, 300);
    view->fitRectToView(left);
    expectBox(left, 0, 1500, 400, 300);
    // Larger than the viewport: shrunk about its centre first
    const QRect viewport = view->viewport();
    PointRect large = box(2000, 1000, viewport.width() * 2.0, viewport.height() * 2.0);
    view->fitRectToView(large);
    const QRectF fitted = pointRectToRectF(large);
    EXPECT_LE(fitted.width(), viewport.width() + 0.5);
    EXPECT_LE(fitted.right(), viewport.right() + 1.5);
    EXPECT_LE(fitted.bottom(), viewport.bottom() + 1.5);
}

TEST_F(EditView, APixelRatioMessageRefitsOnlyWhenItChanges)
{
    setZoomIndex(3);
    // The main window posts it; it is not built here
    zmsg::post<ZMsg::PixelRatio>(nullptr, 1, false);
    EXPECT_EQ(view->zoomIndex(), 3) << "the same ratio changes nothing";
    zmsg::post<ZMsg::PixelRatio>(nullptr, 2, false);
    EXPECT_EQ(view->pixelRatio(), 2.0f);
    EXPECT_NE(view->zoomIndex(), 3);
}

// ---- Gestures ----

TEST_F(EditView, ClickSelectionCtrlTogglesAndRightPress)
{
    setZoomIndex(17);
    ZRenderRectBase *a = addRect(1000, 1000, 1000, 1000);
    ZRenderRectBase *b = addRect(3000, 1000, 1000, 1000);
    ZRenderRectBase *c = addRect(5000, 1000, 1000, 1000);
    for (ZRenderRectBase *rect : {a, b, c})
        view->setRectSelected(rect, true, false);
    // A click without a drag on one of three selected leaves it alone selected and current
    press(onView(3500, 1500));
    release(onView(3500, 1500));
    EXPECT_EQ(view->selectedRects(), (QList<ZRenderRectBase *>{b}));
    EXPECT_EQ(view->editRect(), b);

    // Ctrl adds and removes
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(view.get(), &ctrl);
    press(onView(1500, 1500), Qt::LeftButton, Qt::ControlModifier);
    release(onView(1500, 1500));
    EXPECT_TRUE(view->isRectSelected(a));
    press(onView(1500, 1500), Qt::LeftButton, Qt::ControlModifier);
    release(onView(1500, 1500));
    EXPECT_FALSE(view->isRectSelected(a));
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &ctrlUp);

    // Right press: an unselected rect becomes the only one; a selected one keeps the selection
    view->setRectSelected(c, true, false);
    press(onView(3500, 1500), Qt::RightButton);
    EXPECT_EQ(view->selectedRects().size(), 2);
    press(onView(1500, 1500), Qt::RightButton);
    EXPECT_EQ(view->selectedRects(), (QList<ZRenderRectBase *>{a}));

    // A press on empty canvas clears the selection
    press(onView(8000, 8000));
    release(onView(8000, 8000));
    EXPECT_TRUE(view->selectedRects().isEmpty());
    EXPECT_EQ(view->editRect(), nullptr);
}

TEST_F(EditView, ADragStartsBeyondThreeViewPixelsAndIsOneUndoStep)
{
    setZoomIndex(17);
    QUndoStack stack;
    view->setUndoStack(&stack);
    ZRenderRectBase *rect = addRect(1000, 1000, 1000, 1000, 65535 & ~RenderExtraInfo::Snaps);
    const QPoint start = onView(1500, 1500);
    press(start);
    moveTo(start + QPoint(2, 1));
    release(start + QPoint(2, 1));
    expectBox(rect->dstRect(), 1000, 1000, 1000, 1000);
    EXPECT_EQ(stack.count(), 0);

    press(start);
    for (int i = 1; i <= 20; ++i)
        moveTo(start + QPoint(i * 2, i));
    release(start + QPoint(40, 20));
    expectBox(rect->dstRect(), 1400, 1200, 1000, 1000);
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    expectBox(rect->dstRect(), 1000, 1000, 1000, 1000);
    stack.redo();
    expectBox(rect->dstRect(), 1400, 1200, 1000, 1000);
}

TEST_F(EditView, MovingALockedSelectionWarnsOnceAndMovesNothing)
{
    setZoomIndex(17);
    ZRenderRectBase *rect = addRect(1000, 1000, 1000, 1000);
    rect->setLocked(true);
    int boxes = 0;
    QString text;
    auto *timer = new QTimer(view.get());
    QObject::connect(timer, &QTimer::timeout, [&]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++boxes;
            for (QLabel *label : modal->findChildren<QLabel *>())
                text += label->text();
            modal->close();
        }
    });
    timer->start(20);
    const QPoint start = onView(1500, 1500);
    press(start);
    moveTo(start + QPoint(10, 0));
    moveTo(start + QPoint(30, 0));
    release(start + QPoint(30, 0));
    timer->stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("媒体处于锁定状态无法移动，请解锁后重试!"))) << text.toStdString();
    expectBox(rect->dstRect(), 1000, 1000, 1000, 1000);
}

TEST_F(EditView, NudgesStepInCanvasUnitsAndStopAtTheBorder)
{
    ZRenderRectBase *rect = addRect(100, 100, 200, 200);
    ZRenderRectBase *edge = addRect(49920 - 205, 100, 200, 200);
    view->setRectSelected(rect, true, false);
    view->setRectSelected(edge, true, false);
    view->nudgeSelection(10, 0);
    expectBox(rect->dstRect(), 110, 100, 200, 200);
    expectBox(edge->dstRect(), 49920 - 200, 100, 200, 200);
    view->setOutOfCanvasAllowed(true);
    view->nudgeSelection(10, 0);
    expectBox(edge->dstRect(), 49920 - 190, 100, 200, 200);
}

TEST_F(EditView, SelectAllTakesHiddenButNotLockedRectangles)
{
    ZRenderRectBase *shown = addRect(0, 0, 10, 10);
    ZRenderRectBase *hidden = addRect(20, 0, 10, 10);
    ZRenderRectBase *locked = addRect(40, 0, 10, 10);
    ZRenderRectBase *fixed = addRect(60, 0, 10, 10, 256);
    view->setRectVisible(hidden, false);
    view->setRectLocked(locked, true);
    view->activateWindow();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->selectedRects(), (QList<ZRenderRectBase *>{shown, hidden}));
    EXPECT_EQ(view->editRect(), hidden);
    Q_UNUSED(fixed);
}

TEST_F(EditView, RubberBandSelectsWhatItOverlaps)
{
    setZoomIndex(17);
    ZRenderRectBase *inside = addRect(1000, 1000, 500, 500);
    ZRenderRectBase *touching = addRect(3000, 1000, 500, 500);
    press(onView(500, 500));
    moveTo(onView(1200, 1200));
    EXPECT_TRUE(view->isRectSelected(inside));
    // The band ends exactly on the other rectangle's left edge
    moveTo(onView(3000, 1200));
    EXPECT_FALSE(view->isRectSelected(touching));
    release(onView(3000, 1200));
    EXPECT_EQ(view->editRect(), inside);
    EXPECT_FALSE(view->multiSelectFrame()->isVisible());
}

TEST_F(EditView, HandModePansTheCanvas)
{
    setZoomIndex(17);
    view->setScrollValues(5000, 0);
    view->setDragCanvasMode(true);
    press(QPoint(300, 300));
    moveTo(QPoint(400, 300));
    release(QPoint(400, 300));
    EXPECT_EQ(view->horizontalBar()->value(), 4000);
}

// ---- Geometry steps ----

TEST_F(EditView, ResizeStopsAtTheSmallestSize)
{
    setZoomIndex(0);
    ZRenderRectBase *rect = addRect(100, 100, 100, 100, 65535 & ~RenderExtraInfo::Snaps);
    view->setRectSelected(rect, true, false);
    view->setEditRect(rect);
    view->resizeEditRect(rect, 5, onView(150, 150));
    expectBox(rect->dstRect(), 100, 100, 50, 50);
    view->resizeEditRect(rect, 5, onView(110, 150));
    // Narrower than 16 units: the step is dropped
    expectBox(rect->dstRect(), 100, 100, 50, 50);
    view->resizeEditRect(rect, 5, onView(116, 116));
    expectBox(rect->dstRect(), 100, 100, 16, 16);
}

TEST_F(EditView, AnglesAreMeasuredClockwiseFromStraightUp)
{
    const struct
    {
        float vx, vy, degrees;
    } cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {0, 0, 0}, {-10, 10, 225}, {10, -10, 45}, {-10, -10, 315}};
    for (const auto &c : cases)
        EXPECT_NEAR(ZRenderEditWidget::angleOfVector(c.vx, c.vy), c.degrees, 0.01) << c.vx << "," << c.vy;
}

TEST_F(EditView, AlignmentToTheLastSelectedRectangle)
{
    ZRenderRectBase *a = nullptr;
    ZRenderRectBase *b = nullptr;
    ZRenderRectBase *reference = nullptr;
    selectThreeToAlign(a, b, reference);
    view->onBtnAlign(AlignLeft);
    expectBox(a->dstRect(), 1000, 100, 50, 50);
    expectBox(b->dstRect(), 1000, 300, 80, 80);
    expectBox(reference->dstRect(), 1000, 500, 100, 100);
    view->onBtnAlign(AlignBottom);
    expectBox(a->dstRect(), 1000, 550, 50, 50);
    view->onBtnAlign(AlignHCenter);
    expectBox(b->dstRect(), 1010, 520, 80, 80);
    // No screen under the reference: nothing moves
    view->onBtnAlign(AlignScreenVCenter);
    expectBox(reference->dstRect(), 1000, 500, 100, 100);
}

TEST_F(EditView, EachAlignmentIsOneUndoStep)
{
    QUndoStack stack;
    view->setUndoStack(&stack);
    ZRenderRectBase *a = nullptr;
    ZRenderRectBase *b = nullptr;
    ZRenderRectBase *reference = nullptr;
    selectThreeToAlign(a, b, reference);
    view->onBtnAlign(AlignLeft);
    view->onBtnAlign(AlignTop);
    EXPECT_EQ(stack.count(), 2) << "two alignments, two steps";
    expectBox(a->dstRect(), 1000, 500, 50, 50);
    stack.undo();
    expectBox(a->dstRect(), 1000, 100, 50, 50);
    expectBox(b->dstRect(), 1000, 300, 80, 80);
    stack.undo();
    expectBox(a->dstRect(), 100, 100, 50, 50);
    expectBox(b->dstRect(), 300, 300, 80, 80);
    view->setUndoStack(nullptr);
}

TEST_F(EditView, AMultiMoveStopsAtTheCanvasBorder)
{
    setZoomIndex(17);
    ZRenderRectBase *a = addRect(300, 1000, 500, 500);
    ZRenderRectBase *b = addRect(1000, 1000, 500, 500);
    view->setRectSelected(a, true, false);
    view->setRectSelected(b, true, false);
    view->setOutOfCanvasAllowed(true);
    const QPoint start = onView(1200, 1200);
    press(start);
    moveTo(start - QPoint(10, 0));
    moveTo(start - QPoint(60, 0));
    release(start - QPoint(60, 0));
    expectBox(a->dstRect(), 0, 1000, 500, 500);
    expectBox(b->dstRect(), 700, 1000, 500, 500);
}

TEST_F(EditView, AMoveSnapsToANeighbourEdgeAndLeavesItBeyondTheSnapDistance)
{
    setZoomIndex(17);
    ZRenderRectBase *still = addRect(3000, 1500, 1000, 1000);
    ZRenderRectBase *moving = addRect(1000, 1000, 1000, 1000);
    const int snap = view->collisionDetector()->snapDistance();
    ASSERT_GT(snap, 20);
    const QPoint start = onView(1500, 1500);
    press(start);
    // Right edge 2000 -> 2990: within the snap distance of the neighbour's left edge
    moveTo(start + QPoint(99, 0));
    EXPECT_TRUE(view->isSnapActive());
    expectBox(moving->dstRect(), 2000, 1000, 1000, 1000);
    EXPECT_TRUE(view->indicator(0)->isVisible());
    // Far beyond the snap distance: follows the mouse again
    moveTo(start + QPoint(60, 0));
    EXPECT_FALSE(view->isSnapActive());
    expectBox(moving->dstRect(), 1600, 1000, 1000, 1000);
    release(start + QPoint(60, 0));
    Q_UNUSED(still);
}

// A neighbour hidden by its own call is no snap target any more: its message reaches the view
TEST_F(EditView, AHiddenNeighbourIsNoSnapTarget)
{
    setZoomIndex(17);
    ZRenderRectBase *still = addRect(3000, 1500, 1000, 1000);
    ZRenderRectBase *moving = addRect(1000, 1000, 1000, 1000);
    still->setVisible(false, true);
    QCoreApplication::sendPostedEvents();
    const QPoint start = onView(1500, 1500);
    press(start);
    // Right edge 2000 -> 2990: where the hidden neighbour's left edge would snap it
    moveTo(start + QPoint(99, 0));
    EXPECT_FALSE(view->isSnapActive());
    expectBox(moving->dstRect(), 1990, 1000, 1000, 1000);
    release(start + QPoint(99, 0));
}

// The view's own undo, as the screen editor gives it a stack and an undo action: a neighbour
// dragged and snapped somewhere, then put back by undo, is no snap target where the drag had left it
TEST_F(EditView, ANeighbourPutBackByUndoIsNoSnapTargetWhereTheDragLeftIt)
{
    setZoomIndex(17);
    QUndoStack stack;
    view->setUndoStack(&stack);
    QAction *undo = stack.createUndoAction(view.get());
    ZRenderRectBase *target = addRect(6000, 1000, 1000, 1000);
    ZRenderRectBase *neighbour = addRect(3000, 1000, 1000, 1000);
    ZRenderRectBase *moving = addRect(1000, 1500, 500, 1000);
    // The neighbour's right edge 4000 -> 5950 snaps to the target's left edge
    QPoint start = onView(3500, 1500);
    press(start);
    moveTo(start + QPoint(195, 0));
    ASSERT_TRUE(view->isSnapActive());
    release(start + QPoint(195, 0));
    expectBox(neighbour->dstRect(), 5000, 1000, 1000, 1000);
    undo->trigger();
    expectBox(neighbour->dstRect(), 3000, 1000, 1000, 1000);
    QCoreApplication::sendPostedEvents();

    // The moving one's right edge 1500 -> 4950: near where the drag had left the neighbour's left edge
    start = onView(1250, 2000);
    press(start);
    moveTo(start + QPoint(345, 0));
    EXPECT_FALSE(view->isSnapActive());
    release(start + QPoint(345, 0));
    expectBox(moving->dstRect(), 4450, 1500, 500, 1000);
    Q_UNUSED(target);
}

TEST_F(EditView, HandlesAreFoundAroundTheEditRectangle)
{
    setZoomIndex(17);
    ZRenderRectBase *rect = addRect(1000, 1000, 2000, 2000);
    view->setRectSelected(rect, true, false);
    view->setEditRect(rect);
    const QPoint origin = view->renderArea()->pos();
    const auto at = [&](double x, double y) { return QPointF(onView(x, y) - origin); };
    EXPECT_EQ(view->hitHandle(at(3000, 3000)), 5);
    EXPECT_EQ(view->activeHandle(), 5);
    EXPECT_EQ(view->hitHandle(at(1000, 2000)), 8);
    EXPECT_EQ(view->hitHandle(at(2000, 2000)), 0);
    const QPointF rotation = at(2000, 2000) - QPointF(0, 50);
    EXPECT_EQ(view->hitHandle(rotation), 1);
    view->setRectFlags(rect, 65471);
    EXPECT_EQ(view->hitHandle(rotation), 0) << "no rotation handle without flag 64";
}
