// The program editing area on the real engine: views per stage, drops from the media library,
// the canvas menu, its messages and the screens' frames.

#include "programeditfixture.h"

namespace programeditwidgettest {

TEST_F(EditArea, ViewsAreMadeOnlyForTheFourFixedStages)
{
    ASSERT_NE(view(), nullptr) << "the pre-edit stage got its view";
    EXPECT_EQ(area->currentStage(), preedit);
    // The stage manager announces only the real and pre-edit stages; these two come as a peer's would
    ZStageItem other(ZSafeObjectRegistry::createGuid(), "other");
    zmsg::post<ZMsg::StageCreated>(nullptr, &other, false);
    EXPECT_EQ(area->viewOf(&other), nullptr);
    ZRenderEditWidget *first = view();
    whileStepping([&] { zmsg::post<ZMsg::StageCreated>(nullptr, preedit, false); });
    EXPECT_EQ(view(), first) << "a second 2101 makes no second view";
    EXPECT_TRUE(first->isOutOfCanvasAllowed());

    // The stage manager removes the stage and tells of it
    ZStageItem *removed = preedit;
    preedit = nullptr;
    whileStepping([&] { ZStageManager::instance()->removeStage(removed); });
    EXPECT_EQ(area->currentStage(), nullptr);
    EXPECT_EQ(area->renderEditWidget(), nullptr);
    EXPECT_EQ(area->viewOf(removed), nullptr);
}

TEST_F(EditArea, StagesAndScreensThatExistBeforeTheAreaAreShownAtOnce)
{
    // The launcher makes the stages before the window, so no 2101 reaches an area made later
    ZMonitorItem *screen = addScreen("Screen1", box(0, 0, 1920, 1080));
    auto late = std::make_unique<ZProgramEditWidget>();
    late->resize(1200, 800);
    late->show();
    ZRenderEditWidget *lateView = late->viewOf(preedit);
    ASSERT_NE(lateView, nullptr) << "no view of the stage made before the area";
    EXPECT_EQ(lateView->editObject(), preedit);
    EXPECT_EQ(late->currentStage(), preedit) << "the current stage is shown";
    const auto framesOn = [screen](ZRenderEditWidget *on) {
        return on->countRects([screen](ZRenderRectBase *r) { return r->owner() == screen; });
    };
    EXPECT_EQ(framesOn(lateView), 1) << "the screen made before the view is framed on it";
    // Announced again, it stays framed once on every view
    whileStepping([&] { zmsg::post<ZMsg::MonitorItemAdded>(nullptr, screen, false); });
    EXPECT_EQ(framesOn(lateView), 1);
    EXPECT_EQ(framesOn(view()), 1);
    whileStepping([&] { late.reset(); });
}

// The three-screen layout: an output with a screen in its middle; the output's name stands in its
// top-left corner, the screen's in the screen's middle, so the two never print over each other
TEST_F(EditArea, AnOutputsNameStandsClearOfTheNameOfTheScreenInItsMiddle)
{
    ZMonitorItem *output = addScreen("Monitor1", box(0, 0, 1920, 1080), false);
    ZMonitorItem *middle = addScreen("屏幕2", box(480, 0, 960, 1080));
    const auto labelOf = [this](ZMonitorItem *owner) {
        ZRenderRectFrame *frame = nullptr;
        view()->countRects([owner, &frame](ZRenderRectBase *r) {
            if (r->owner() == owner && r->renderFrame())
                frame = r->renderFrame();
            return r->owner() == owner;
        });
        return frame;
    };
    ZRenderRectFrame *outputFrame = labelOf(output);
    ZRenderRectFrame *middleFrame = labelOf(middle);
    ASSERT_TRUE(outputFrame && middleFrame);
    ASSERT_TRUE(outputFrame->frameObject() && middleFrame->frameObject()) << "no engine frames";
    EXPECT_EQ(outputFrame->frameText(0), QStringLiteral("Monitor1"));
    EXPECT_EQ(middleFrame->frameText(0), QStringLiteral("屏幕2"));
    EXPECT_EQ(middleFrame->frameTextAlign(0), qMakePair(3, 3)) << "the screen's name in its middle";
    EXPECT_EQ(outputFrame->frameTextAlign(0), qMakePair(1, 4)) << "the output's name in its top-left corner";
}

TEST_F(EditArea, DragsOfPreplansAloneAreRefusedAndEffectsMarkTheirKind)
{
    struct Case
    {
        QList<QPair<QString, QString>> formats;
        bool accepted;
        int kind;
    };
    const QList<Case> cases{{{{"zmedia/preplan", "{a}"}}, false, 0},
                            {{{"zmedia/video", "{b}"}}, true, 0},
                            {{{"zmedia/preplan", "{a}"}, {"zmedia/effect", "{c}"}}, true, 4},
                            {{{"text/plain", "x"}}, false, 0}};
    for (const Case &c : cases) {
        auto data = dragData(c.formats);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(area.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.formats.first().first.toStdString();
        EXPECT_EQ(area->dropKind(), c.kind);
    }
}

TEST_F(EditArea, NewFilesKeepTheDisplayAspect)
{
    struct Case
    {
        int type, width, height;
        float aspect;
        QSize size;
    };
    const QList<Case> cases{{2, 1920, 1080, 1.0f, QSize(512, 512)},
                            {1, 1920, 1080, 1.5f, QSize(1920, 720)},
                            {1, 1920, 1080, 1.0f, QSize(1920, 1080)},
                            {4, 0, 0, 0.0f, QSize(960, 540)}};
    for (const Case &c : cases)
        EXPECT_EQ(ZProgramEditWidget::displaySizeOf(makeMedia(c.type, c.width, c.height, c.aspect)), c.size);
}

TEST_F(EditArea, FoldedTextTakesItsFoldWidthAndAsManyLinesAsItNeeds)
{
    struct Case
    {
        bool fold;
        int foldSize;
        int textWidth;
        QSize shown;
    };
    const Case cases[] = {{true, 1000, 2500, QSize(1000, 120)},
                          {true, 1000, 3000, QSize(1000, 120)},
                          {true, 1000, 3001, QSize(1000, 160)},
                          {true, 1000, 800, QSize(800, 40)},
                          {false, 1000, 2500, QSize(2500, 40)}};
    for (const Case &c : cases) {
        ZSubtitleMediaItem text(0x10, ZSafeObjectRegistry::createGuid(), QStringLiteral("text"));
        st_SubtitleMediaStru settings = text.settings();
        settings.text = QStringLiteral("a line");
        settings.fold = c.fold;
        settings.foldSize = c.foldSize;
        text.applySettings(settings);
        text.info().width = c.textWidth;
        text.info().height = 40;
        text.info().aspect = 1.0f;
        EXPECT_EQ(ZProgramEditWidget::displaySizeOf(&text), c.shown) << c.fold << " " << c.textWidth;
    }
}

TEST_F(EditArea, DroppedAudioBecomesA512SquareFile)
{
    ZProgramItem *program = openProgram();
    ZMediaItemBase *audio = makeMedia(2);
    const int before = program->fileCount();
    EXPECT_EQ(area->dropMediaProcess(audio, onView(20000, 10000), true), ZProgramEditWidget::DropHandled);
    const bool added = zvtest::waitUntil([&] {
        runFrames(1);
        return program->fileCount() > before;
    }, 10000);
    ASSERT_TRUE(added);
    ZProgramFileItemBase *file = program->getAllFiles().last();
    const PointRect at = file->destinationRect();
    EXPECT_DOUBLE_EQ(at.pt[1].x - at.pt[0].x, 512);
    EXPECT_DOUBLE_EQ(at.pt[2].y - at.pt[0].y, 512);
    EXPECT_FLOAT_EQ(file->renderRect() ? file->renderRect()->angle() : 0.0f, 0.0f);
}

TEST_F(EditArea, ALockedCanvasRefusesNewFilesButNotReplacements)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(1000, 1000, 8000, 6000));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->renderRect(), nullptr);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::Lock(true)));
    ASSERT_TRUE(area->isCanvasLocked());
    ZMediaItemBase *video = makeMedia(1);
    {
        Boxes boxes;
        EXPECT_EQ(area->dropMediaProcess(video, onView(30000, 20000), true), ZProgramEditWidget::DropLocked);
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("编辑区已被锁定，请解除锁定后操作!")});
    }
    {
        Boxes boxes;
        EXPECT_EQ(area->dropMediaProcess(video, onView(5000, 4000), true), ZProgramEditWidget::DropHandled);
        EXPECT_TRUE(boxes.texts.isEmpty()) << "the file under the drop is replaced";
        EXPECT_EQ(area->getFileGuidOnPos(onView(5000, 4000)), file->guid());
    }
}

