// The canvas's menus as the operator opens them: the edit menu by a right click on the canvas in
// a row of states (an empty place, one file of each kind that changes it, two chosen, a locked
// file, a locked canvas, the cursor outside, the main-KV group current), and the main-KV key menu
// by a right click on the key buttons; against the table recorded in golden/canvas-menus.txt
// (text, key, enabled state and picture, the tick of a checked entry among them). Then what a few
// entries do when chosen in the opened menu with the keyboard.
// Re-recording (after a change meant to be seen):
//   set ZV_WRITE_GOLDEN to this tree's tests/surfaces/views/golden/canvas-menus.txt and run
//   build-asan/bin/test_views --gtest_filter='CanvasMenuTable.*'

#include "programeditfixture.h"
#include "model/media/zmediatypes.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "zvmenudump.h"

namespace programeditwidgettest {

namespace {

QString goldenPath()
{
    return QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/views/golden/canvas-menus.txt");
}

// The entry of the text in the menu, or null.
QAction *entryOf(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && action->text() == text)
            return action;
    }
    return nullptr;
}

// Ids of the rows under the parent (-1: the top level) in their order, separators as 0.
QList<int> rowOrder(const std::vector<ZMenuEntry> &rows, int parent)
{
    QList<int> ids;
    for (const ZMenuEntry &row : rows) {
        if (row.parent == parent)
            ids << row.id;
    }
    return ids;
}

