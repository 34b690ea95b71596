// The first show, as an operator walks it: the product starts as the launcher starts it (stages
// before the window), a new project opens the play page, a clip made by ffmpeg goes into the
// library through the panel's add path, is dragged with the real pointer from its tile onto the
// canvas, shows its frame there and plays to the output window, and the project is saved, closed
// and opened again. With ZV_SCREENSHOT_DIR set, each step leaves a window grab there
// (firstshow-N-step.png).

#include <gtest/gtest.h>

#include "firstshowfixture.h"

namespace firstshowtest {

TEST_F(FirstShow, ANewProjectTakesAClipAndKeepsItThroughSaveAndReopen)
{
    // Start: the window's start-up step shows it on its start page
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    shot("start");

    // A new project opens the play page with the library, the canvas and the pre-plans
    const QString projectPath = folder.filePath(QStringLiteral("first.Vox"));
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(projectPath, QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
    ASSERT_NE(library(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library()) != nullptr; }, 10000));
    // The real stage is current; the project's programs come from the launcher's container
    ZStageItem *realStage = StageManagerGetter()->findStage(QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}"));
    ASSERT_NE(realStage, nullptr);
    EXPECT_EQ(StageManagerGetter()->currentStage(), realStage);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !realStage->programList().isEmpty(); }, 10000));
    EXPECT_TRUE(startup->programs()->programs().contains(realStage->programList().first()));
    // The program the new project opened on the real stage is the current one: a drop goes into it
    EXPECT_EQ(ZProgramManager::instance()->currentProgram(), realStage->programList().last());
    ZProgramEditWidget *canvas = page->programEditArea();
    ASSERT_NE(canvas, nullptr);
    // The first project after start-up: the canvas shows the real stage, and the echo of the
    // output panel echoes it, although the stages were made before the window
    ZRenderEditWidget *view = canvas->renderEditWidget();
    ASSERT_NE(view, nullptr) << "the canvas has no view of the current stage";
    EXPECT_EQ(view->editObject(), realStage);
    ASSERT_NE(view->renderWindow(), nullptr);
    auto *echo = page->echoPanel() ? page->echoPanel()->findChild<ZProgramEchoWidget *>() : nullptr;
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->stage(), realStage);
    ASSERT_NE(echo->echoWindow(), nullptr);
    // The screen the template made for the display output is drawn on the canvas and echoed
    ZMonitorManager *monitors = ZMonitorManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !monitors->screenList().isEmpty(); }, 10000));
    ZMonitorItem *screen = monitors->screenList().first();
    EXPECT_EQ(view->countRects([screen](ZRenderRectBase *rect) { return rect->owner() == screen; }), 1)
        << "the canvas shows the screen's frame once";
    ZAbstractRenderObject *echoWindow = echo->echoWindow();
    EXPECT_FALSE(ZRenderRectManager::instance()
                     ->getRenderRectList([echoWindow](ZRenderRectBase *rect) {
                         return rect->info().dstObj.object() == echoWindow && rect->info().srcType == 1;
                     })
                     .isEmpty())
        << "the echo has no picture of the screen";
    // One display: its output window covers the main window until the operator takes the outputs
    // off the top, as the tool bar does; the canvas then shows its picture
    ZUserCallerImpl::instance()->sysSetting({{QStringLiteral("OutputTop"), false}});
    ASSERT_TRUE(zvtest::waitUntil(
        [] { return !ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")); }, 10000));
    shot("new-project");

    // Add a clip: the panel's own add path with the chosen file
    const QString clip = zvtest::makeColourClip(folder.path(), QStringLiteral("blue.mp4"), QStringLiteral("blue"), 10);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg made no clip";
    ZMediaLibWidget::setFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &, int) { return QStringList{clip}; });
    ZMediaLibWidget *panel = page->mediaLibrary();
    panel->onSwitchTab(library());
    ASSERT_TRUE(panel->menufun_addFileMedia());
    ASSERT_TRUE(zvtest::waitUntil([&] { return itemNamed(library(), QStringLiteral("blue.mp4")) != nullptr; }, 10000));
    ZMediaItemBase *added = itemNamed(library(), QStringLiteral("blue.mp4"));
    EXPECT_EQ(added->path(), clip);
    EXPECT_EQ(added->mimeText(), QStringLiteral("zmedia/video"));
    // The probe of the file fills in its size and length
    ASSERT_TRUE(zvtest::waitUntil([&] { return added->info().width == 320 && added->info().duration == 10000; }, 20000))
        << added->info().width << "x" << added->info().height << " " << added->info().duration;
    shot("clip-added");

    // Drag the clip's tile from the library onto the screen on the canvas with the real pointer:
    // a file item of the clip joins the current program, made by the user operation
    ZProgramManager *manager = ZProgramManager::instance();
    const PointRect screenOnView = view->mapCanvasToWidget(screen->getInfo().position);
    const PointD screenCentre = pointRectCenter(screenOnView);
    dragTileTo(added, view, QPointF(screenCentre.x, screenCentre.y).toPoint(), false,
               [&] { return manager->totalFileCount() == 1; });
    ZProgramFileItemBase *placed = manager->fileItemAt(0);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->fileInfo(), nullptr);
    EXPECT_EQ(placed->fileInfo()->resourceid, added->guid());
    EXPECT_EQ(placed->program(), manager->currentProgram());
    EXPECT_FALSE(placed->isIndependentPlay());
    // The canvas shows the clip where it was dropped, with its frame, its name and, selected, its handles
    ZRenderRectBase *rect = placed->renderRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(view->rectAt(QPointF(screenCentre.x, screenCentre.y)), rect);
    ASSERT_NE(rect->renderFrame(), nullptr) << "the file has no frame on the canvas";
    EXPECT_EQ(rect->renderFrame()->info().dstObj.object(), view->renderWindow());
    EXPECT_EQ(rect->frameText(1), QStringLiteral("blue.mp4"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return view->isRectSelected(rect) && view->editRect() == rect; }, 5000));
    const PointRect fileOnView = view->mapCanvasToWidget(rect->dstRect());
    const auto middle = [](const PointD &a, const PointD &b) { return PointD{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const QPoint leftMiddle = inWindow(view, middle(fileOnView.pt[0], fileOnView.pt[2]));
    const QPoint bottomMiddle = inWindow(view, middle(fileOnView.pt[2], fileOnView.pt[3]));
    QImage selected;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            selected = windowPixels();
            return frameNear(selected, leftMiddle + QPoint(0, 20)) && frameNear(selected, bottomMiddle + QPoint(20, 0));
        },
        10000))
        << "no outline of the file on the canvas at " << leftMiddle.x() << "," << leftMiddle.y();
    shotOf(selected, "clip-framed-selected");
    view->clearSelection();
    view->setEditRect(nullptr);
    QImage plain;
    // The rotation handle: a white line from the centre 50 pixels up, only while selected
    const QPoint centre = inWindow(view, pointRectCenter(fileOnView));
    const QRect handleBand(centre.x() - 2, centre.y() - 45, 5, 30);
    EXPECT_GE(whitePixels(selected, handleBand), 20) << "the selected file shows no handle";
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            plain = windowPixels();
            return whitePixels(plain, handleBand) <= 2;
        },
        10000))
        << "the handle stays without selection";
    shotOf(plain, "clip-framed-plain");
    EXPECT_TRUE(frameNear(plain, leftMiddle + QPoint(0, 20))) << "the outline stays without selection";

    // A second drop of the same clip on a free place of the canvas reuses the file showing it (a
    // clone of it); with Shift held the new file plays on its own
    QPoint freePlace;
    for (const QPoint &candidate : {QPoint(int(screenOnView.pt[1].x) + 60, int(screenCentre.y)),
                                    QPoint(int(screenCentre.x), int(screenOnView.pt[2].y) + 60),
                                    QPoint(int(screenOnView.pt[0].x) - 60, int(screenCentre.y)),
                                    QPoint(int(screenCentre.x), int(screenOnView.pt[0].y) - 60)}) {
        if (freePlace.isNull() && view->rect().adjusted(40, 40, -40, -40).contains(candidate)
            && !view->rectAt(candidate))
            freePlace = candidate;
    }
    ASSERT_FALSE(freePlace.isNull()) << "no free place on the canvas view";
    dragTileTo(added, view, freePlace, false, [&] { return manager->totalFileCount() == 2; });
    ZProgramFileItemBase *reused = manager->fileItemAt(1);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->fileInfo()->resourceid, added->guid());
    EXPECT_NE(placed->cloneID(), ZProgramFileItemBase::NullCloneId) << "the second drop made no clone";
    EXPECT_EQ(reused->cloneID(), placed->cloneID());
    EXPECT_FALSE(reused->isIndependentPlay());
    dragTileTo(added, view, freePlace + QPoint(0, 20), true, [&] { return manager->totalFileCount() == 3; });
    ZProgramFileItemBase *independent = manager->fileItemAt(2);
    ASSERT_NE(independent, nullptr);
    EXPECT_TRUE(independent->isIndependentPlay()) << "Shift makes an independent file";
    EXPECT_EQ(independent->cloneID(), ZProgramFileItemBase::NullCloneId);
    // The two extra files go again, through the user operation
    for (ZProgramFileItemBase *extra : {reused, independent})
        ZUserCallerImpl::instance()->removeProgramFile(extra->guid());
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->totalFileCount() == 1; }, 10000));
    ASSERT_EQ(manager->fileItemAt(0), placed);

    // Play to the output: the new project made a monitor for the display output with its output
    // window; the stage's play button plays the clip, and the window shows it where the screen has it
    ASSERT_FALSE(monitors->monitorList().isEmpty());
    ZMonitorItem *monitor = monitors->monitorList().first();
    ZAnalogMonitor *output = ZAnalogMonitor::of(monitor->bindedAnalog());
    ASSERT_NE(output, nullptr);
    output->raise();
    ASSERT_TRUE(zvtest::waitUntil([&] { return output->isVisible() && output->playArea()->isVisible(); }, 10000));
    ZUserCallerImpl::instance()->stagePlay(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return placed->playState() == 9; }, 10000)) << placed->playState();
    // The clip's centre and a point off it, from the canvas into the window's pixels
    const QRectF monitorArea = pointRectToRectF(monitor->getInfo().position);
    const QRectF clipArea = pointRectToRectF(placed->renderRect()->dstRect());
    const QSize areaSize = output->playArea()->size() * output->devicePixelRatioF();
    const auto toWindow = [&](const QPointF &onCanvas) {
        return QPointF((onCanvas.x() - monitorArea.x()) * areaSize.width() / monitorArea.width(),
                       (onCanvas.y() - monitorArea.y()) * areaSize.height() / monitorArea.height())
            .toPoint();
    };
    const QPoint onClip = toWindow(clipArea.center());
    // Dropped on the screen, the clip fills it: the window's corners show it too
    const QPoint nearCorner = toWindow(clipArea.topLeft() + QPointF(8, 8));
    const auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    QImage shown;
    const bool showsTheClip = zvtest::waitUntil(
        [&] {
            shown = stagetest::xWindowImage(output->playArea()->winId());
            return shown.rect().contains(onClip) && isBlue(shown.pixel(onClip));
        },
        20000);
    EXPECT_TRUE(showsTheClip) << "output window " << shown.width() << "x" << shown.height() << " at "
                              << onClip.x() << "," << onClip.y() << ": " << std::hex
                              << (shown.isNull() ? 0u : shown.pixel(onClip));
    EXPECT_EQ(clipArea, pointRectToRectF(screen->getInfo().position)) << "the clip does not fill its screen";
    ASSERT_TRUE(shown.rect().contains(nearCorner));
    EXPECT_TRUE(isBlue(shown.pixel(nearCorner))) << "the clip does not reach the screen's corner";
    shot("clip-on-canvas");
    shotOf(shown, "output");

    // Save, close and open again: the clip is back in the library
    const QString guid = added->guid();
    ASSERT_TRUE(projects->saveProject());
    EXPECT_FALSE(projects->hasUnsavedChanges());
    shot("saved");
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !projects->isProjectOpen(); }, 10000));
    EXPECT_TRUE(!library() || !itemNamed(library(), QStringLiteral("blue.mp4"))) << "closing empties the library";
    ASSERT_TRUE(projects->openProject(projectPath));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen() && library() != nullptr; }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return itemNamed(library(), QStringLiteral("blue.mp4")) != nullptr; }, 10000))
        << itemNames(library()).join(QLatin1Char(',')).toStdString();
    ZMediaItemBase *back = itemNamed(library(), QStringLiteral("blue.mp4"));
    EXPECT_EQ(back->path(), clip);
    EXPECT_EQ(back->guid(), guid);
    // The library's probes run once the open is over: the size and length are the probe's
    ASSERT_TRUE(zvtest::waitUntil([] { return ZMediaManager::instance()->pendingInits() == 0; }, 10000));
    EXPECT_EQ(back->info().width, 320);
    EXPECT_EQ(back->info().height, 180);
    EXPECT_EQ(back->info().duration, 10000);
    window->showPage(ZorvaneWindow::PlayPage);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library()) != nullptr; }, 10000));
    shot("reopened");
}

} // namespace firstshowtest