TEST_F(EditArea, TwoItemsOnAnEmptyPlaceMakeNoBatch)
{
    openProgram();
    const QString a = makeMedia(1)->guid();
    const QString b = makeMedia(4)->guid();
    auto data = dragData({{"zmedia/video", a}, {"zmedia/picture", b}});
    QDropEvent drop(view()->mapTo(area.get(), onView(40000, 20000).toPoint()), Qt::CopyAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    Boxes boxes;
    drag(data.get(), drop.pos());
    QCoreApplication::sendEvent(area.get(), &drop);
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("目标位置不支持批量替换生成预案")});
}

TEST_F(EditArea, BatchDropsRespectTheCanvasLock)
{
    openProgram();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::Lock(true)));
    auto data = dragData({{"zmedia/video", makeMedia(1)->guid()}, {"zmedia/picture", makeMedia(4)->guid()}});
    QDropEvent drop(view()->mapTo(area.get(), onView(40000, 20000).toPoint()), Qt::CopyAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    Boxes boxes;
    drag(data.get(), drop.pos());
    QCoreApplication::sendEvent(area.get(), &drop);
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("编辑区已被锁定，请解除锁定后操作!")});
}

TEST_F(EditArea, RemoteDropsKeepTheirKindApartFromLocalDrags)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(1000, 1000, 8000, 6000));
    ASSERT_TRUE(file && file->renderRect());
    const QString video = makeMedia(1)->guid();
    struct Case
    {
        QPointF at;
        bool onlyReplace;
        int answer;
        int kind;
    };
    const QList<Case> cases{{onView(5000, 4000), false, -1, ZProgramEditWidget::DropReplace},
                            {onView(40000, 20000), false, -1, ZProgramEditWidget::DropAdd},
                            {onView(40000, 20000), true, 2, ZProgramEditWidget::DropAdd}};
    for (const Case &c : cases) {
        EXPECT_EQ(area->onDrogTest(video, c.at, QPointF(), c.onlyReplace), c.answer);
        EXPECT_EQ(area->remoteDropKind(), c.kind);
        EXPECT_EQ(area->dropKind(), ZProgramEditWidget::DropNone) << "the local drag kind is untouched";
    }
    EXPECT_EQ(area->onDrogTest(QStringLiteral("{no-such-item}"), onView(5000, 4000), QPointF(), false), 0);
}

TEST_F(EditArea, LevelsStayInsideTheLayer)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *first = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *second = placeFile(program, box(6000, 1000, 4000, 3000));
    ASSERT_TRUE(first && second);
    ZProgramLayerItem *layer = program->getLayer(0);
    area->onCurRenderRectChanged(first->renderRect());
    area->menuFunc(1560);
    area->onCurRenderRectChanged(second->renderRect());
    area->menuFunc(1561);
    QCoreApplication::processEvents();
    runFrames(2);
    EXPECT_EQ(layer->indexOf(first), 0);
    EXPECT_EQ(layer->indexOf(second), 1);
    area->menuFunc(1559);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return layer->indexOf(second) == 0;
    }, 10000));
}