// Whether every id of part comes in whole, in the same order.
bool inOrder(const QList<int> &part, const QList<int> &whole)
{
    int at = 0;
    for (int id : part) {
        while (at < whole.size() && whole.at(at) != id)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

class CanvasMenuTable : public EditArea
{
protected:
    // The view point of a canvas point, in the view's own frame (the canvas lies in its render area).
    QPoint atCanvas(double x, double y) const { return view()->renderArea()->pos() + onView(x, y).toPoint(); }
    QPoint emptyPlace() const { return atCanvas(3000, 2000); }

    // A right click at the view point as a mouse gives it: the cursor there, the press (which
    // chooses the file under it), the context menu event; act runs on the menu it opens.
    bool rightClick(const QPoint &at, const std::function<void(QMenu *)> &act)
    {
        const QPoint global = view()->mapToGlobal(at);
        QCursor::setPos(global);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &press);
        const bool opened = zvtest::withPopupMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
                QApplication::sendEvent(view(), &event);
            },
            act);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &release);
        return opened;
    }

    // A right click on the widget (a key button), the cursor on it.
    bool rightClickOn(QWidget *widget, const std::function<void(QMenu *)> &act)
    {
        const QPoint at(4, 4);
        QCursor::setPos(widget->mapToGlobal(at));
        return zvtest::withPopupMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
                QApplication::sendEvent(widget, &event);
            },
            act);
    }

    // Chooses the entry of the path ("层级设置/置于顶层") in the opened menu with the keyboard.
    static void choose(QMenu *menu, const QString &path)
    {
        const QStringList parts = path.split(QLatin1Char('/'));
        for (int i = 0; i < parts.size(); ++i) {
            QAction *action = entryOf(menu, parts.at(i));
            ASSERT_NE(action, nullptr) << path.toStdString();
            ASSERT_TRUE(action->isEnabled()) << path.toStdString();
            menu->setActiveAction(action);
            if (i + 1 == parts.size()) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            QMenu *submenu = action->menu();
            ASSERT_NE(submenu, nullptr) << path.toStdString();
            if (!submenu->isVisible())
                QTest::keyClick(menu, Qt::Key_Right);
            ASSERT_TRUE(zvtest::waitUntil([submenu] { return submenu->isVisible(); }, 5000)) << path.toStdString();
            menu = submenu;
        }
    }

    // A right click at the point and the choice of the entry there; false when no menu opened.
    bool rightClickAndChoose(const QPoint &at, const QString &path)
    {
        return rightClick(at, [&](QMenu *menu) { choose(menu, path); });
    }

    void record(const QString &state, const QPoint &at)
    {
        EXPECT_TRUE(area->rect().contains(area->mapFromGlobal(view()->mapToGlobal(at)))) << "in sight: " << state.toStdString();
        lines << QStringLiteral("# ") + state;
        QStringList shown;
        if (!rightClick(at, [&](QMenu *menu) { zvtest::describeMenu(menu, 1, &shown); }))
            lines << QStringLiteral("(nothing)");
        lines << shown;
    }

    // The menu the remote's position message opens at the global point of the view point, the
    // cursor there.
    void recordRemote(const QString &state, const QPoint &at)
    {
        lines << QStringLiteral("# ") + state;
        const QPoint global = view()->mapToGlobal(at);
        QCursor::setPos(global);
        QStringList shown;
        const std::string where = QStringLiteral("%1,%2").arg(global.x()).arg(global.y()).toStdString();
        if (!zvtest::withPopupMenu([&] { zmsg::post<ZMsg::ShowCanvasMenu>(nullptr, where, false); },
                                   [&](QMenu *menu) { zvtest::describeMenu(menu, 1, &shown); }))
            lines << QStringLiteral("(nothing)");
        lines << shown;
    }

    void recordKeyMenu(const QString &state, const char *button)
    {
        lines << QStringLiteral("# ") + state;
        auto *widget = area->findChild<QWidget *>(QString::fromLatin1(button));
        ASSERT_NE(widget, nullptr) << button;
        QStringList shown;
        if (!rightClickOn(widget, [&](QMenu *menu) {
                shown << QStringLiteral("[%1]").arg(menu->objectName());
                zvtest::describeMenu(menu, 1, &shown);
            }))
            lines << QStringLiteral("(nothing)");
        lines << shown;
    }

    // Makes the pre-plan library with a main-KV group and a plain group.
    void makePrePlanGroups()
    {
        ZMediaManager *media = ZMediaManager::instance();
        media->createDefaultGroups(false);
        ZMediaGroup *library = media->topGroup(ZMediaManager::PrePlanGroupType);
        ASSERT_NE(library, nullptr);
        mainKv = media->createGroup(KV_GROUP_ID, "主ZV", 8, library, -1, false, true);
        plain = media->createGroup(ZSafeObjectRegistry::createGuid(), "预案组1", 8, library, -1, false, true);
        ASSERT_TRUE(mainKv && plain);
    }

    // The pre-plan groups and a current program with a picture, saved without asking, updated after
    // asking.
    void prepareSaves()
    {
        ASSERT_NO_FATAL_FAILURE(makePrePlanGroups());
        ZConfiger::instance()->setConfigValue("NoSavePrePlanConfirmationTip", true);
        ZConfiger::instance()->setConfigValue("NoUpdatePrePlanConfirmationTip", false);
        ZProgramItem *program = openProgram();
        placeFile(program, box(200, 200, 600, 400));
        ZProgramManager::instance()->setCurrentProgram(program);
    }

    ZPrePlanMediaItem *makeMainKvPrePlan(const QString &name, ZMediaGroup *group)
    {
        ZPrePlanMediaItem *made = createMainKvPrePlan(ZSafeObjectRegistry::createGuid(), {}, name, group, 0);
        ZMediaManager::instance()->registerCreatedItem(made);
        return made;
    }

    void compareWithGolden() { zvtest::expectGoldenLines(goldenPath(), lines); }

    QStringList lines;
    ZMediaGroup *mainKv = nullptr;
    ZMediaGroup *plain = nullptr;
};

