// What a placed file follows in the running product: a picture placed on the output and cropped,
// then optimised from its library tile, shows the same part of the picture from the copy on the
// canvas and the output, keeps it through save and reopen, and goes back to its own file when the
// optimisation is switched off; a clip dragged across the output's edge on the canvas, with the
// canvas preview mode chosen from the canvas menu, plays on the output and keeps playing off it.

#include "firstshowfixture.h"

#include <QDoubleSpinBox>
#include <QImageReader>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>

#include "engine/core/izorvanemedia.h"
#include "model/show/istagedirectory.h"
#include "model/media/zimagemediaitem.h"
#include "surfaces/dialogs/media/zpictureopt.h"
#include "surfaces/dialogs/panels/zbasesettingcommand.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zmessageids.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zshowengine.h"
#include "zvqueuedcommands.h"

namespace firstshowtest {

namespace {

// The four stripes of the test picture, left to right.
enum Stripe { Blue, Green, Red, Yellow, NoStripe };

Stripe stripeOf(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (b > 180 && r < 80 && g < 80)
        return Blue;
    if (g > 150 && r < 80 && b < 80)
        return Green;
    if (r > 180 && g < 80 && b < 80)
        return Red;
    if (r > 180 && g > 180 && b < 80)
        return Yellow;
    return NoStripe;
}

// Answers the size question of the picture optimisation with the size; leaves the progress be.
class SizeAnswer : public QObject
{
public:
    explicit SizeAnswer(const QSize &size)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, size] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *frame = modal ? qobject_cast<ZFrameDialog *>(modal) : nullptr;
            if (modal && !frame)
                frame = modal->findChild<ZFrameDialog *>();
            if (!frame || !frame->isVisible() || !qobject_cast<ZPictureOpt *>(frame->centralWidgetValue()))
                return;
            const QList<QSpinBox *> sides = frame->centralWidgetValue()->findChildren<QSpinBox *>();
            if (sides.size() != 2)
                return;
            sides.at(0)->setValue(size.width());
            sides.at(1)->setValue(size.height());
            ++asked;
            if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok))
                ok->click();
        });
        m_timer.start();
    }
    int asked = 0;

private:
    QTimer m_timer;
};

} // namespace