// "上移一层" and "下移一层" move the file in its layer; the view draws its rectangle in the new
// order, and a file that lands between two others tells the remote of its program
TEST_F(EditArea, MovingAFileUpOrDownReplacesItsRectangleInTheDrawingOrder)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *b = placeFile(program, box(6000, 1000, 4000, 3000));
    ZProgramFileItemBase *c = placeFile(program, box(11000, 1000, 4000, 3000));
    ASSERT_TRUE(a && b && c && a->renderRect() && b->renderRect() && c->renderRect());
    ZProgramLayerItem *layer = program->getLayer(0);
    const auto drawn = [this](ZProgramFileItemBase *file) { return view()->indexOfRect(file->renderRect()); };
    ASSERT_TRUE(drawn(a) < drawn(b) && drawn(b) < drawn(c));
    Heard<ZMsg::CanvasUpdated> updated;
    area->onCurRenderRectChanged(a->renderRect());
    ASSERT_EQ(area->currentRenderRect(), a->renderRect());
    area->menuFunc(ZMenuId::MoveFileUp);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return layer->indexOf(a) == 1;
    }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn(a), drawn(b) + 1) << "drawn just above the file below it";
    EXPECT_LT(drawn(a), drawn(c));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !updated.payloads.isEmpty(); }, 5000)) << "no 1016 after the re-placing";
    EXPECT_EQ(updated.payloads.last(), static_cast<QObject *>(program));

    area->menuFunc(ZMenuId::MoveFileDown);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return layer->indexOf(a) == 0;
    }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawn(a) < drawn(b) && drawn(b) < drawn(c)) << "drawn below the others again";
}

// A drag of the chosen files tells the remote which program files move, while they move
TEST_F(EditArea, DraggingFilesTellsTheirProgramFilesAsTheyMove)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *b = placeFile(program, box(8000, 1000, 4000, 3000));
    ASSERT_TRUE(a && b && a->renderRect() && b->renderRect());
    view()->keepSelected({});
    view()->setRectSelected(a->renderRect(), true, false);
    view()->setRectSelected(b->renderRect(), true, false);
    Heard<ZMsg::FilesMoved> moved;
    const QPoint start = view()->renderArea()->pos() + onView(3000, 2500).toPoint();
    const auto mouse = [this](QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    };
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(40, 10), Qt::NoButton, Qt::LeftButton);
    ASSERT_FALSE(moved.payloads.isEmpty()) << "the drag told nothing";
    for (const QList<ZProgramFileItemBase *> &files : qAsConst(moved.payloads)) {
        EXPECT_EQ(files.size(), 2);
        EXPECT_TRUE(files.contains(a) && files.contains(b));
    }
    mouse(QEvent::MouseButtonRelease, start + QPoint(40, 10), Qt::LeftButton, Qt::NoButton);
}

TEST_F(EditArea, AnEmptyPlaceOffersOnlyTheCanvasCommands)
{
    openProgram();
    QCursor::setPos(view()->mapToGlobal(onView(45000, 25000).toPoint()));
    const QList<int> shown{1026, 1564, 1399, 1400};
    for (int id : {1026, 1541, 1564, 1567, 1547, 1565, 1566, 1545, 1546, 1557, 1569, 1548, 1568, 1542, 1544, 1399, 1400})
        EXPECT_EQ(area->menuVisibled(id), shown.contains(id)) << id;
}

TEST_F(EditArea, TheMainZvMenuBindsAndUnbindsTheSlotsKey)
{
    ZMediaManager *media = ZMediaManager::instance();
    media->createDefaultGroups(false);
    ZMediaGroup *library = media->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    // Without a main-ZV pre-plan there is no menu
    EXPECT_EQ(std::unique_ptr<ZDynamicMenu>(area->createKVMenu()), nullptr);
    ZMediaGroup *mainZv = media->createGroup(KV_GROUP_ID, "主ZV", 8, library, -1, false, true);
    ZMediaGroup *other = media->createGroup(ZSafeObjectRegistry::createGuid(), "预案组1", 8, library, -1, false, true);
    ASSERT_TRUE(mainZv && other);
    auto make = [media](const QString &name, ZMediaGroup *group) {
        ZPrePlanMediaItem *made = createMainKvPrePlan(ZSafeObjectRegistry::createGuid(), {}, name, group, 0);
        media->registerCreatedItem(made);
        return made;
    };
    ZPrePlanMediaItem *first = make("甲", mainZv);
    ZPrePlanMediaItem *second = make("乙", mainZv);
    make("丙", other);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ZProgramEditWidget::mainZvPrePlans(), (QList<ZPrePlanMediaItem *>{first, second}));

    std::unique_ptr<ZDynamicMenu> menu(area->createKVMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("ZVPrePlanShortCutSet"));
    EXPECT_EQ(menu->ids(), (QList<int>{21761, 21762, 21763}));
    ASSERT_NE(menu->item(21763), nullptr);

    // The second item on slot 1 (Alt+2): bound through the command, checked in the menu
    area->setKvSlot(1);
    EXPECT_TRUE(area->menuKVExec(21763));
    EXPECT_EQ(second->kvShortcut(), 1);
    EXPECT_TRUE(area->menuKVChecked(21763));
    EXPECT_FALSE(area->menuKVChecked(21762));
    // The first takes the slot over
    area->menuKVExec(21762);
    EXPECT_EQ(first->kvShortcut(), 1);
    EXPECT_EQ(second->kvShortcut(), -1);
    EXPECT_TRUE(area->menuKVChecked(21762));
    // Again on the slot it holds: unbound
    area->menuKVExec(21762);
    EXPECT_EQ(first->kvShortcut(), -1);
    EXPECT_FALSE(area->menuKVChecked(21762));
    // Out of range does nothing; another slot leaves the first one alone
    area->menuKVExec(21764);
    area->menuKVExec(21761);
    area->setKvSlot(2);
    area->menuKVExec(21763);
    EXPECT_EQ(second->kvShortcut(), 2);
    area->setKvSlot(0);
    EXPECT_FALSE(area->menuKVChecked(21763));

    // A right click on the green button opens the menu of its slot
    QStringList texts;
    QTimer close;
    close.setInterval(5);
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (auto *popup = qobject_cast<ZDynamicMenu *>(QApplication::activePopupWidget())) {
            EXPECT_EQ(popup->objectName(), QStringLiteral("ZVPrePlanShortCutSet"));
            for (QAction *action : popup->actions())
                texts << action->text();
            popup->close();
        }
    });
    close.start();
    auto *green = area->findChild<QWidget *>(QStringLiteral("btnKVGreen"));
    ASSERT_NE(green, nullptr);
    second->bindKvShortcut(1);
    area->setKvSlot(0);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), green->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(green, &click);
    EXPECT_EQ(area->kvSlot(), 1);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_TRUE(area->menuKVChecked(21763));
}