TEST_F(CanvasMenuTable, EveryCanvasMenuEntryLooksAsRecordedInEveryState)
{
    ASSERT_NO_FATAL_FAILURE(makePrePlanGroups());
    ZMediaManager::instance()->setCurrentGroup(plain);
    // Every file keeps its own sound (the single-sound rule would turn the video's off, when the
    // audio file is heard already)
    ZConfiger *config = ZConfiger::instance();
    const int audioMode = config->getConfigInt(QStringLiteral("AudioMode"));
    config->setConfigValue(QStringLiteral("AudioMode"), 1);
    ZProgramItem *program = openProgram();
    // All in the part of the canvas the area shows
    ZProgramFileItemBase *picture = placeFile(program, box(200, 200, 600, 400), MT_Picture);
    ZProgramFileItemBase *second = placeFile(program, box(1000, 200, 600, 400), MT_Picture);
    ZProgramFileItemBase *audio = placeFile(program, box(1800, 200, 400, 400), MT_Audio);
    ZProgramFileItemBase *video = placeFile(program, box(200, 1000, 600, 400), MT_Video);
    ZProgramFileItemBase *capture = placeFile(program, box(1000, 1000, 600, 400), MT_CaptureCard);
    ZProgramFileItemBase *subtitle = placeFile(program, box(1800, 1000, 600, 400), MT_Subtitle);
    for (ZProgramFileItemBase *file : {picture, second, audio, video, capture, subtitle})
        ASSERT_TRUE(file && file->renderRect());

    record(QStringLiteral("an empty place"), emptyPlace());
    const struct
    {
        const char *state;
        double x, y;
    } singles[] = {
        {"a picture", 500, 400},  {"an audio file", 2000, 400},      {"a video", 500, 1200},
        {"a capture card", 1300, 1200}, {"a subtitle", 2100, 1200},
    };
    for (const auto &single : singles)
        record(QString::fromUtf8(single.state), atCanvas(single.x, single.y));

    // The video's audio off and its ratio kept: both ticked
    whileStepping([&] { ZUserCallerImpl::instance()->muteProgramFile(video->guid(), true); });
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return !video->isAudioEnabled();
    }, 10000));
    record(QStringLiteral("a video without its audio"), atCanvas(500, 1200));

    // Two chosen, the cursor on the second
    view()->keepSelected({});
    view()->setRectSelected(picture->renderRect(), true, false);
    view()->setRectSelected(second->renderRect(), true, false);
    record(QStringLiteral("two pictures chosen"), atCanvas(1300, 400));

    // The cursor outside the area: the current file is judged
    view()->keepSelected({});
    view()->setRectSelected(picture->renderRect(), true, true);
    area->onCurRenderRectChanged(picture->renderRect());
    {
        lines << QStringLiteral("# the cursor outside the area, a picture current");
        QStringList shown;
        QCursor::setPos(area->mapToGlobal(QPoint(area->width() + 50, area->height() + 50)));
        const QPoint at = atCanvas(500, 400);
        const bool opened = zvtest::withPopupMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view()->mapToGlobal(at));
                QApplication::sendEvent(view(), &event);
            },
            [&](QMenu *menu) { zvtest::describeMenu(menu, 1, &shown); });
        if (!opened)
            lines << QStringLiteral("(nothing)");
        lines << shown;
    }

    // A locked file
    whileStepping([&] { ZUserCallerImpl::instance()->lockProgramFile(picture->guid(), true); });
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return picture->isLocked();
    }, 10000));
    record(QStringLiteral("a locked picture"), atCanvas(500, 400));

    // The main-KV group current names the save rows its way
    ZMediaManager::instance()->setCurrentGroup(mainKv);
    record(QStringLiteral("the main-KV group current, an empty place"), emptyPlace());
    record(QStringLiteral("the main-KV group current, a picture"), atCanvas(1300, 400));
    ZMediaManager::instance()->setCurrentGroup(plain);

    // A locked canvas
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::Lock(true)));
    ASSERT_TRUE(area->isCanvasLocked());
    // The locked canvas takes no clicks: the remote's position menu opens the menu there
    record(QStringLiteral("the canvas locked, a right click on a picture"), atCanvas(1300, 400));
    recordRemote(QStringLiteral("the canvas locked, the remote's menu on a picture"), atCanvas(1300, 400));
    recordRemote(QStringLiteral("the canvas locked, the remote's menu on an empty place"), emptyPlace());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::Lock(false)));

    // The main-KV key menu: nothing without a main-KV pre-plan, then one entry per pre-plan with
    // the one bound to the button's key ticked
    recordKeyMenu(QStringLiteral("the red key, no main-KV pre-plan"), "btnKVRed");
    ZPrePlanMediaItem *first = makeMainKvPrePlan(QStringLiteral("甲"), mainKv);
    ZPrePlanMediaItem *bound = makeMainKvPrePlan(QStringLiteral("乙"), mainKv);
    makeMainKvPrePlan(QStringLiteral("丙"), plain);
    ASSERT_TRUE(first && bound);
    bound->bindKvShortcut(1);
    recordKeyMenu(QStringLiteral("the red key, two main-KV pre-plans"), "btnKVRed");
    recordKeyMenu(QStringLiteral("the green key, the second bound to it"), "btnKVGreen");

    config->setConfigValue(QStringLiteral("AudioMode"), audioMode);
    compareWithGolden();
}

