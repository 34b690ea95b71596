// The canvas edit view follows what changes its rectangles elsewhere: a file moved by the property
// page, a peer's command or a tablet's request, or hidden with its layer, is no snap target where
// it was; a file re-placed by the menu, its keys, a tablet or a peer is drawn in its new order.

#include <QJsonObject>
#include <QMenu>
#include <QTest>

#include "programeditfixture.h"
#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdsetrenderlevel.h"
#include "base/core/zcommandrebuild.h"
#include "drivers/remote/zremotemediarequests.h"
#include "model/show/st_programfileinfostru.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "zvqueuedcommands.h"

namespace programeditwidgettest {

namespace {

// The tablet's corner keys of a place.
QJsonObject corners(const QString &guid, const PointRect &at)
{
    static const char *const keys[] = {"leftTop", "rightTop", "leftBottom", "rightBottom"};
    QJsonObject params{{QStringLiteral("id"), guid}};
    for (int i = 0; i < 4; ++i) {
        params.insert(QStringLiteral("%1.x").arg(QLatin1String(keys[i])), at.pt[i].x);
        params.insert(QStringLiteral("%1.y").arg(QLatin1String(keys[i])), at.pt[i].y);
    }
    return params;
}

} // namespace

// ---- Snapping after a change made elsewhere ----

class SnapAfter;

// One way the neighbour changes before the drag; whether the drag may still snap to its left edge.
struct SnapCase
{
    const char *name;
    std::function<void(SnapAfter &)> change;
    bool snaps;
    bool moves = false;
    bool hides = false;
    // The change places the neighbour itself
    bool places = false;
};
void PrintTo(const SnapCase &c, std::ostream *os) { *os << c.name; }

class SnapAfter : public EditArea, public ::testing::WithParamInterface<SnapCase>
{
public:
    // The neighbour's place after every move below: far from the dragged file's edges and path
    const PointRect away = box(9000, 7000, 2000, 1500);

    // The property page of the neighbour, chosen by a click on it in the view, its X and Y typed.
    void typeOnThePropertyPage()
    {
        ZProgramFileArgPage page;
        page.resize(533, 900);
        page.show();
        click(5500, 4500);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(page.fileItem(), neighbour) << "the click chose no file for the page";
        ZProgramFileArgPageForm *f = page.form();
        for (auto *edit : {f->lineEdit_XAxis, f->lineEdit_YAxis}) {
            edit->selectAll();
            QTest::keyClicks(edit, edit == f->lineEdit_XAxis ? QStringLiteral("9000") : QStringLiteral("7000"));
        }
    }
    // The move as a peer's command arrives: rebuilt from its pack.
    void runAPeersCommand()
    {
        ZCMD::executeRebuilt(ZCMD::ZCommandPtr(
            new CmdImpl::ProgramFile::ChangeRenderRect(QList<st_RectChangeStru>{{neighbour->guid(), away, 0.0f}})));
    }
    // The tablet's "ZorvaneMsg_FilePositionChanged" request.
    void sendTheTabletsRequest()
    {
        ZRemoteMediaRequests(QStringLiteral("tab-1"))
            .filePositionChanged(QJsonObject{{QStringLiteral("params"), corners(neighbour->guid(), away)}});
    }
    // The timeline's eye button of the neighbour's layer.
    void hideTheLayer() { program->getLayer(1)->setVisible(false); }
    // A file placed on a layer hidden before, where the neighbour would be.
    void placeOnAHiddenLayer()
    {
        program->getLayer(1)->setVisible(false);
        QCoreApplication::sendPostedEvents();
        neighbour = placeFile(program, box(5000, 4000, 2000, 1500), 4, 1);
    }

protected:
    void SetUp() override
    {
        EditArea::SetUp();
        program = openProgram();
        whileStepping([this] { program->addLayer(ZSafeObjectRegistry::createGuid(), QStringLiteral("upper"), 1); });
        ASSERT_NE(program->getLayer(1), nullptr);
        dragged = placeFile(program, box(1000, 1000, 2000, 1500));
        ASSERT_TRUE(dragged && dragged->renderRect());
    }