TEST_F(EditArea, SavingTheCanvasMakesAPrePlanOfTheCurrentGroup)
{
    ZMediaManager *media = ZMediaManager::instance();
    media->createDefaultGroups(false);
    ZMediaGroup *group = media->createGroup(ZSafeObjectRegistry::createGuid(), "预案组1", 8,
                                            media->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    ASSERT_NE(group, nullptr);
    ZConfiger *config = ZConfiger::instance();
    // Without a current program nothing is saved
    media->setCurrentGroup(group);
    config->setConfigValue("NoSavePrePlanConfirmationTip", true);
    ZProgramManager::instance()->setCurrentProgram(nullptr);
    area->menuFunc(1399);
    EXPECT_EQ(group->childCount(), 0);

    ZProgramItem *program = openProgram();
    placeFile(program, box(1000, 1000, 8000, 6000));
    ZProgramManager::instance()->setCurrentProgram(program);
    // The save dialog cancelled: nothing
    config->setConfigValue("NoSavePrePlanConfirmationTip", false);
    {
        Boxes boxes;
        area->menuFunc(1399);
        EXPECT_FALSE(boxes.texts.isEmpty());
    }
    EXPECT_EQ(group->childCount(), 0);
    // Without the dialog the stage is stored under the proposed name, its file kept
    config->setConfigValue("NoSavePrePlanConfirmationTip", true);
    area->menuFunc(1399);
    ASSERT_EQ(group->childCount(), 1);
    auto *saved = dynamic_cast<ZPrePlanMediaItem *>(group->children().first());
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->name().isEmpty());
    EXPECT_EQ(saved->dataType(), 0);
    EXPECT_EQ(saved->createType(), 0);
    EXPECT_EQ(saved->fileCount(), 1);
    // Ctrl+D's id for the main-ZV group saves there
    ZMediaGroup *mainZv = media->createGroup(KV_GROUP_ID, "主ZV", 8, media->topGroup(ZMediaManager::PrePlanGroupType),
                                             -1, false, true);
    media->setCurrentGroup(mainZv);
    area->menuFunc(1422);
    EXPECT_EQ(ZProgramEditWidget::mainZvPrePlans().size(), 1);
    media->setCurrentGroup(nullptr);
}

TEST_F(EditArea, UpdatingWritesTheStageIntoThePrePlanItCameFrom)
{
    ZMediaManager *media = ZMediaManager::instance();
    media->createDefaultGroups(false);
    ZMediaGroup *group = media->createGroup(ZSafeObjectRegistry::createGuid(), "预案组1", 8,
                                            media->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("NoUpdatePrePlanConfirmationTip", false);
    ZProgramItem *program = openProgram();
    // No pre-plan behind the stage's program: the error box
    {
        Boxes boxes;
        area->menuFunc(1400);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("当前无关联的预案，无法快捷更新")});
    }
    config->setConfigValue("NoUpdatePrePlanConfirmationTip", true);
    {
        Boxes boxes;
        area->menuFunc(1400);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }

    // A pre-plan saved empty, then the stage's program made from it gets a file: the update stores it
    media->setCurrentGroup(group);
    ZProgramManager::instance()->setCurrentProgram(program);
    config->setConfigValue("NoSavePrePlanConfirmationTip", true);
    area->menuFunc(1399);
    ASSERT_EQ(group->childCount(), 1);
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(group->children().first());
    ASSERT_NE(preplan, nullptr);
    program->setFromPreplan(preplan);
    placeFile(program, box(1000, 1000, 8000, 6000));
    EXPECT_EQ(preplan->fileCount(), 0);
    area->menuFunc(1400);
    EXPECT_EQ(preplan->fileCount(), 1);
    // With the question on, a refusal leaves the pre-plan as it was
    config->setConfigValue("NoUpdatePrePlanConfirmationTip", false);
    placeFile(program, box(10000, 1000, 8000, 6000));
    {
        Boxes boxes;
        area->menuFunc(1400);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts.first(), QStringLiteral("使用当前配置覆盖原预案?"));
    }
    EXPECT_EQ(preplan->fileCount(), 1);
    // "不再提醒" with Ok: the update runs and the question is switched off through the settings command
    {
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *notify = dialog ? dialog->findChild<QAbstractButton *>(QStringLiteral("chkIsNotify")) : nullptr;
            auto *frame = dialog ? dialog->findChild<ZFrameDialog *>() : nullptr;
            if (!notify || !frame || !dialog->isVisible())
                return;
            answer.stop();
            EXPECT_FALSE(notify->isChecked());
            notify->click();
            frame->button(ZFrameDialog::Ok)->click();
        });
        answer.start();
        area->menuFunc(1400);
    }
    EXPECT_EQ(preplan->fileCount(), 2);
    EXPECT_TRUE(zvtest::waitUntil(
        [config] { return config->getConfigBool(QStringLiteral("NoUpdatePrePlanConfirmationTip")); }, 5000));
    media->setCurrentGroup(nullptr);
}