// Entries chosen in the opened menu: the lock, the layer order and the alignment in their
// submenus, the delete, and the save and update rows whose ids change with the library's group
TEST_F(CanvasMenuTable, ChosenEntriesRunOnTheFileUnderTheCursor)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(200, 200, 600, 400));
    ZProgramFileItemBase *b = placeFile(program, box(1200, 900, 700, 500));
    ZProgramFileItemBase *c = placeFile(program, box(2400, 200, 600, 400));
    ASSERT_TRUE(a && b && c);
    ZProgramLayerItem *layer = program->getLayer(0);
    ASSERT_EQ(layer->indexOf(a), 0);

    // "锁定" on a, then again: locked, then free
    for (const bool wanted : {true, false}) {
        ASSERT_TRUE(rightClickAndChoose(atCanvas(500, 400), QStringLiteral("锁定")));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            runFrames(1);
            return a->isLocked() == wanted;
        }, 10000)) << wanted;
    }

    // "置于顶层" in the layer submenu: a goes last
    ASSERT_TRUE(rightClickAndChoose(atCanvas(500, 400), QStringLiteral("层级设置/置于顶层")));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return layer->indexOf(a) == layer->files().size() - 1;
    }, 10000));

    // "左对齐" in the align submenu, with a and then b chosen: a takes b's left edge
    view()->keepSelected({});
    view()->setRectSelected(a->renderRect(), true, false);
    view()->setRectSelected(b->renderRect(), true, false);
    ASSERT_TRUE(rightClickAndChoose(atCanvas(1500, 1100), QStringLiteral("对齐/左对齐")));
    const QRectF moved = pointRectToRectF(pointRectBoundingRect({a->renderRect()->dstRect()}));
    EXPECT_NEAR(moved.left(), 1200, 0.5);
    EXPECT_NEAR(moved.top(), 200, 0.5);

    // "删除" on c alone
    // (the file's engine object goes on the render thread: frames run meanwhile)
    bool opened = false, removed = false;
    whileStepping([&] {
        opened = rightClickAndChoose(atCanvas(2700, 400), QStringLiteral("删除"));
        removed = zvtest::waitUntil([&] {
            QCoreApplication::processEvents();
            return program->fileCount() == 2;
        }, 10000);
    });
    ASSERT_TRUE(opened);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(layer->indexOf(a) >= 0 && layer->indexOf(b) >= 0) << "the others stay";
}

TEST_F(CanvasMenuTable, TheSaveRowsSaveIntoTheCurrentGroupAndTheUpdateRowTellsWhenNothingIsLinked)
{
    ASSERT_NO_FATAL_FAILURE(prepareSaves());
    const struct
    {
        ZMediaGroup **group;
        const char *text;
    } cases[] = {{&plain, "另存为播放预案"}, {&mainKv, "另存为主KV"}};
    for (const auto &c : cases) {
        ZMediaGroup *group = *c.group;
        ZMediaManager::instance()->setCurrentGroup(group);
        const int before = group->childCount();
        // On an empty place of the canvas
        ASSERT_TRUE(rightClickAndChoose(emptyPlace(), QString::fromUtf8(c.text))) << c.text;
        ASSERT_TRUE(zvtest::waitUntil([&] {
            QCoreApplication::processEvents();
            return group->childCount() == before + 1;
        }, 10000)) << c.text;
    }
    // The stage's program came from no pre-plan: the update says so
    ZMediaManager::instance()->setCurrentGroup(plain);
    Boxes boxes;
    ASSERT_TRUE(rightClickAndChoose(emptyPlace(), QStringLiteral("更新播放预案")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("当前无关联的预案，无法快捷更新")});
}

// The keys the save and update rows give the whole window act from another panel of it: the
// window is the shortcuts' default scope before the area is made.
class CanvasWindowKeys : public CanvasMenuTable
{
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        panel = new QWidget(&window);
        panel->setFocusPolicy(Qt::StrongFocus);
        window.show();
        ZShortCutManager::instance()->setDefaultScope(&window);
        CanvasMenuTable::SetUp();
    }
    void TearDown() override
    {
        CanvasMenuTable::TearDown();
        ZShortCutManager::instance()->setDefaultScope(nullptr);
    }
    void press(const char *key)
    {
        window.activateWindow();
        panel->setFocus();
        ASSERT_TRUE(zvtest::waitUntil([this] { return QApplication::focusWidget() == panel; }, 5000));
        QTest::keySequence(panel, QKeySequence(QString::fromLatin1(key)));
    }

    QWidget window;
    QWidget *panel = nullptr;
};