    void click(double x, double y)
    {
        const QPoint at = view()->renderArea()->pos() + onView(x, y).toPoint();
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (type == QEvent::MouseButtonRelease)
            QCursor::setPos(view()->mapToGlobal(at));
        QMouseEvent event(type, at, view()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    }

    ZProgramItem *program = nullptr;
    ZProgramFileItemBase *dragged = nullptr;
    ZProgramFileItemBase *neighbour = nullptr;
};

// The dragged file's right edge is taken to half the snap distance short of the neighbour's left
// edge where it first stood: it snaps there only while the neighbour is still there and shown.
TEST_P(SnapAfter, ADragSnapsOnlyToWhereTheNeighbourStandsShown)
{
    if (!GetParam().places)
        neighbour = placeFile(program, box(5000, 4000, 2000, 1500), 4, 1);
    GetParam().change(*this);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(neighbour && neighbour->renderRect());
    if (GetParam().moves)
        ASSERT_TRUE(pointRectEquals(neighbour->renderRect()->dstRect(), away)) << "the neighbour did not move";
    if (GetParam().hides)
        ASSERT_FALSE(program->getLayer(1)->isVisible()) << "the layer was not hidden";
    // What the change posted reaches the view before the next gesture, as between two of the user's
    whileStepping([] { QCoreApplication::sendPostedEvents(); });
    QCoreApplication::sendPostedEvents();

    const double scale = onView(1000, 0).x() - onView(0, 0).x(); // view pixels per 1000 canvas units
    ASSERT_GT(scale, 1.0);
    const int snap = view()->collisionDetector()->snapDistance();
    // The right edge from 3000 to 5000 less half the snap distance, downwards too to meet the
    // neighbour's side
    const int dx = int(std::lround((2000 - snap / 2.0) * scale / 1000));
    const int dy = int(std::lround(2800 * scale / 1000));
    const QPoint start = view()->renderArea()->pos() + onView(2000, 1750).toPoint();
    const QPointF canvasStart = view()->mapWidgetToCanvas(start);
    const QPointF canvasEnd = view()->mapWidgetToCanvas(start + QPoint(dx, dy));
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, start + QPoint(dx * step / 4, dy * step / 4), Qt::NoButton, Qt::LeftButton);
    const bool snapped = view()->isSnapActive();
    mouse(QEvent::MouseButtonRelease, start + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);

    const QRectF got = pointRectToRectF(dragged->renderRect()->dstRect());
    if (GetParam().snaps) {
        EXPECT_TRUE(snapped);
        EXPECT_NEAR(got.right(), 5000, 0.5) << "no snap to the neighbour that stayed";
    } else {
        EXPECT_FALSE(snapped) << "the drag snapped to where the neighbour was";
        EXPECT_NEAR(got.left(), 1000 + canvasEnd.x() - canvasStart.x(), 1.0) << "the file did not follow the mouse";
        EXPECT_GT(5000 - got.right(), snap / 4.0) << "the right edge was drawn to the neighbour's old left edge";
    }
    EXPECT_TRUE(pointRectEquals(dragged->fileInfo()->position, dragged->renderRect()->dstRect())) << "stored as shown";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SnapAfter,
    ::testing::Values(SnapCase{"NeighbourStays", [](SnapAfter &) {}, true},
                      SnapCase{"MovedOnThePropertyPage", [](SnapAfter &t) { t.typeOnThePropertyPage(); }, false, true},
                      SnapCase{"MovedByAPeer", [](SnapAfter &t) { t.runAPeersCommand(); }, false, true},
                      SnapCase{"MovedByATablet", [](SnapAfter &t) { t.sendTheTabletsRequest(); }, false, true},
                      SnapCase{"HiddenWithItsLayer", [](SnapAfter &t) { t.hideTheLayer(); }, false, false, true},
                      SnapCase{"PlacedOnAHiddenLayer", [](SnapAfter &t) { t.placeOnAHiddenLayer(); }, false, false, true, true}),
    [](const ::testing::TestParamInfo<SnapCase> &info) { return std::string(info.param.name); });

// ---- The drawing order after a re-placing ----

class ReplaceBy;

// One road that moves a file one level in its layer of three: the first up or the last down.
struct ReplaceCase
{
    const char *name;
    std::function<void(ReplaceBy &, ZProgramFileItemBase *)> road;
    bool up;
};
void PrintTo(const ReplaceCase &c, std::ostream *os) { *os << c.name; }

class ReplaceBy : public EditArea, public ::testing::WithParamInterface<ReplaceCase>
{
public:
    // The entry of the canvas menu, as a right click opens it over the chosen file.
    void chooseInTheCanvasMenu(const QString &text)
    {
        std::unique_ptr<QMenu> menu(area->createEditMenu());
        ASSERT_NE(menu, nullptr);
        QAction *entry = nullptr;
        for (QAction *action : menu->findChildren<QAction *>()) {
            if (action->text() == text && action->isEnabled())
                entry = action;
        }
        ASSERT_NE(entry, nullptr) << "no entry " << text.toStdString();
        entry->trigger();
    }
    // The area's keys, pressed while its window is active.
    void press(int key)
    {
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        QTest::keyClick(area.get(), Qt::Key(key), Qt::ControlModifier);
    }
    // The tablet's "ZorvaneMsg_LayerAdjust" request: 3 up, 4 down.
    void askTheTablet(ZProgramFileItemBase *file, int adjust)
    {
        ZRemoteMediaRequests(QStringLiteral("tab-1"))
            .layerAdjust(QJsonObject{{QStringLiteral("params"),
                                      QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("layerAdjust"), adjust}}}});
    }
    // The level set as a peer's command arrives: rebuilt from its pack.
    void runAPeersCommand(ZProgramFileItemBase *file, int level)
    {
        ZCMD::executeRebuilt(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::SetRenderLevel(file->guid(), level)));
    }

