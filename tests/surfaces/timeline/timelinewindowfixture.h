#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QStringList>
#include <memory>

#include "preplanfixture.h"

class ZProgramFileItemBase;
class ZProgramItem;
class ZPrePlanMediaItem;
class ZLauncherProgramContainer;
class ZTimeLayerItem;
class ZTimeLineWidget;
class ZTimeProgramWidget;

namespace timelinetest {

// Triggers the action of that text in the next popup menu (or its open submenu) once it shows.
void chooseInNextMenu(const QStringList &path);

// The time-line window made before the output stage is announced, on the show model with
// pre-plans and the launcher's program container (which announces each file it makes); programs
// reach it the way the operator calls them: a timeline pre-plan (data type 1) opened on the stage.
class TimeLineWindowTest : public preplantest::PreplanTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a timeline pre-plan of one program on the output stage; one layer with one file per
    // (offset, length) pair, each of a video of 60 s. The program lasts 60 s.
    ZProgramItem *openTimeline(const QString &name, const QList<QPair<int, int>> &cells, int dataType = 1);
    ZTimeProgramWidget *panelOf(ZProgramItem *program) const;
    // The time part of the panel's list row (0 the top row).
    ZTimeLayerItem *rowOf(ZTimeProgramWidget *panel, int listRow) const;
    // x in the row's time part of a program time.
    static int xOf(ZTimeLayerItem *row, int ms);
    // Mouse input to the row's time part, as the window system delivers it.
    static void press(ZTimeLayerItem *row, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton);
    static void move(ZTimeLayerItem *row, QPoint at, Qt::MouseButtons held = Qt::LeftButton,
                     Qt::KeyboardModifiers mods = Qt::NoModifier);
    static void release(ZTimeLayerItem *row, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
                        Qt::MouseButton button = Qt::LeftButton);
    // Press, a move of 4 px that begins the drag, moves in steps, release.
    static void drag(ZTimeLayerItem *row, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier);
    static int offsetOf(ZProgramFileItemBase *file);
    static int lengthOf(ZProgramFileItemBase *file);

    std::unique_ptr<ZLauncherProgramContainer> programs;
    std::unique_ptr<ZTimeLineWidget> window;
};

} // namespace timelinetest