TEST_F(EditArea, DeletingLockedFilesWarns)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *b = placeFile(program, box(9000, 1000, 4000, 3000));
    ZProgramFileItemBase *c = placeFile(program, box(17000, 1000, 4000, 3000));
    ASSERT_TRUE(a && b && c && a->renderRect() && b->renderRect() && c->renderRect());
    for (ZProgramFileItemBase *file : {a, b})
        file->renderRect()->setLocked(true);
    view()->keepSelected({});
    view()->setRectSelected(a->renderRect(), true, true);
    view()->setRectSelected(b->renderRect(), true, true);
    {
        Boxes boxes;
        area->menuFunc(1541);
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("媒体被锁定，无法删除!")});
        EXPECT_EQ(program->fileCount(), 3);
    }
    view()->setRectSelected(c->renderRect(), true, true);
    {
        Boxes boxes;
        whileStepping([&] { area->menuFunc(1541); });
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("删除完成，锁定状态媒体不支持删除!")});
        EXPECT_EQ(program->fileCount(), 2) << "the unlocked file went";
    }
}

TEST_F(EditArea, BringingToTheTopAsksForTheLastLevel)
{
    ZProgramItem *program = openProgram();
    QList<ZProgramFileItemBase *> files;
    for (int i = 0; i < 5; ++i)
        files << placeFile(program, box(1000 + i * 5000, 1000, 4000, 3000));
    ZProgramFileItemBase *first = program->getLayer(0)->files().first().data();
    area->onCurRenderRectChanged(first->renderRect());
    area->menuFunc(1558);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        runFrames(1);
        return program->getLayer(0)->indexOf(first) == 4;
    }, 10000));
}

// "重新加载" is offered for the sources that can drop out, capture cards and NDI, and not for
// weather or pictures
TEST_F(EditArea, ReloadIsOfferedForCaptureCardsAndNdiSourcesOnly)
{
    ZProgramItem *program = openProgram();
    const struct
    {
        int type;
        bool offered;
    } cases[] = {{0x20, true}, {0x800000, true}, {0x100000, false}, {4, false}};
    int at = 0;
    for (const auto &c : cases) {
        ZProgramFileItemBase *file = placeFile(program, box(1000 + at * 10000, 1000, 8000, 6000), c.type);
        ASSERT_NE(file, nullptr) << c.type;
        ASSERT_EQ(file->mediaType(), c.type);
        area->onCurRenderRectChanged(file->renderRect());
        QCursor::setPos(view()->mapToGlobal(onView(5000 + at * 10000, 4000).toPoint()));
        EXPECT_EQ(area->menuVisibled(1569), c.offered) << "type 0x" << std::hex << c.type;
        ++at;
    }
}

// The menu's "对齐" entries align the selected files to the last one chosen; those that need a
// second file are offered greyed while one is chosen
TEST_F(EditArea, TheAlignEntriesAlignTheChosenFilesToTheLastOne)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *first = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *last = placeFile(program, box(9000, 6000, 5000, 4000));
    ASSERT_TRUE(first && last && first->renderRect() && last->renderRect());
    QCursor::setPos(view()->mapToGlobal(onView(11000, 8000).toPoint()));
    view()->setRectSelected(last->renderRect(), true, true);
    area->onCurRenderRectChanged(last->renderRect());
    ASSERT_EQ(view()->selectedRects().size(), 1);
    std::unique_ptr<QMenu> menu(area->createEditMenu());
    QMenu *align = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == ZMenuId::AlignMenu || action->text() == QString::fromUtf8("对齐"))
            align = action->menu();
    }
    ASSERT_NE(align, nullptr) << "the clip's menu offers no alignment";
    EXPECT_TRUE(area->menuVisibled(ZMenuId::AlignLeftEdges));
    EXPECT_FALSE(area->menuEnabled(ZMenuId::AlignLeftEdges)) << "nothing to align to with one file chosen";
    EXPECT_TRUE(area->menuEnabled(ZMenuId::AlignScreenCentreX));
    // The first, then the last again: the last chosen is the one the others align to
    view()->setRectSelected(last->renderRect(), false, false);
    view()->setRectSelected(first->renderRect(), true, false);
    view()->setRectSelected(last->renderRect(), true, false);
    ASSERT_EQ(view()->selectedRects().size(), 2);
    ASSERT_EQ(view()->selectedRects().last(), last->renderRect());
    EXPECT_TRUE(area->menuEnabled(ZMenuId::AlignLeftEdges));
    const struct
    {
        int id;
        double x, y;
    } cases[] = {
        {ZMenuId::AlignLeftEdges, 9000, 1000},    {ZMenuId::AlignBottomEdges, 9000, 7000},
        {ZMenuId::AlignRightEdges, 10000, 7000},  {ZMenuId::AlignTopEdges, 10000, 6000},
        {ZMenuId::AlignCentresY, 10000, 6500},    {ZMenuId::AlignCentresX, 9500, 6500},
    };
    for (const auto &c : cases) {
        area->menuFunc(c.id);
        const QRectF moved = pointRectToRectF(pointRectBoundingRect({first->renderRect()->dstRect()}));
        EXPECT_NEAR(moved.left(), c.x, 0.5) << c.id;
        EXPECT_NEAR(moved.top(), c.y, 0.5) << c.id;
        EXPECT_NEAR(moved.width(), 4000, 0.5) << c.id;
        const QRectF reference = pointRectToRectF(pointRectBoundingRect({last->renderRect()->dstRect()}));
        EXPECT_EQ(reference, QRectF(9000, 6000, 5000, 4000)) << "the last chosen stays: " << c.id;
    }
}

