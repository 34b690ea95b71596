#include "timelinewindowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <memory>
#include <QTest>

#include "platform/zconfig/zconfiger.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "model/show/zprogrammanager.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "model/media/zplayproperty.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/timeline/widgets/ztimecanvaswidget.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinecanvas.h"
#include "drivers/timeline/ztimelinemanager.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace timelinetest {

// Triggers the action of that text in the next popup menu (or its open submenu) once it shows.
void chooseInNextMenu(const QStringList &path)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto step = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, path, step] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) != path.at(*step))
                continue;
            if (*step + 1 < int(path.size()) && action->menu()) {
                menu->setActiveAction(action);
                action->menu()->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
                ++*step;
                return;
            }
            timer->stop();
            timer->deleteLater();
            action->trigger();
            for (QWidget *open = QApplication::activePopupWidget(); open; open = QApplication::activePopupWidget())
                open->close();
            return;
        }
    });
    timer->start();
}

void TimeLineWindowTest::SetUp()
{
    PreplanTest::SetUp();
    // Seeks end on the engine's report, not on the wait's limit
    reportProgramSeeks();
    programs = std::make_unique<ZLauncherProgramContainer>();
    ZProgramManager::instance()->setContainer(programs.get());
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("TimeLineWidth"), 260);
    config->setConfigValue(QStringLiteral("TimeLineFollow"), false);
    window = std::make_unique<ZTimeLineWidget>(nullptr);
    window->resize(1260, 700);
    // What the stage manager announces for a built-in stage, then the stage made current
    zmsg::post<ZMsg::StageCreated>(nullptr, output, false);
    ZStageManager::instance()->setCurrentStage(nullptr);
    ZStageManager::instance()->setCurrentStage(output);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void TimeLineWindowTest::TearDown()
{
    window.reset();
    QApplication::clipboard()->clear();
    ZProgramManager::instance()->setContainer(&container);
    programs.reset();
    PreplanTest::TearDown();
}

ZProgramItem *TimeLineWindowTest::openTimeline(const QString &name, const QList<QPair<int, int>> &cells, int dataType)
{
    QList<ZMediaItemBase *> items;
    QList<QVariantMap> values;
    for (int i = 0; i < cells.size(); ++i) {
        items.append(makeMedia(1, QStringLiteral("%1-%2").arg(name).arg(i), 60000));
        values.append({{QStringLiteral("offsettime"), cells[i].first}, {QStringLiteral("playtime"), cells[i].second}});
    }
    ZPrePlanMediaItem *preplan = addPreplan(name, {programWith(items, values)});
    preplan->setDataType(dataType);
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(preplan, output).value(0);
    if (program) {
        program->setDuration(60000);
        if (ZTimeProgramWidget *panel = panelOf(program)) {
            panel->updateScrollRange();
            QApplication::processEvents();
            program->timeLine()->setSpacing(50);
            QApplication::processEvents();
        }
    }
    return program;
}

ZTimeProgramWidget *TimeLineWindowTest::panelOf(ZProgramItem *program) const
{
    ZTimeLineCanvas *canvas = window->manager()->canvasOf(output->name());
    ZTimeLineProgram *mirror = canvas ? canvas->programOf(program) : nullptr;
    return ZTimeProgramWidget::of(mirror);
}

ZTimeLayerItem *TimeLineWindowTest::rowOf(ZTimeProgramWidget *panel, int listRow) const
{
    return panel ? panel->rowOfListRow(listRow) : nullptr;
}

int TimeLineWindowTest::xOf(ZTimeLayerItem *row, int ms)
{
    return row->timeLine()->timeToX(ms);
}

void TimeLineWindowTest::press(ZTimeLayerItem *row, QPoint at, Qt::KeyboardModifiers mods, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, row->timeWidget->mapToGlobal(at), button, button, mods);
    QApplication::sendEvent(row->timeWidget, &event);
}

void TimeLineWindowTest::move(ZTimeLayerItem *row, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers mods)
{
    QCursor::setPos(row->timeWidget->mapToGlobal(at));
    QMouseEvent event(QEvent::MouseMove, at, row->timeWidget->mapToGlobal(at), Qt::NoButton, held, mods);
    QApplication::sendEvent(row->timeWidget, &event);
}

void TimeLineWindowTest::release(ZTimeLayerItem *row, QPoint at, Qt::KeyboardModifiers mods, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, at, row->timeWidget->mapToGlobal(at), button, Qt::NoButton, mods);
    QApplication::sendEvent(row->timeWidget, &event);
}

void TimeLineWindowTest::drag(ZTimeLayerItem *row, QPoint from, QPoint to, Qt::KeyboardModifiers mods)
{
    move(row, from, Qt::NoButton, mods);
    press(row, from, mods);
    // The drag begins 4 px from the press (its grab is taken there), then moves on in steps
    const QPoint delta = to - from;
    const QPoint start = from + (delta.manhattanLength() >= 4 ? QPoint(delta.x() > 0 ? 4 : delta.x() < 0 ? -4 : 0,
                                                                           delta.x() ? 0 : (delta.y() > 0 ? 4 : -4))
                                                               : delta);
    move(row, start, Qt::LeftButton, mods);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i)
        move(row, start + (to - start) * i / steps, Qt::LeftButton, mods);
    release(row, to, mods);
}

int TimeLineWindowTest::offsetOf(ZProgramFileItemBase *file)
{
    return int(file->fileInfo()->offsettime);
}

int TimeLineWindowTest::lengthOf(ZProgramFileItemBase *file)
{
    return int(file->fileInfo()->playtime);
}

} // namespace timelinetest