protected:
    int drawn(ZProgramFileItemBase *file) const { return view()->indexOfRect(file->renderRect()); }
};

TEST_P(ReplaceBy, TheViewDrawsTheFileInItsNewPlaceAndTellsTheRemote)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *b = placeFile(program, box(6000, 1000, 4000, 3000));
    ZProgramFileItemBase *c = placeFile(program, box(11000, 1000, 4000, 3000));
    ASSERT_TRUE(a && b && c && a->renderRect() && b->renderRect() && c->renderRect());
    ASSERT_TRUE(drawn(a) < drawn(b) && drawn(b) < drawn(c));
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *moved = GetParam().up ? a : c;
    // Chosen as the user chooses it: a click on it in the view
    const QPoint at = view()->renderArea()->pos() + onView(GetParam().up ? 3000 : 13000, 2500).toPoint();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(area->currentRenderRect(), moved->renderRect());
    // The pointer stays over it, where a right click opens the canvas menu for it
    const QPoint over = view()->mapToGlobal(at);
    QCursor::setPos(over);
    ASSERT_TRUE(zvtest::waitUntil([&] { return QCursor::pos() == over; }, 5000)) << "the pointer did not move";
    Heard<ZMsg::CanvasUpdated> updated;

    GetParam().road(*this, moved);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return layer->indexOf(moved) == 1;
    }, 10000)) << "the file was not moved to the middle";
    QCoreApplication::sendPostedEvents();
    const QList<ZProgramFileItemBase *> order = GetParam().up ? QList<ZProgramFileItemBase *>{b, a, c}
                                                              : QList<ZProgramFileItemBase *>{a, c, b};
    EXPECT_TRUE(drawn(order.at(0)) < drawn(order.at(1)) && drawn(order.at(1)) < drawn(order.at(2)))
        << "drawn in the old order: " << drawn(a) << " " << drawn(b) << " " << drawn(c);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !updated.payloads.isEmpty(); }, 5000)) << "no 1016 after the re-placing";
    EXPECT_EQ(updated.payloads.last(), static_cast<QObject *>(program));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ReplaceBy,
    ::testing::Values(
        ReplaceCase{"MenuUp", [](ReplaceBy &t, ZProgramFileItemBase *) { t.chooseInTheCanvasMenu(QStringLiteral("上移一层")); }, true},
        ReplaceCase{"MenuDown", [](ReplaceBy &t, ZProgramFileItemBase *) { t.chooseInTheCanvasMenu(QStringLiteral("下移一层")); }, false},
        ReplaceCase{"KeysUp", [](ReplaceBy &t, ZProgramFileItemBase *) { t.press(Qt::Key_BracketRight); }, true},
        ReplaceCase{"KeysDown", [](ReplaceBy &t, ZProgramFileItemBase *) { t.press(Qt::Key_BracketLeft); }, false},
        ReplaceCase{"TabletUp", [](ReplaceBy &t, ZProgramFileItemBase *file) { t.askTheTablet(file, 3); }, true},
        ReplaceCase{"TabletDown", [](ReplaceBy &t, ZProgramFileItemBase *file) { t.askTheTablet(file, 4); }, false},
        ReplaceCase{"PeerUp", [](ReplaceBy &t, ZProgramFileItemBase *file) { t.runAPeersCommand(file, 1); }, true}),
    [](const ::testing::TestParamInfo<ReplaceCase> &info) { return std::string(info.param.name); });

// ---- A double click in the library replaces the chosen file's media ----

class ReplaceFromLibrary;

struct LibraryClick
{
    const char *name;
    std::function<void(ReplaceFromLibrary &, ZMediaItemBase *)> doubleClick;
};
void PrintTo(const LibraryClick &c, std::ostream *os) { *os << c.name; }