// "保持比例" turns the file's keep-ratio flag over through the base settings, each click once
TEST_F(EditArea, KeepRatioFromTheMenuTurnsTheFilesFlagOver)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(1000, 1000, 8000, 6000));
    ASSERT_NE(file, nullptr);
    area->onCurRenderRectChanged(file->renderRect());
    // The menu judges the file under the cursor
    QCursor::setPos(view()->mapToGlobal(onView(5000, 4000).toPoint()));
    std::unique_ptr<QMenu> menu(area->createEditMenu());
    QAction *keep = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == 1568)
            keep = action;
    }
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QString::fromUtf8("保持比例"));
    ASSERT_TRUE(area->menuVisibled(1568));
    ASSERT_TRUE(area->menuEnabled(1568));
    const bool before = file->isKeepAspect();
    EXPECT_EQ(area->menuChecked(1568), before);
    for (const bool wanted : {!before, before}) {
        keep->trigger();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            runFrames(1);
            return file->isKeepAspect() == wanted;
        }, 10000)) << "the queued base setting ran";
        EXPECT_EQ(file->fileInfo()->keepAspect, wanted) << "the stored record follows";
        EXPECT_EQ(area->menuChecked(1568), wanted);
    }
    // A locked canvas offers the entry no more
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::Lock(true)));
    ASSERT_TRUE(area->isCanvasLocked());
    EXPECT_FALSE(area->menuVisibled(1568));
    EXPECT_FALSE(area->menuEnabled(1568));
}

// The canvas menus' items carry the ids the area's commands are named by, each with its text
TEST_F(EditArea, TheCanvasMenuItemsCarryTheNamedCanvasIds)
{
    const struct
    {
        int id;
        const char *text;
    } cases[] = {
        {ZMenuId::BackToOrigin, "返回画布原点"},
        {ZMenuId::DeleteRect, "删除"},
        {ZMenuId::DeleteAllRects, "删除所有画面"},
        {ZMenuId::CloneRect, "克隆画面"},
        {ZMenuId::RectSettings, "设置"},
        {ZMenuId::RectProperties, "属性"},
        {ZMenuId::EditRect, "编辑"},
        {ZMenuId::ResetRotation, "旋转复位"},
        {ZMenuId::ResetScale, "缩放复位"},
        {ZMenuId::LayerOrderMenu, "层级设置"},
        {ZMenuId::MoveFileToTop, "置于顶层"},
        {ZMenuId::MoveFileToBottom, "置于底层"},
        {ZMenuId::MoveFileDown, "下移一层"},
        {ZMenuId::MoveFileUp, "上移一层"},
        {ZMenuId::ReloadMedia, "重新加载"},
        {ZMenuId::AlignMenu, "对齐"},
        {ZMenuId::AlignLeftEdges, "左对齐"},
        {ZMenuId::AlignRightEdges, "右对齐"},
        {ZMenuId::AlignTopEdges, "顶端对齐"},
        {ZMenuId::AlignBottomEdges, "底端对齐"},
        {ZMenuId::AlignCentresX, "水平居中"},
        {ZMenuId::AlignCentresY, "垂直居中"},
        {ZMenuId::AlignScreenCentreX, "屏幕水平居中"},
        {ZMenuId::AlignScreenCentreY, "屏幕垂直居中"},
        {ZMenuId::DisableAudio, "禁用音频"},
        {ZMenuId::KeepAspect, "保持比例"},
        {ZMenuId::PlayModeMenu, "播放模式"},
        {ZMenuId::PlayLoop, "循环播放"},
        {ZMenuId::HoldLastFrame, "定格在最后一帧"},
        {ZMenuId::StopPlaying, "停止播放"},
        {ZMenuId::NextPreplan, "切换到下一个预案"},
        {ZMenuId::ChosenPreplan, "切换到指定预案"},
        {ZMenuId::PlayForDuration, "播放指定时长"},
        {ZMenuId::PlayTimes, "播放指定次数"},
        {ZMenuId::LocateMedia, "定位媒体资源"},
        {ZMenuId::LockRect, "锁定"},
    };
    // Every row of the area's two menus, whether or not it is judged visible
    const std::vector<ZMenuEntry> rows = area->menuRows();
    const std::vector<ZMenuEntry> shortRows = area->shortMenuRows();
    const auto rowOf = [](const std::vector<ZMenuEntry> &list, int id) -> const ZMenuEntry * {
        for (const ZMenuEntry &row : list) {
            if (row.id == id)
                return &row;
        }
        return nullptr;
    };
    // The save rows' texts follow the library's current group
    QList<int> named = {ZMenuId::SaveAsPreplan, ZMenuId::SaveAsMainKv, ZMenuId::UpdatePreplan};
    for (const auto &c : cases) {
        named << c.id;
        const ZMenuEntry *row = rowOf(rows, c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(QString::fromUtf8(row->text), QString::fromUtf8(c.text)) << c.id;
    }
    for (const std::vector<ZMenuEntry> *each : {&rows, &shortRows}) {
        for (const ZMenuEntry &row : *each) {
            if (row.id > 0)
                EXPECT_TRUE(named.contains(row.id)) << "an item without a name: " << row.id;
        }
    }
}

TEST_F(EditArea, ZoomCommandsTakeTheNearestFactor)
{
    area->menuFunc(1146);
    EXPECT_FLOAT_EQ(view()->zoom(), 0.27f) << "of the listed factors, the one nearest to 0.25";
    area->menuFunc(1149);
    EXPECT_FLOAT_EQ(view()->zoom(), 0.03125f);
}

TEST_F(EditArea, AudioFilesAreShownBoundWithoutSizeHandles)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *audio = placeFile(program, box(1000, 1000, 512, 512), 2);
    ZProgramFileItemBase *picture = placeFile(program, box(3000, 1000, 512, 512), 4);
    ASSERT_TRUE(audio->renderRect() && picture->renderRect());
    EXPECT_EQ(view()->rectFlags(audio->renderRect()), 0xfe9f);
    EXPECT_EQ(view()->rectFlags(picture->renderRect()), 0xffff);
    EXPECT_EQ(view()->rectCategory(audio->renderRect()), 4);
}