class PlacedFollows : public FirstShow
{
protected:
    // A new project on the play page with the output window under the main window.
    void openNewProject(const QString &name)
    {
        ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
        ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), false);
        projectPath = folder.filePath(name + QStringLiteral(".Vox"));
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(projectPath, QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return library() && page->mediaLibrary()->getTabContainer(library()); }, 10000));
        realStage = StageManagerGetter()->findStage(QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}"));
        ASSERT_NE(realStage, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !realStage->programList().isEmpty(); }, 10000));
        view = page->programEditArea() ? page->programEditArea()->renderEditWidget() : nullptr;
        ASSERT_NE(view, nullptr);
        ZMonitorManager *monitors = ZMonitorManager::instance();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !monitors->screenList().isEmpty(); }, 10000));
        screen = monitors->screenList().first();
        ASSERT_FALSE(monitors->monitorList().isEmpty());
        monitor = monitors->monitorList().first();
        ZUserCallerImpl::instance()->sysSetting({{QStringLiteral("OutputTop"), false}});
        ASSERT_TRUE(zvtest::waitUntil(
            [] { return !ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")); }, 10000));
    }
    // Adds the file through the panel's add path; the item once its probe has run.
    ZMediaItemBase *addToLibrary(const QString &path)
    {
        ZMediaLibWidget::setFileChooser(
            [path](QWidget *, const QString &, const QString &, const QString &, int) { return QStringList{path}; });
        ZMediaLibWidget *panel = page->mediaLibrary();
        panel->onSwitchTab(library());
        EXPECT_TRUE(panel->menufun_addFileMedia());
        const QString name = QFileInfo(path).fileName();
        zvtest::waitUntil([&] { return itemNamed(library(), name) != nullptr; }, 10000);
        ZMediaItemBase *item = itemNamed(library(), name);
        if (item)
            zvtest::waitUntil([&] { return item->initState() == 3 && item->info().width > 0; }, 20000);
        return item;
    }
    // The output window's picture along the middle row of the file's place: the stripes it shows
    // from left to right, each once, and how many pixels of each.
    QMap<Stripe, int> stripesOnOutput(ZProgramFileItemBase *file, QImage *shown)
    {
        ZAnalogMonitor *output = ZAnalogMonitor::of(monitor->bindedAnalog());
        QMap<Stripe, int> counts;
        if (!output || !file->renderRect())
            return counts;
        *shown = stagetest::xWindowImage(output->playArea()->winId());
        const QRectF monitorArea = pointRectToRectF(monitor->getInfo().position);
        const QRectF area = pointRectToRectF(file->renderRect()->dstRect());
        const QSize size = output->playArea()->size() * output->devicePixelRatioF();
        const int y = int((area.center().y() - monitorArea.y()) * size.height() / monitorArea.height());
        const int left = int((area.left() - monitorArea.x()) * size.width() / monitorArea.width());
        const int right = int((area.right() - monitorArea.x()) * size.width() / monitorArea.width());
        for (int x = qMax(0, left + 2); x < qMin(shown->width(), right - 2); ++x) {
            if (y >= 0 && y < shown->height())
                ++counts[stripeOf(shown->pixel(x, y))];
        }
        counts.remove(NoStripe);
        return counts;
    }
    // Waits until the output shows the right half of the picture alone: red and yellow, no blue
    // or green.
    bool outputShowsRightHalf(ZProgramFileItemBase *file, QString *seen)
    {
        QImage shown;
        QMap<Stripe, int> counts;
        const bool ok = zvtest::waitUntil(
            [&] {
                counts = stripesOnOutput(file, &shown);
                return counts.value(Red) > 20 && counts.value(Yellow) > 20 && counts.value(Blue) == 0
                       && counts.value(Green) == 0;
            },
            20000);
        *seen = QStringLiteral("blue %1 green %2 red %3 yellow %4")
                    .arg(counts.value(Blue))
                    .arg(counts.value(Green))
                    .arg(counts.value(Red))
                    .arg(counts.value(Yellow));
        return ok;
    }
    // Every render rectangle of the file takes its picture from the object.
    static bool rectsShow(ZProgramFileItemBase *file, IZorvaneMedia *core)
    {
        const QList<ZRenderRectBase *> rects = file->getRenderRectList();
        if (rects.isEmpty())
            return false;
        for (ZRenderRectBase *rect : rects) {
            if (rect->info().srcObj != static_cast<IZorvaneRenderObject *>(core))
                return false;
        }
        return true;
    }
    // The preview mode the file's engine object reports; -1 without one.
    static int engineMode(ZProgramFileItemBase *file)
    {
        ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(file ? file->coreObj() : nullptr);
        int32_t mode = -1;
        if (!ops || ops->GetVideoPreviewMode(&mode) < 0)
            return -1;
        return mode;
    }
    // Moves the file's rectangle on the canvas with the real pointer, from its middle to the point
    // of the view, and waits until the view's move has been applied to the file.
    void moveOnCanvas(ZProgramFileItemBase *file, const QPoint &to)
    {
        window->raise();
        window->activateWindow();
        const PointRect before = file->fileInfo()->position;
        const PointD middle = pointRectCenter(view->mapCanvasToWidget(file->renderRect()->dstRect()));
        std::atomic<bool> moveOn{false};
        std::thread pointer = firstshowtest::dragWithPointer(view->mapToGlobal(QPointF(middle.x, middle.y).toPoint()),
                                                             view->mapToGlobal(to), false, &moveOn);
        zvtest::waitUntil([] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }, 30000);
        moveOn = true;
        const bool moved = zvtest::waitUntil(
            [&] {
                return !(QGuiApplication::mouseButtons() & Qt::LeftButton)
                       && pointRectToRectF(file->fileInfo()->position) != pointRectToRectF(before);
            },
            20000);
        pointer.join();
        // The view's move command runs queued
        zvtest::runQueuedCommands();
        ASSERT_TRUE(moved) << "the drag did not move the file on the canvas";
    }
    // A point of the view on no screen and no file, off the screen's right or lower edge.
    QPoint freePlace() const
    {
        const PointRect screenOnView = view->mapCanvasToWidget(screen->getInfo().position);
        const PointD centre = pointRectCenter(screenOnView);
        for (const QPoint &candidate : {QPoint(int(screenOnView.pt[1].x) + 80, int(centre.y)),
                                        QPoint(int(centre.x), int(screenOnView.pt[2].y) + 80),
                                        QPoint(int(screenOnView.pt[0].x) - 80, int(centre.y)),
                                        QPoint(int(centre.x), int(screenOnView.pt[0].y) - 80)}) {
            if (view->rect().adjusted(40, 40, -40, -40).contains(candidate) && !view->rectAt(candidate))
                return candidate;
        }
        return QPoint();
    }
    ZProgramFileItemBase *onlyFile() const
    {
        ZProgramManager *manager = ZProgramManager::instance();
        return manager->totalFileCount() == 1 ? manager->fileItemAt(0) : nullptr;
    }

    QString projectPath;
    ZStageItem *realStage = nullptr;
    ZRenderEditWidget *view = nullptr;
    ZMonitorItem *screen = nullptr;
    ZMonitorItem *monitor = nullptr;
};