TEST_F(CanvasWindowKeys, CtrlDSavesIntoTheCurrentGroupAndShiftDTellsWhenNothingIsLinked)
{
    ASSERT_NO_FATAL_FAILURE(prepareSaves());
    for (ZMediaGroup *group : {plain, mainKv}) {
        ZMediaManager::instance()->setCurrentGroup(group);
        const int before = group->childCount();
        ASSERT_NO_FATAL_FAILURE(press("Ctrl+D"));
        EXPECT_TRUE(zvtest::waitUntil([&] {
            QCoreApplication::processEvents();
            return group->childCount() == before + 1;
        }, 10000)) << group->name().toStdString();
    }
    ZMediaManager::instance()->setCurrentGroup(plain);
    Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(press("Shift+D"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("当前无关联的预案，无法快捷更新")});
}

// The key menu's entries bind the chosen pre-plan to the button's key, and the bound one unbinds
TEST_F(CanvasMenuTable, TheKeyMenuBindsThePrePlanChosenToItsButtonsKey)
{
    ASSERT_NO_FATAL_FAILURE(makePrePlanGroups());
    ZPrePlanMediaItem *first = makeMainKvPrePlan(QStringLiteral("甲"), mainKv);
    ZPrePlanMediaItem *second = makeMainKvPrePlan(QStringLiteral("乙"), mainKv);
    ASSERT_TRUE(first && second);
    auto *green = area->findChild<QWidget *>(QStringLiteral("btnKVGreen"));
    auto *blue = area->findChild<QWidget *>(QStringLiteral("btnKVBlue"));
    ASSERT_TRUE(green && blue);
    const auto chooseOn = [this](QWidget *button, const QString &text) {
        return rightClickOn(button, [&](QMenu *menu) { choose(menu, text); });
    };
    ASSERT_TRUE(chooseOn(green, QStringLiteral("乙")));
    EXPECT_EQ(second->kvShortcut(), 1);
    ASSERT_TRUE(chooseOn(green, QStringLiteral("甲")));
    EXPECT_EQ(first->kvShortcut(), 1) << "the first takes the key over";
    EXPECT_EQ(second->kvShortcut(), -1);
    ASSERT_TRUE(chooseOn(blue, QStringLiteral("乙")));
    EXPECT_EQ(second->kvShortcut(), 2);
    EXPECT_EQ(first->kvShortcut(), 1) << "another key leaves the green one alone";
    ASSERT_TRUE(chooseOn(green, QStringLiteral("甲")));
    EXPECT_EQ(first->kvShortcut(), -1) << "the bound one chosen again: unbound";
}

// The two canvas menus' rows in their order, and the full menu as a right click opens it: the
// entries it shows keep that order, and the save row is the one the library's group names
TEST_F(CanvasMenuTable, TheMenusHoldTheirEntriesInTheirOrder)
{
    const std::vector<ZMenuEntry> rows = area->menuRows();
    EXPECT_EQ(rowOrder(rows, -1), (QList<int>{1026, 0, 1541, 1564, 1567, 1547, 1565, 1566, 1545, 1546, 1557, 1570, 1569, 0,
                                              1548, 1568, 1549, 1542, 1544, 0, 1422, 1399, 1400}));
    EXPECT_EQ(rowOrder(rows, 1557), (QList<int>{1558, 1559, 1560, 1561}));
    EXPECT_EQ(rowOrder(rows, 1570), (QList<int>{1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578}));
    EXPECT_EQ(rowOrder(rows, 1549), (QList<int>{1550, 1551, 1552, 1553, 1554, 1555, 1556}));
    const std::vector<ZMenuEntry> shortRows = area->shortMenuRows();
    EXPECT_EQ(rowOrder(shortRows, -1), (QList<int>{1541, 1565, 1566, 1545, 1546, 1548, 1568, 1549, 1544}));
    EXPECT_EQ(rowOrder(shortRows, 1549), (QList<int>{1550, 1551, 1552, 1553, 1554, 1555, 1556}));
    for (const ZMenuEntry &row : shortRows) {
        if (row.id == 1553)
            EXPECT_EQ(QString::fromUtf8(row.text), QStringLiteral("转到下一个预案"));
        if (row.id == 1541)
            EXPECT_EQ(QString::fromLatin1(row.key), QString()) << "the short menu's delete shows no key";
    }

    ASSERT_NO_FATAL_FAILURE(makePrePlanGroups());
    ZProgramItem *program = openProgram();
    ASSERT_NE(placeFile(program, box(200, 200, 600, 400), MT_Picture), nullptr);
    const QList<int> full = {1026, 0, 1541, 1564, 1567, 1547, 1565, 1566, 1545, 1546, 1557, 1570, 1569, 0, 1548, 1568,
                             1549, 1542, 1544, 0, 1399, 1400};
    const struct
    {
        ZMediaGroup **group;
        int save, other;
        const char *update;
    } cases[] = {{&plain, 1399, 1422, "更新播放预案"}, {&mainKv, 1422, 1399, "更新主KV"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.update);
        ZMediaManager::instance()->setCurrentGroup(*c.group);
        bool checked = false;
        ASSERT_TRUE(rightClick(atCanvas(500, 400), [&](QMenu *opened) {
            auto *menu = qobject_cast<ZDynamicMenu *>(opened);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->title(), QStringLiteral("StageEdit"));
            EXPECT_EQ(menu->menuId(), 4098);
            ASSERT_NE(menu->item(c.save), nullptr);
            EXPECT_EQ(menu->item(c.other), nullptr);
            EXPECT_EQ(menu->item(1400)->text, QString::fromUtf8(c.update));
            QList<int> shown = zvtest::menuDisplayOrder(menu, menu);
            for (int &id : shown)
                id = id == 1422 ? 1399 : id;
            EXPECT_TRUE(inOrder(shown, full));
            EXPECT_EQ(shown.size(), 17) << "the picture's entries";
            ASSERT_TRUE(menu->item(1557) && menu->item(1570));
            EXPECT_EQ(zvtest::menuDisplayOrder(menu->item(1557)->action->menu(), menu), (QList<int>{1558, 1559, 1560, 1561}));
            EXPECT_EQ(zvtest::menuDisplayOrder(menu->item(1570)->action->menu(), menu),
                      (QList<int>{1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578}));
            checked = true;
        }));
        EXPECT_TRUE(checked);
    }
}

