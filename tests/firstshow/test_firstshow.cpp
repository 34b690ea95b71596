// The first show, as an operator walks it: the main window starts, a new project opens the play
// page, a clip made by ffmpeg goes into the library through the panel's add path, is dropped on
// the canvas and played to the output window, and the project is saved, closed and opened again.
// With ZV_SCREENSHOT_DIR set, each step leaves a window grab there (firstshow-N-step.png).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QDataStream>
#include <memory>

#include "playpagewidget.h"
#include "st_programfileinfostru.h"
#include "zconfiger.h"
#include "zlauncherprogramcontainer.h"
#include "zentrypoints.h"
#include "zfreelayoutwidget.h"
#include "zmediagroup.h"
#include "zmediaitembase.h"
#include "zmedialibwidget.h"
#include "zmediamanager.h"
#include "zanalogmonitor.h"
#include "zlaunchermonitorcontainer.h"
#include "zmonitoritem.h"
#include "zmonitormanager.h"
#include "zpointrect.h"
#include "zrenderrectbase.h"
#include "zrendereditwidget.h"
#include "zusercallerimpl.h"
#include "zmediaplayerwidget.h"
#include "zorvanewindow.h"
#include "zprogrameditwidget.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zprojectmanager.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "xwindowimage.h"
#include "zvtestenv.h"

namespace firstshowtest {

// The library items (not folders) of a group, by name.
QStringList itemNames(ZMediaGroup *group)
{
    QStringList names;
    for (ZMediaNode *node : group->children()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node))
            names << item->name();
    }
    return names;
}

ZMediaItemBase *itemNamed(ZMediaGroup *group, const QString &name)
{
    for (ZMediaNode *node : group->children()) {
        auto *item = qobject_cast<ZMediaItemBase *>(node);
        if (item && item->name() == name)
            return item;
    }
    return nullptr;
}

class FirstShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        // The engine's test lines and figures off: the output window shows the picture alone
        config->setConfigValue(QStringLiteral("DrawLine"), false);
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        // What the launcher installs after the window is made
        StageManagerGetter()->createDefaultStages();
        ZProgramManager::instance()->setContainer(&programs);
        outputs = std::make_unique<ZLauncherMonitorContainer>();
        ZMonitorManager::instance()->setMonitorSet(outputs.get());
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        ZMediaLibWidget::setFileChooser({});
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        ZProgramManager::instance()->setContainer(nullptr);
        ZMonitorManager::instance()->clearAll();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        outputs.reset();
    }
    // A grab of the main window as the next numbered step, when screenshots are asked for.
    void shot(const char *step)
    {
        const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (target.isEmpty())
            return;
        QDir().mkpath(target);
        QCoreApplication::processEvents();
        window->repaint();
        const QString name = QStringLiteral("firstshow-%1-%2.png").arg(++shots).arg(QLatin1String(step));
        EXPECT_TRUE(window->grab().save(QDir(target).filePath(name))) << name.toStdString();
    }
    // A picture read back from an output window, named as the next numbered step.
    void shotOf(const QImage &picture, const char *step)
    {
        const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (target.isEmpty())
            return;
        const QString name = QStringLiteral("firstshow-%1-%2.png").arg(++shots).arg(QLatin1String(step));
        EXPECT_TRUE(picture.save(QDir(target).filePath(name))) << name.toStdString();
    }
    ZMediaGroup *library() const { return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType); }

    QTemporaryDir folder;
    ZLauncherProgramContainer programs;
    std::unique_ptr<ZLauncherMonitorContainer> outputs;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
    int shots = 0;
};

TEST_F(FirstShow, ANewProjectTakesAClipAndKeepsItThroughSaveAndReopen)
{
    // Start: the window on its start page
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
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
    EXPECT_TRUE(programs.programs().contains(realStage->programList().first()));
    // The program the new project opened on the real stage is the current one: a drop goes into it
    EXPECT_EQ(ZProgramManager::instance()->currentProgram(), realStage->programList().last());
    ZProgramEditWidget *canvas = page->programEditArea();
    ASSERT_NE(canvas, nullptr);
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

    // Drag the clip from the library onto the canvas: a file item of the clip joins the program
    // The drag data is what the clip's tile in the library carries: its kind's format and its GUID
    bool tileShown = false;
    for (ZMediaPlayerWidget *tile : panel->findChildren<ZMediaPlayerWidget *>())
        tileShown = tileShown || tile->mediaItem() == added;
    EXPECT_TRUE(tileShown) << "the library shows no tile of the clip";
    auto mime = std::make_unique<QMimeData>();
    QByteArray guidBytes;
    {
        QDataStream stream(&guidBytes, QIODevice::WriteOnly);
        stream << added->guid();
    }
    mime->setData(added->mimeText(), guidBytes);
    EXPECT_TRUE(mime->formats().contains(QStringLiteral("zmedia/video")));
    // The drop goes on the screen the new project made for the display output: the clip fills it
    ZMonitorManager *monitors = ZMonitorManager::instance();
    ASSERT_FALSE(monitors->screenList().isEmpty());
    ZMonitorItem *screen = monitors->screenList().first();
    ZRenderEditWidget *view = canvas->renderEditWidget();
    ASSERT_NE(view, nullptr);
    const PointD screenCentre = pointRectCenter(view->mapCanvasToWidget(screen->getInfo().position));
    const QPoint centre = view->mapTo(canvas, QPointF(screenCentre.x, screenCentre.y).toPoint());
    QDragEnterEvent enter(centre, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(centre, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QDropEvent drop(centre, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ZProgramManager *manager = ZProgramManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->totalFileCount() == 1; }, 10000)) << manager->totalFileCount();
    ZProgramFileItemBase *placed = manager->fileItemAt(0);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->fileInfo(), nullptr);
    EXPECT_EQ(placed->fileInfo()->resourceid, added->guid());
    // The canvas shows the clip where it was dropped
    ASSERT_NE(placed->renderRect(), nullptr);
    EXPECT_EQ(view->rectAt(view->mapFrom(canvas, centre)), placed->renderRect());

    // Play to the output: the new project made a monitor for the display output with its output
    // window; the stage's play button plays the clip, and the window shows it where the screen has it
    ASSERT_FALSE(monitors->monitorList().isEmpty());
    ZMonitorItem *monitor = monitors->monitorList().first();
    ZAnalogMonitor *output = monitor->bindedAnalog();
    ASSERT_NE(output, nullptr);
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
    const QPoint offClip = toWindow(clipArea.topLeft() - QPointF(40, 40));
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
    ASSERT_TRUE(shown.rect().contains(offClip));
    EXPECT_FALSE(isBlue(shown.pixel(offClip))) << "the clip covers only its own place";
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
    EXPECT_EQ(back->info().width, 320);
    EXPECT_EQ(back->info().height, 180);
    EXPECT_EQ(back->info().duration, 10000);
    window->showPage(ZorvaneWindow::PlayPage);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library()) != nullptr; }, 10000));
    shot("reopened");
}

} // namespace firstshowtest