TEST_F(PlacedFollows, ACroppedPictureOptimisedFromItsTileShowsTheSamePartFromTheCopyAndAfterReopen)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject(QStringLiteral("optimised")));
    // Four stripes, blue, green, red and yellow, each a quarter of the width
    const QString path = folder.filePath(QStringLiteral("stripes.png"));
    {
        QImage stripes(2400, 1200, QImage::Format_RGB32);
        QPainter painter(&stripes);
        const QColor colours[] = {QColor(0, 0, 255), QColor(0, 200, 0), QColor(255, 0, 0), QColor(255, 255, 0)};
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect(i * 600, 0, 600, 1200), colours[i]);
        painter.end();
        ASSERT_TRUE(stripes.save(path));
    }
    ZMediaItemBase *added = addToLibrary(path);
    ASSERT_NE(added, nullptr);
    auto *picture = qobject_cast<ZImageMediaItem *>(added);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->info().width, 2400);
    ASSERT_FALSE(picture->isPictureOpt());

    // Dropped on the screen with the real pointer; its left half cut away by the file's crop
    const PointD screenCentre = pointRectCenter(view->mapCanvasToWidget(screen->getInfo().position));
    dragTileTo(picture, view, QPointF(screenCentre.x, screenCentre.y).toPoint(), false,
               [&] { return onlyFile() != nullptr; });
    ZProgramFileItemBase *placed = onlyFile();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->fileInfo()->width, 2400);
    {
        st_ProgramFileInfoStru record = *placed->fileInfo();
        record.clipMode = 1;
        record.clipLeft = 1200;
        executeBaseSettingCommand(placed->guid(), 0x4000, record);
    }
    ASSERT_TRUE(zvtest::waitUntil([&] { return placed->fileInfo()->clipLeft == 1200.0f; }, 10000));
    ZAnalogMonitor *output = ZAnalogMonitor::of(monitor->bindedAnalog());
    ASSERT_NE(output, nullptr);
    output->raise();
    ASSERT_TRUE(zvtest::waitUntil([&] { return output->isVisible() && output->playArea()->isVisible(); }, 10000));
    ZUserCallerImpl::instance()->stagePlay(true);
    QString seen;
    ASSERT_TRUE(outputShowsRightHalf(placed, &seen)) << "before the optimisation the output shows " << seen.toStdString();
    IZorvaneMedia *source = placed->coreObj();
    ASSERT_NE(source, nullptr);

    // The tile's "优化" asks the size, the progress scales the picture on its pool and the
    // picture switches to its copy: the placed file shows a new object of the copy, cut where it was
    ZMediaPlayerWidget *tile = tileOf(picture);
    ASSERT_NE(tile, nullptr);
    {
        SizeAnswer answer(QSize(600, 300));
        tile->menuExec(ZMenuId::OptimisePicture);
        EXPECT_EQ(answer.asked, 1);
    }
    ASSERT_TRUE(zvtest::waitUntil([&] { return picture->isPictureOpt() && picture->info().width == 600; }, 60000))
        << picture->info().width;
    EXPECT_EQ(QImageReader(picture->optimizedPath()).size(), QSize(600, 300));
    ASSERT_EQ(onlyFile(), placed);
    IZorvaneMedia *copy = placed->coreObj();
    EXPECT_NE(copy, nullptr);
    EXPECT_NE(copy, source) << "the placed file still shows the picture's own file";
    EXPECT_FALSE(picture->cores().contains(source)) << "the object of the picture's own file is still held";
    EXPECT_TRUE(picture->usersOfCore(copy).contains(static_cast<ZCoreMediaUser *>(placed)));
    EXPECT_TRUE(rectsShow(placed, copy)) << "a rectangle of the file still shows the old object";
    EXPECT_EQ(placed->fileInfo()->width, 600);
    EXPECT_EQ(placed->fileInfo()->height, 300);
    EXPECT_FLOAT_EQ(placed->fileInfo()->clipLeft, 300.0f);
    EXPECT_FLOAT_EQ(placed->videoProperty().clipLeft, 300.0f);
    EXPECT_TRUE(outputShowsRightHalf(placed, &seen)) << "from the copy the output shows " << seen.toStdString();

    // Saved and opened again: the copy plays, cut as it was
    ZProjectManager *projects = ZProjectManager::instance();
    ASSERT_TRUE(projects->saveProject());
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !projects->isProjectOpen(); }, 10000));
    ASSERT_TRUE(projects->openProject(projectPath));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen() && library(); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return onlyFile() && onlyFile()->renderRect(); }, 20000));
    ZProgramFileItemBase *reopened = onlyFile();
    auto *back = qobject_cast<ZImageMediaItem *>(reopened->mediaItem());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isPictureOpt());
    EXPECT_EQ(reopened->fileInfo()->width, 600);
    EXPECT_FLOAT_EQ(reopened->fileInfo()->clipLeft, 300.0f);
    window->showPage(ZorvaneWindow::PlayPage);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library()) != nullptr; }, 10000));
    // The reopened project made its monitors anew
    ASSERT_TRUE(zvtest::waitUntil([] { return !ZMonitorManager::instance()->monitorList().isEmpty(); }, 10000));
    monitor = ZMonitorManager::instance()->monitorList().first();
    screen = ZMonitorManager::instance()->screenList().value(0);
    ZAnalogMonitor *again = ZAnalogMonitor::of(monitor->bindedAnalog());
    ASSERT_NE(again, nullptr);
    again->raise();
    ZUserCallerImpl::instance()->stagePlay(true);
    EXPECT_TRUE(outputShowsRightHalf(reopened, &seen)) << "reopened, the output shows " << seen.toStdString();

    // Switched off from the tile: the picture's own file again, the crop back in its pixels
    ZMediaPlayerWidget *backTile = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (backTile = tileOf(back)) != nullptr; }, 10000));
    IZorvaneMedia *reopenedCopy = reopened->coreObj();
    backTile->menuExec(ZMenuId::OptimisePicture);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !back->isPictureOpt() && back->info().width == 2400; }, 20000));
    EXPECT_NE(reopened->coreObj(), reopenedCopy);
    EXPECT_TRUE(rectsShow(reopened, reopened->coreObj()));
    EXPECT_EQ(reopened->fileInfo()->width, 2400);
    EXPECT_FLOAT_EQ(reopened->fileInfo()->clipLeft, 1200.0f);
    EXPECT_TRUE(outputShowsRightHalf(reopened, &seen)) << "switched off, the output shows " << seen.toStdString();
}