TEST_F(EditArea, RemoteMenuOpensAtTheGivenPoint)
{
    QPoint seenAt(-1, -1);
    int menus = 0;
    QTimer close;
    close.setInterval(5);
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            seenAt = menu->geometry().topLeft();
            ++menus;
            menu->close();
        }
    });
    close.start();
    // As a remote's or a progress bar's right click asks for it
    zmsg::post<ZMsg::ShowCanvasMenu>(nullptr, std::string("100,200"), false);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(seenAt, QPoint(100, 200));
    zmsg::post<ZMsg::ShowCanvasMenu>(nullptr, std::string("100"), false);
    EXPECT_EQ(menus, 1) << "a text without a comma opens nothing";
}

TEST_F(EditArea, ScreenFramesAreLockedSnapTargets)
{
    ZMonitorItem *monitor = addScreen("Monitor1", box(0, 0, 1920, 1080), false);
    ZMonitorItem *screen = addScreen("Screen1", box(2000, 0, 1920, 1080));
    ZRenderRectBase *monitorFrame = monitor->findRenderRect([this](ZRenderRectBase *r) { return view()->isRectShown(r); });
    ZRenderRectBase *screenFrame = screen->findRenderRect([this](ZRenderRectBase *r) { return view()->isRectShown(r); });
    ASSERT_TRUE(monitorFrame && screenFrame);
    EXPECT_EQ(view()->rectCategory(monitorFrame), 1);
    EXPECT_EQ(view()->rectCategory(screenFrame), 2);
    EXPECT_EQ(view()->rectFlags(screenFrame), 256);
    EXPECT_TRUE(view()->isRectLocked(screenFrame));
    EXPECT_EQ(screenFrame->group(), 1);
    EXPECT_EQ(screenFrame->name(), QStringLiteral("Frame[Screen1]->Canvas[%1]").arg(preedit->backgroundCanvas()->name()));
    // A click on the frame selects nothing
    const QPointF inside = onView(2900, 500);
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, (view()->renderArea()->pos() + inside.toPoint()));
    EXPECT_FALSE(view()->isRectSelected(screenFrame));
}

TEST_F(EditArea, AScreenMovedToAnIndexMovesItsFrameInTheView)
{
    QList<ZMonitorItem *> screens;
    for (int i = 0; i < 3; ++i)
        screens << addScreen(QStringLiteral("Screen%1").arg(i + 1), box(i * 2000, 0, 1920, 1080));
    const auto frameOf = [this](ZMonitorItem *screen) {
        return screen->findRenderRect([this](ZRenderRectBase *r) { return view()->isRectShown(r); });
    };
    const auto order = [&] {
        QList<int> indexes;
        for (ZMonitorItem *screen : screens)
            indexes << view()->indexOfRect(frameOf(screen));
        return indexes;
    };
    const QList<int> before = order();
    ASSERT_TRUE(before.at(0) < before.at(1) && before.at(1) < before.at(2)) << "framed in the order they came";
    whileStepping([&] {
        // Nothing in the product posts it yet
        zmsg::post<ZMsg::ScreenIndexChanged>(nullptr, std::make_pair(screens.at(2), 0), false);
    });
    const QList<int> after = order();
    EXPECT_LT(after.at(2), after.at(0)) << "the third screen's frame is the first screen frame now";
    EXPECT_LT(after.at(0), after.at(1));
}

TEST_F(EditArea, ThePreEditButtonIsMarkedWhileSomethingStandsOnThePreEditStage)
{
    auto *marker = area->findChild<QLabel *>(QStringLiteral("preEditMarker"));
    ASSERT_NE(marker, nullptr);
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(0, 0, 640, 360));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([marker] { return !marker->isHidden(); }, 5000)) << "a file on the pre-edit stage";
    EXPECT_EQ(marker->pos(), QPoint(25, (marker->parentWidget()->height() - marker->height()) / 2));
    EXPECT_FALSE(marker->pixmap() == nullptr || marker->pixmap()->isNull()) << "the marker picture is in the resources";
    whileStepping([&] { program->getLayer(0)->removeFileItem(file, true); });
    EXPECT_TRUE(zvtest::waitUntil([marker] { return marker->isHidden(); }, 5000)) << "nothing stands there any more";
}