// The key menu: none while the main-KV group holds no pre-plan, else one entry per pre-plan
TEST_F(CanvasMenuTable, TheKeyMenuNamesTheMainKvPrePlans)
{
    ASSERT_NO_FATAL_FAILURE(makePrePlanGroups());
    auto *red = area->findChild<QWidget *>(QStringLiteral("btnKVRed"));
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(rightClickOn(red, [](QMenu *) {})) << "a menu without a main-KV pre-plan";
    ASSERT_NE(makeMainKvPrePlan(QStringLiteral("开场KV"), mainKv), nullptr);
    bool checked = false;
    ASSERT_TRUE(rightClickOn(red, [&](QMenu *opened) {
        auto *menu = qobject_cast<ZDynamicMenu *>(opened);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->menuId(), 21761);
        EXPECT_EQ(menu->ids(), (QList<int>{21761, 21762}));
        ASSERT_NE(menu->item(21762), nullptr);
        EXPECT_EQ(menu->item(21762)->text, QStringLiteral("开场KV"));
        EXPECT_TRUE(menu->item(21762)->checkable);
        checked = true;
    }));
    EXPECT_TRUE(checked);
}

// The keys the menu's rows show act from the area: the layer keys move the file under them, the
// delete key removes it
TEST_F(CanvasMenuTable, TheRowsKeysActWhileTheAreaHasTheFocus)
{
    ZProgramItem *program = openProgram();
    QList<ZProgramFileItemBase *> files;
    for (int i = 0; i < 3; ++i)
        files << placeFile(program, box(200 + i * 800, 200, 600, 400));
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *file = files.first();
    area->onCurRenderRectChanged(file->renderRect());
    area->activateWindow();
    view()->setFocus();
    ASSERT_TRUE(zvtest::waitUntil([this] { return QApplication::focusWidget() == view(); }, 5000));
    const struct
    {
        const char *key;
        int index;
    } cases[] = {{"Ctrl+]", 1}, {"Ctrl+Shift+]", 2}, {"Ctrl+[", 1}, {"Ctrl+Shift+[", 0}};
    for (const auto &c : cases) {
        QTest::keySequence(view(), QKeySequence(QString::fromLatin1(c.key)));
        EXPECT_TRUE(zvtest::waitUntil([&] {
            runFrames(1);
            return layer->indexOf(file) == c.index;
        }, 10000)) << c.key;
    }
    view()->keepSelected({});
    view()->setRectSelected(file->renderRect(), true, true);
    bool removed = false;
    whileStepping([&] {
        QTest::keySequence(view(), QKeySequence(QKeySequence::Delete));
        removed = zvtest::waitUntil([&] {
            QCoreApplication::processEvents();
            return program->fileCount() == 2;
        }, 10000);
    });
    EXPECT_TRUE(removed) << "Delete";
}

} // namespace programeditwidgettest