// With the canvas preview mode 1 or 2 chosen from the canvas menu, a clip dropped beside the output
// shows its preview there (mode 2 or 1); dragged on the canvas across the output's edge onto the
// screen, its object plays (mode 0), and dragged off again it keeps playing: a moved file never
// turns a playing object into a preview.
TEST_F(PlacedFollows, AClipDraggedAcrossTheOutputsEdgePlaysOnItInEitherPreviewMode)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject(QStringLiteral("previews")));
    ZProgramEditWidget *canvas = page->programEditArea();
    ZProgramManager *manager = ZProgramManager::instance();
    const struct
    {
        int setting;
        int offOutput;
        const char *colour;
    } cases[] = {{1, 2, "blue"}, {2, 1, "green"}};
    int files = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        canvas->menuFunc(ZMenuId::PreviewModeFirst + c.setting);
        ASSERT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode")), c.setting);
        const QString path = zvtest::makeColourClip(folder.path(), QString::fromLatin1(c.colour) + ".mp4",
                                                    QString::fromLatin1(c.colour), 10);
        ASSERT_FALSE(path.isEmpty()) << "ffmpeg made no clip";
        ZMediaItemBase *clip = addToLibrary(path);
        ASSERT_NE(clip, nullptr);
        const QPoint beside = freePlace();
        ASSERT_FALSE(beside.isNull()) << "no free place beside the screen";
        dragTileTo(clip, view, beside, false, [&] { return manager->totalFileCount() == files + 1; });
        ZProgramFileItemBase *file = manager->fileItemAt(files++);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->mediaItem(), clip);
        ASSERT_TRUE(zvtest::waitUntil([&] { return engineMode(file) == c.offOutput; }, 10000))
            << "beside the output the clip's object is in mode " << engineMode(file);

        const PointD onScreen = pointRectCenter(view->mapCanvasToWidget(screen->getInfo().position));
        ASSERT_NO_FATAL_FAILURE(moveOnCanvas(file, QPointF(onScreen.x, onScreen.y).toPoint()));
        ASSERT_TRUE(stageDirectory()->onOutputScreens(file->fileInfo()->position));
        EXPECT_TRUE(zvtest::waitUntil([&] { return engineMode(file) == 0; }, 10000))
            << "moved onto the output the clip's object is in mode " << engineMode(file);

        ASSERT_NO_FATAL_FAILURE(moveOnCanvas(file, freePlace()));
        ASSERT_FALSE(stageDirectory()->onOutputScreens(file->fileInfo()->position));
        EXPECT_EQ(engineMode(file), 0) << "moved off the output the playing object turned into a preview";
    }
}

} // namespace firstshowtest