namespace firstshowtest {

TEST_F(FirstShow, TheToolsLibraryOffersTheLaunchersEntrancesAndEachMakesItsKind)
{
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("tools.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *tools = media->topGroup(ZMediaManager::ToolsGroupType);
    ASSERT_NE(tools, nullptr);
    QList<int> made;
    ZEntranceMeidaItem *countDown = nullptr;
    for (ZMediaNode *child : tools->children()) {
        auto *entrance = qobject_cast<ZEntranceMeidaItem *>(child);
        ASSERT_NE(entrance, nullptr) << "the tools library holds entrances only";
        made << entrance->ei().type;
        EXPECT_EQ(entrance->name(), ZMediaManager::typeName(entrance->ei().type));
        if (entrance->ei().type == 0x40000)
            countDown = entrance;
    }
    EXPECT_EQ(made, (QList<int>{0x800, 0x200000, 0x40000, 0x400000, 0x80000, 0x100000, 0x1000000, 0x8000000,
                                0x20000000}));
    ASSERT_NE(countDown, nullptr);
    // Used, an entrance makes a real item of its kind in the library
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZMediaItemBase *item = countDown->instance(library(), guid);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mediaType(), 0x40000);
    EXPECT_EQ(item->guid(), guid);
    EXPECT_EQ(item->parentGroup(), library());
    EXPECT_EQ(media->findItem(guid), item);
}

namespace {

// Where two packs differ, as "path key: before -> after", the first few places
void packDifferences(const ZDataPack &a, const ZDataPack &b, const QString &at, QStringList &out)
{
    if (out.size() >= 16)
        return;
    const QString here = at + QLatin1Char('/') + a.name();
    QStringList keys = a.attributes().keys();
    for (const QString &key : b.attributes().keys())
        if (!keys.contains(key))
            keys << key;
    for (const QString &key : keys) {
        const QVariant before = a.attributes().value(key), after = b.attributes().value(key);
        if (before != after)
            out << QStringLiteral("%1 %2: %3 -> %4").arg(here, key, before.toString().left(60), after.toString().left(60));
    }
    if (a.childCount() != b.childCount())
        out << QStringLiteral("%1: %2 children -> %3").arg(here).arg(a.childCount()).arg(b.childCount());
    for (int i = 0; i < qMin(a.childCount(), b.childCount()); ++i)
        if (a.child(i) != b.child(i))
            packDifferences(a.child(i), b.child(i), here + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), out);
}

} // namespace