TEST_F(EditArea, ThePlayButtonsFollowThePlayStateTheCurrentStageAnnounces)
{
    auto *play = area->findChild<QAbstractButton *>(QStringLiteral("m_pBtnPlay"));
    auto *pause = area->findChild<QAbstractButton *>(QStringLiteral("m_pBtnPause"));
    auto *stop = area->findChild<QAbstractButton *>(QStringLiteral("m_pBtnPlayStop"));
    ASSERT_TRUE(play && pause && stop);
    // A command run for another host pauses the stage here: no click, only the stage's word
    const struct
    {
        int state;
        QAbstractButton *checked;
    } cases[] = {{0, play}, {1, pause}, {2, stop}, {0, play}};
    for (const auto &c : cases) {
        preedit->setPlayState(c.state);
        EXPECT_TRUE(zvtest::waitUntil([&] { return c.checked->isChecked(); }, 5000)) << "state " << c.state;
        for (QAbstractButton *other : {play, pause, stop}) {
            if (other != c.checked)
                EXPECT_FALSE(other->isChecked()) << "state " << c.state;
        }
    }
    // Another stage's state leaves the buttons as they are
    ZStageItem other(ZSafeObjectRegistry::createGuid(), "other");
    other.setPlayState(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(play->isChecked());
    EXPECT_FALSE(pause->isChecked());
}

TEST_F(EditArea, AutoFillCoversTheScreensUnderTheFile)
{
    ZProgramItem *program = openProgram();
    addScreen("Left", box(0, 0, 1920, 1080));
    addScreen("Right", box(1920, 0, 1920, 1080));
    addScreen("Touching", box(0, 1080, 1920, 1080));
    ZProgramFileItemBase *file = placeFile(program, box(1000, 200, 2000, 879));
    ASSERT_TRUE(file && file->renderRect());
    view()->keepSelected({});
    view()->setRectSelected(file->renderRect(), true, true);
    Heard<ZMsg::CanvasUpdated> updated;
    area->onBtnAutoFillScreen();
    EXPECT_TRUE(pointRectEquals(file->renderRect()->dstRect(), box(0, 0, 3840, 1080)));
    EXPECT_TRUE(pointRectEquals(file->destinationRect(), box(0, 0, 3840, 1080))) << "stored in the file record";
    // The remote refreshes the program's file list from it
    ASSERT_TRUE(zvtest::waitUntil([&] { return !updated.payloads.isEmpty(); }, 5000));
    EXPECT_EQ(updated.payloads.last(), static_cast<QObject *>(program));
}

TEST_F(EditArea, AnEffectEntryDroppedOnAFileGivesItTheEffectInTheEngine)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *file = placeFile(program, box(1000, 1000, 8000, 6000));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->renderRect(), nullptr);
    ZMediaItemBase *entry = ZMediaManager::instance()->createEffectItem(nullptr, QString(), RET_Blur,
                                                                       effectDefaultParams(RET_Blur));
    ASSERT_NE(entry, nullptr);
    showtest::Probe selected({1003});
    auto data = dragData({{"zmedia/effect", entry->guid()}});
    QDropEvent drop(view()->mapTo(area.get(), onView(5000, 4000).toPoint()), Qt::CopyAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    drag(data.get(), drop.pos());
    whileStepping([&] { QCoreApplication::sendEvent(area.get(), &drop); });
    ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(RET_Blur);
    ASSERT_NE(effect, nullptr) << "the file under the drop has the effect";
    EXPECT_NE(effect->effCore(), nullptr) << "made in the engine";
    EXPECT_TRUE(effect->getEffectEnabled());
    EXPECT_GE(selected.count(1003), 1) << "the file is announced as the selection";
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1);
    EXPECT_EQ(file->fileInfo()->Effects.child(0).value("name").toString(), QStringLiteral("Blur"));

    // Off any file: nothing
    QDropEvent away(view()->mapTo(area.get(), onView(40000, 20000).toPoint()), Qt::CopyAction, data.get(),
                    Qt::LeftButton, Qt::NoModifier);
    drag(data.get(), away.pos());
    whileStepping([&] { QCoreApplication::sendEvent(area.get(), &away); });
    EXPECT_EQ(file->renderRect()->effectObjList(true).size(), 1);
}

TEST_F(EditArea, TheRecordFrameIsEditedAloneOrBesideTheFiles)
{
    ZProgramItem *program = openProgram();
    ZProgramFileItemBase *a = placeFile(program, box(1000, 1000, 4000, 3000));
    ZProgramFileItemBase *b = placeFile(program, box(9000, 1000, 4000, 3000));
    ASSERT_TRUE(a && b && a->renderRect() && b->renderRect());
    ZRenderRectBase *fileA = a->renderRect();
    ZRenderRectBase *fileB = b->renderRect();
    ASSERT_EQ(preedit->editWindow(), view()->renderWindow()) << "the area's view is the stage's edit view";

    // Without a record frame nothing changes
    preedit->showEditFrame(true, true);
    EXPECT_FALSE(view()->isRectLocked(fileA));

    ZRenderRectBase *frame = placePicture(box(0, 0, 16000, 9000));
    ASSERT_TRUE(view()->addRenderRect(frame, 2, 65535, false, true));
    frame->setVisible(false, true);
    preedit->setRecordFrame(frame);
    view()->setRectSelected(fileA, true, true);
    ASSERT_TRUE(view()->selectedRects().contains(fileA));

    struct Step
    {
        bool show;
        bool frameOnly;
        bool frameLocked;
        bool filesLocked;
    };
    // Shown alone: only the frame is edited; shown with the files: the frame stays put; hidden: files free
    const Step steps[] = {{true, true, false, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Step &step : steps) {
        preedit->showEditFrame(step.show, step.frameOnly);
        EXPECT_EQ(frame->isVisible(), step.show) << step.show << step.frameOnly;
        EXPECT_EQ(view()->isRectLocked(frame), step.frameLocked) << step.show << step.frameOnly;
        for (ZRenderRectBase *file : {fileA, fileB})
            EXPECT_EQ(view()->isRectLocked(file), step.filesLocked) << step.show << step.frameOnly;
        // The selection is cleared first; a rectangle unlocked again is selected, as unlocking does
        EXPECT_EQ(view()->selectedRects().contains(fileA), !step.filesLocked) << step.show << step.frameOnly;
        EXPECT_EQ(view()->selectedRects().contains(frame), !step.frameLocked) << step.show << step.frameOnly;
        EXPECT_NE(view()->editRect(), fileA);
    }

    // A frame its owner removed is forgotten, and the files keep what they had
    preedit->showEditFrame(true, true);
    whileStepping([&] { ZRenderRectManager::instance()->removeRenderRect(frame); });
    preedit->showEditFrame(false, false);
    EXPECT_EQ(preedit->recordFrame(), nullptr);
    EXPECT_TRUE(view()->isRectLocked(fileA));
}

// The canvas foot's list button carries the popup of the current stage's programs.
TEST_F(EditArea, TheFootListButtonOpensThePopupOfTheStagePrograms)
{
    auto *button = area->findChild<ZPushButton *>(QStringLiteral("btnProgListVisible"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->progList());
    EXPECT_FALSE(button->isHidden());
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    ASSERT_TRUE(stage);
    button->click();
    EXPECT_TRUE(button->progList()->isVisible());
    EXPECT_EQ(button->progList()->rowCount(), stage->programList().size());
    button->click();
    EXPECT_TRUE(button->progList()->isHidden());
}

} // namespace programeditwidgettest