namespace firstshowtest {

// The canvas menu's "克隆画面" on a picture filling the output: the copy stands 100 pixels right and
// down of it at once, on the canvas and on the output, where it covers the picture.
TEST_F(PlacedFollows, ACloneFromTheCanvasMenuShowsAtOnceOnTheCanvasAndTheOutput)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject(QStringLiteral("clones")));
    // Green left half, red right half
    const QString path = folder.filePath(QStringLiteral("halves.png"));
    {
        QImage halves(640, 360, QImage::Format_RGB32);
        QPainter painter(&halves);
        painter.fillRect(QRect(0, 0, 320, 360), QColor(0, 200, 0));
        painter.fillRect(QRect(320, 0, 320, 360), QColor(255, 0, 0));
        painter.end();
        ASSERT_TRUE(halves.save(path));
    }
    ZMediaItemBase *picture = addToLibrary(path);
    ASSERT_NE(picture, nullptr);
    const PointD screenCentre = pointRectCenter(view->mapCanvasToWidget(screen->getInfo().position));
    dragTileTo(picture, view, QPointF(screenCentre.x, screenCentre.y).toPoint(), false,
               [&] { return onlyFile() != nullptr; });
    ZProgramFileItemBase *placed = onlyFile();
    ASSERT_NE(placed, nullptr);
    ZAnalogMonitor *output = ZAnalogMonitor::of(monitor->bindedAnalog());
    ASSERT_NE(output, nullptr);
    output->raise();
    ASSERT_TRUE(zvtest::waitUntil([&] { return output->isVisible() && output->playArea()->isVisible(); }, 10000));
    ZUserCallerImpl::instance()->stagePlay(true);
    // A point of the output 50 pixels right of the picture's middle: red, and green where the
    // copy, 100 pixels further right, shows its left half over it
    const QRectF monitorArea = pointRectToRectF(monitor->getInfo().position);
    const QRectF area = pointRectToRectF(placed->renderRect()->dstRect());
    const QPointF probe(area.center().x() + 50, area.center().y() + 50);
    const auto colourAt = [&](const QPointF &onCanvas) {
        const QImage shown = stagetest::xWindowImage(output->playArea()->winId());
        const QSize size = output->playArea()->size() * output->devicePixelRatioF();
        const QPoint at(int((onCanvas.x() - monitorArea.x()) * size.width() / monitorArea.width()),
                        int((onCanvas.y() - monitorArea.y()) * size.height() / monitorArea.height()));
        return shown.rect().contains(at) ? stripeOf(shown.pixel(at)) : NoStripe;
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return colourAt(probe) == Red; }, 20000)) << "the output shows no picture";

    ASSERT_EQ(page->programEditArea()->currentRenderRect(), placed->renderRect());
    page->programEditArea()->menuFunc(ZMenuId::CloneRect);
    ZProgramManager *manager = ZProgramManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->totalFileCount() == 2; }, 10000)) << "no clone was made";
    ZProgramFileItemBase *clone = manager->fileItemAt(0) == placed ? manager->fileItemAt(1) : manager->fileItemAt(0);
    ASSERT_NE(clone, placed);
    EXPECT_EQ(clone->cloneID(), placed->cloneID());
    EXPECT_NE(clone->cloneID(), ZProgramFileItemBase::NullCloneId);
    ZRenderRectBase *rect = clone->renderRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->isVisible()) << "the clone's rectangle is hidden";
    EXPECT_EQ(pointRectToRectF(rect->dstRect()), area.translated(100, 100));
    EXPECT_TRUE(rectsShow(clone, clone->coreObj()));
    const PointD onView = pointRectCenter(view->mapCanvasToWidget(rect->dstRect()));
    EXPECT_EQ(view->rectAt(QPointF(onView.x, onView.y)), rect) << "the canvas shows no clone at its place";
    EXPECT_TRUE(zvtest::waitUntil([&] { return colourAt(probe) == Green; }, 20000))
        << "the output does not show the clone over the picture";
}

} // namespace firstshowtest