class ReplaceFromLibrary : public EditArea, public ::testing::WithParamInterface<LibraryClick>
{
public:
    // The row of the library's list view, double-clicked with the mouse.
    void onTheListRow(ZMediaItemBase *item)
    {
        QTreeWidget *tree = list->getMediaTreeWidget();
        auto *row = static_cast<QTreeWidgetItem *>(list->rowOf(item));
        ASSERT_NE(row, nullptr);
        const QPoint at = tree->visualItemRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The item's player tile in the thumbnail grid, double-clicked on its picture.
    void onTheTile(ZMediaItemBase *item)
    {
        ZMediaPlayerWidget *tile = grid->tileOf(item);
        ASSERT_NE(tile, nullptr);
        QWidget *target = tile->playArea();
        const QPoint inside(target->width() / 2, 4);
        QMouseEvent twice(QEvent::MouseButtonDblClick, inside, target->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &twice);
    }

protected:
    void SetUp() override
    {
        EditArea::SetUp();
        // The replacement switches at once, without a fade
        switchLength = ZConfiger::instance()->getConfigInt64(QStringLiteral("SwitchEffLen"));
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
        ZMediaManager *media = ZMediaManager::instance();
        media->createDefaultGroups(false);
        ZMediaGroup *top = media->topGroup(1);
        ASSERT_NE(top, nullptr);
        folder = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("素材"), top->groupType(), top, -1,
                                    false, true);
        ASSERT_NE(folder, nullptr);
    }
    void TearDown() override
    {
        list.reset();
        grid.reset();
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), switchLength);
        EditArea::TearDown();
    }
    // The library's list view and thumbnail grid of the folder, shown beside the area as the
    // library panel shows them.
    void showTheLibrary(ZMediaItemBase *item)
    {
        list = std::make_unique<ZMediaListContainer>();
        list->resize(600, 400);
        list->setGroup(folder, {});
        list->addMediaItem(item);
        list->show();
        grid = std::make_unique<ZMediaPlayContainer>();
        grid->resize(600, 400);
        grid->setGroup(folder, {});
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    ZMediaGroup *folder = nullptr;
    qint64 switchLength = 0;
    std::unique_ptr<ZMediaListContainer> list;
    std::unique_ptr<ZMediaPlayContainer> grid;
};

TEST_P(ReplaceFromLibrary, ADoubleClickReplacesTheChosenFilesMediaOnTheCanvas)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(1000, 1000, 4000, 3000));
    ASSERT_TRUE(file && file->renderRect());
    ZMediaItemBase *before = file->mediaItem();
    const PointRect place = file->renderRect()->dstRect();
    ZMediaItemBase *picture = makeMedia(4);
    folder->addChild(picture, -1, false);
    showTheLibrary(picture);
    if (HasFatalFailure())
        return;
    // The file chosen by a click on it in the view
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, view()->renderArea()->pos() + onView(3000, 2500).toPoint());
    ASSERT_EQ(area->currentRenderRect(), file->renderRect());

    Boxes boxes;
    GetParam().doubleClick(*this, picture);
    if (HasFatalFailure())
        return;
    const auto replaced = [&] {
        for (ZProgramFileItemBase *each : program->getAllFiles(-1)) {
            if (each->mediaItem() == picture)
                return each;
        }
        return static_cast<ZProgramFileItemBase *>(nullptr);
    };
    // The switch takes the old media off once the new one stands
    const auto oldGone = [&] {
        for (ZProgramFileItemBase *each : program->getAllFiles(-1)) {
            if (each->mediaItem() == before)
                return false;
        }
        return true;
    };
    // The switch's steps wait for the render thread: frames are stepped meanwhile
    bool done = false;
    whileStepping([&] { done = zvtest::waitUntil([&] { return replaced() != nullptr && oldGone(); }, 15000); });
    ASSERT_TRUE(done) << "the chosen file's media was not replaced";
    EXPECT_TRUE(pointRectEquals(replaced()->renderRect()->dstRect(), place)) << "the new media stands where the file stood";
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(QLatin1Char('|')));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ReplaceFromLibrary,
    ::testing::Values(LibraryClick{"ListRow", [](ReplaceFromLibrary &t, ZMediaItemBase *item) { t.onTheListRow(item); }},
                      LibraryClick{"GridTile", [](ReplaceFromLibrary &t, ZMediaItemBase *item) { t.onTheTile(item); }}),
    [](const ::testing::TestParamInfo<LibraryClick> &info) { return std::string(info.param.name); });

} // namespace programeditwidgettest