// A show of one item of every kind of the tools library placed on the screen and played, with a
// pre-plan group, saved and opened again: what the program holds is what it read, so closing it
// asks nothing
TEST_F(FirstShow, AReopenedShowOfEveryToolsKindClosesWithoutQuestion)
{
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZProjectManager *projects = ZProjectManager::instance();
    const QString projectPath = folder.filePath(QStringLiteral("kinds.Vox"));
    projects->newProject(projectPath, QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ZMonitorManager *monitors = ZMonitorManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !monitors->screenList().isEmpty(); }, 10000));
    ZUserCallerImpl::instance()->sysSetting({{QStringLiteral("OutputTop"), false}});
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *tools = media->topGroup(ZMediaManager::ToolsGroupType);
    ASSERT_NE(tools, nullptr);
    ZProgramManager *manager = ZProgramManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->currentProgram() && manager->currentProgram()->getCurrentLayer(); }, 10000));
    ZProgramLayerItem *layer = manager->currentProgram()->getCurrentLayer();
    int placed = 0;
    for (ZMediaNode *child : tools->children()) {
        auto *entrance = qobject_cast<ZEntranceMeidaItem *>(child);
        ZMediaItemBase *item = entrance ? entrance->instance(library(), ZSafeObjectRegistry::createGuid()) : nullptr;
        if (!item)
            continue;
        const PointRect rect = pointRectMakeRotated(PointD{200.0 + 150 * placed, 300.0}, 0.0f,
                                                    float(qMax(item->info().width, 64)), float(qMax(item->info().height, 64)));
        ZUserCallerImpl::instance()->addMediaToLayer(item->guid(), layer->guid(), rect, 0, false);
        ++placed;
        ASSERT_TRUE(zvtest::waitUntil([&] { return manager->totalFileCount() == placed; }, 10000)) << item->name().toStdString();
    }
    ASSERT_GE(placed, 6);
    ZMediaGroup *preplans = media->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(preplans, nullptr);
    const int atEnd = -1;
    ZUserCallerImpl::instance()->addMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案组1"),
                                               preplans->groupType(), preplans->guid(), &atEnd, false, true);
    ZUserCallerImpl::instance()->stagePlay(true);
    ASSERT_TRUE(zvtest::waitUntil([] { return ZMediaManager::instance()->pendingInits() == 0; }, 20000));
    ASSERT_TRUE(projects->saveProject());
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !projects->isProjectOpen(); }, 10000));

    // Opened as a start with the project does: the show plays and the kinds draw on the canvas
    ASSERT_TRUE(projects->openProject(projectPath));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen() && manager->totalFileCount() == placed; }, 20000))
        << manager->totalFileCount();
    ASSERT_TRUE(zvtest::waitUntil([] { return ZMediaManager::instance()->pendingInits() == 0; }, 20000));
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            for (int i = 0; i < manager->totalFileCount(); ++i)
                if (manager->fileItemAt(i)->playState() != 9)
                    return false;
            return true;
        },
        20000));
    QStringList differences;
    const bool changed = projects->hasUnsavedChanges();
    if (changed)
        packDifferences(projects->currentProject()->loadedPack(), projects->currentProject()->buildPack(), QString(),
                        differences);
    EXPECT_FALSE(changed) << differences.join(QLatin1Char('\n')).toStdString();

    // Saved as a pre-plan and called (a double-click on its tile), the show opens on the output
    // without a wait running out of time: the operator's keys are held during those waits
    ZStageItem *realStage = StageManagerGetter()->findStage(QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}"));
    ASSERT_NE(realStage, nullptr);
    preplans = media->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(preplans, nullptr);
    ZPrePlanMediaItem *saved = createPrePlanFromStage(realStage, QStringLiteral("every kind"), preplans, 0, 0, 0);
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    const int timedOut = ZReadyWait::timedOutWaits();
    QElapsedTimer called;
    called.start();
    ZPrePlanFlows::openPrePlan(saved, realStage, 0, true);
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            ZProgramItem *shown = realStage->mainProgram();
            ZPrePlanMediaItem *from = shown ? shown->fromPreplan() : nullptr;
            if (from && from->cloneSource(true))
                from = from->cloneSource(true);
            return ZSwitchDetector::instance()->canSwitch() && from == saved;
        },
        30000));
    QStringList waiting;
    for (ZProgramItem *program : realStage->programList())
        for (int i = 0; i < manager->totalFileCount(); ++i)
            if (ZProgramFileItemBase *file = manager->fileItemAt(i); file && file->program() == program && !file->isLoaded())
                waiting << file->fileInfo()->name;
    EXPECT_TRUE(zvtest::waitsSawTheirReports(timedOut))
        << "the call took " << called.elapsed() << " ms; not loaded: " << waiting.join(QLatin1Char(',')).toStdString();
}

} // namespace firstshowtest
