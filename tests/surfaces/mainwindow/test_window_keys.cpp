// The main window with the launcher's play page and a project open, driven by key events to the
// focused widget of a panel and by the title bar's menus: the application keys act from every
// panel, the exit asks to save, the resource menu's entries act, "Tiq" switches the outputs.


#include "windowkeysfixture.h"

namespace windowkeystest {

TEST_F(WindowKeys, CanvasKeysActWhileAnotherPanelHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    QWidget *focus = focusOnLibrary();
    ASSERT_NE(focus, nullptr);

    // Ctrl+Q switches between real time and pre-edit
    const bool real = config->getConfigBool(QStringLiteral("RealMode"));
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("RealMode")) != real; }, 5000));
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("RealMode")) == real; }, 5000));

    // The zoom keys on the canvas views (a second project binds them whatever the start-up order)
    const auto firstView = [this] {
        const QList<ZRenderEditWidget *> views = page->programEditArea()->findChildren<ZRenderEditWidget *>();
        return views.isEmpty() ? nullptr : views.first();
    };
    ZRenderEditWidget *view = firstView();
    if (!view) {
        ZProjectManager::instance()->newProject(folder.filePath(QStringLiteral("second.Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return (view = firstView()) != nullptr; }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return library() && page->mediaLibrary()->getTabContainer(library()); }, 10000));
        zvtest::waitUntil([&] { return (focus = focusOnLibrary()) != nullptr; }, 5000);
        ASSERT_NE(focus, nullptr);
    }

    // Ctrl+3 takes the 1:4 zoom, Ctrl+- and Ctrl+= step from there
    QTest::keyClick(focus, Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(zvtest::waitUntil([&] { return qAbs(view->zoom() - 0.25f) < 0.2f; }, 5000)) << view->zoom();
    const int index = view->zoomIndex();
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(zvtest::waitUntil([&] { return view->zoomIndex() != index; }, 5000));
    const float smaller = view->zoom();
    QTest::keyClick(focus, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_TRUE(zvtest::waitUntil([&] { return view->zoom() > smaller; }, 5000)) << smaller << " " << view->zoom();
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the keys leave the focus where it was";
    // The tool bar's "画布+" asks for "Ctrl++" by name: the canvas's zoom-in key
    const float beforeButton = view->zoom();
    ZToolBar *bar = window->ui().toolBar;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->buttonAction(4)->text(), QStringLiteral("画布+[Ctrl++]"));
    bar->button(4)->click();
    EXPECT_TRUE(zvtest::waitUntil([&] { return view->zoom() > beforeButton; }, 5000)) << "\"画布+\" zoomed nothing";
}

TEST_F(WindowKeys, SpacePlaysAndPausesTheCurrentSideFromTheLibrary)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    QWidget *focus = focusOnLibrary();
    ASSERT_NE(focus, nullptr);
    const struct
    {
        bool realMode;
        const char *side;
        const char *other;
    } sides[] = {{true, kRealStage, kPreeditStage}, {false, kPreeditStage, kRealStage}};
    for (const auto &side : sides) {
        config->setConfigValue(QStringLiteral("RealMode"), side.realMode);
        ZStageItem *played = stage(side.side);
        ASSERT_NE(played, nullptr) << side.side;
        ASSERT_TRUE(zvtest::waitUntil([&] { return !played->programList().isEmpty(); }, 10000)) << side.side;
        ZProgramItem *program = played->programList().first();
        ZStageItem *other = stage(side.other);
        ZProgramItem *otherProgram = other && !other->programList().isEmpty() ? other->programList().first() : nullptr;
        const bool otherPlaying = otherProgram && otherProgram->isProgramPlaying();
        const bool playing = program->isProgramPlaying();
        for (bool expected : {!playing, playing}) {
            QTest::keyClick(focus, Qt::Key_Space);
            EXPECT_TRUE(zvtest::waitUntil([&] { return program->isProgramPlaying() == expected; }, 10000))
                << side.side << " playing " << expected;
        }
        if (otherProgram)
            EXPECT_EQ(otherProgram->isProgramPlaying(), otherPlaying) << "the other side is left alone";
    }
}

TEST_F(WindowKeys, OfficeKeysTurnAndPlayTheDocumentOnTheOutput)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    // A four-slide deck from the library placed on the output's program, played live by the
    // document player
    const QString made = zvtest::makeSlideDeck(folder.path(), QStringLiteral("deck"),
                                               zvtest::distinctColours(4));
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    const zvtest::OfficeServerRun server;
    ASSERT_TRUE(server.listening());
    const auto added = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(
                                                library()->guid(), folder.filePath(QStringLiteral("deck.pptx")),
                                                ZSafeObjectRegistry::createGuid())))
                           .value<QList<ZMediaItemBase *>>();
    ASSERT_EQ(added.size(), 1);
    auto *deck = qobject_cast<ZPowerPointMediaItem *>(added.first());
    ASSERT_NE(deck, nullptr);
    ZStageItem *output = stage(kRealStage);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !output->programList().isEmpty(); }, 10000));
    ZProgramItem *program = output->programList().first();
    ASSERT_NE(program->getCurrentLayer(), nullptr);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Add(
        ZSafeObjectRegistry::createGuid(), deck->guid(), program->getCurrentLayer()->guid(),
        pointRectFromRect(QRectF(0, 0, 960, 540)), 0, false)));
    ASSERT_TRUE(zvtest::waitUntil([&] { return program->getAllFiles(0x40).size() == 1; }, 10000));
    ASSERT_EQ(ZorvaneWindow::officeItemsOnOutput(0xE040), QList<ZMediaItemBase *>{deck});

    QWidget *focus = focusOnLibrary();
    ASSERT_NE(focus, nullptr);
    // The slides exported, then the live show running
    ASSERT_TRUE(zvtest::waitUntil([&] { return deck->initState() == 3 && deck->playMode() == 1; }, 120000))
        << deck->initState() << " " << qPrintable(deck->info().excp);
    ASSERT_EQ(deck->pageCount(), 4);
    ASSERT_EQ(deck->currentPageIndex(), 0);
    const struct
    {
        Qt::Key key;
        int page;
    } turns[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},
                 // The arrows belong to the widgets while Office page turning is off
                 {Qt::Key_Down, 1}, {Qt::Key_Up, 1}};
    for (const auto &turn : turns) {
        QTest::keyClick(focus, turn.key);
        EXPECT_TRUE(zvtest::waitUntil([&] { return deck->currentPageIndex() == turn.page; }, 5000))
            << QKeySequence(turn.key).toString().toStdString() << " gives page " << deck->currentPageIndex();
    }
    // With Office page turning on, the arrows turn too
    config->setConfigValue(QStringLiteral("OfficeUltraTurning"), true);
    ZShortCutManager::instance()->updateEnabled();
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_TRUE(zvtest::waitUntil([&] { return deck->currentPageIndex() == 2; }, 5000)) << deck->currentPageIndex();
    QTest::keyClick(focus, Qt::Key_Left);
    EXPECT_TRUE(zvtest::waitUntil([&] { return deck->currentPageIndex() == 1; }, 5000)) << deck->currentPageIndex();

    // Alt+P pauses and plays the slide show; the show reports it
    const bool playing = deck->isPlaying();
    for (bool expected : {!playing, playing}) {
        QTest::keyClick(focus, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(zvtest::waitUntil([&] { return deck->isPlaying() == expected; }, 5000)) << expected;
    }
}

// The resource menu of the title bar, its first entry picked by key: the library's add-file path
// with the chosen picture.
TEST_F(WindowKeys, ResourceMenuEntriesActForTheShownLibraryGroup)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    int chosen = 0;
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        ++chosen;
        return QStringList{picture};
    });
    // The pre-plan panel keeps its own current group: a pre-plan group
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    if (current)
        EXPECT_EQ(current->groupType(), 8);

    bool entryEnabled = false;
    bool menuSeen = false;
    onNextMenu(1362, [&](QMenu *menu, QAction *entry) {
        menuSeen = true;
        entryEnabled = entry && entry->isEnabled();
        if (!entryEnabled) {
            menu->close();
            return;
        }
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    window->ui().header->ui().btnMediasMenu->click();
    EXPECT_TRUE(menuSeen);
    EXPECT_TRUE(entryEnabled) << "添加本地媒体 is enabled while the library shows 素材";
    ASSERT_TRUE(zvtest::waitUntil([&] { return chosen == 1; }, 5000)) << "the entry ran the add-file path";
    EXPECT_TRUE(zvtest::waitUntil(
        [&] {
            for (ZMediaNode *node : library()->children()) {
                auto *item = qobject_cast<ZMediaItemBase *>(node);
                if (item && item->path() == picture)
                    return true;
            }
            return false;
        },
        10000));
}

// Something drawn in the picture column of a menu row, against the row's own background, as the
// menu draws it.
bool rowPictureLit(QMenu *menu, QAction *action)
{
    const QImage shot = menu->grab().toImage();
    const QRect row = menu->actionGeometry(action);
    const qreal scale = shot.devicePixelRatio();
    const int background = qGray(shot.pixel(int((row.right() - 4) * scale), int(row.center().y() * scale)));
    // Inside the row: the last row meets the menu's frame
    for (int y = row.top() + 2; y <= row.bottom() - 2; ++y) {
        for (int x = row.left() + 2; x < row.left() + 24; ++x) {
            if (qAbs(qGray(shot.pixel(int(x * scale), int(y * scale))) - background) > 10)
                return true;
        }
    }
    return false;
}

// Every menu of the title bar on the play page: each entry has its text, and the picture it names
// was found (the blank place-holder counts as found); the Window menu ticks the shown panels and
// not the hidden ones, read from the menu's own pixels.
TEST_F(WindowKeys, EveryTitleBarMenuShowsItsEntriesWithTheirPictures)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    const ZCaptionWidget::Ui &bar = window->ui().header->ui();
    int menus = 0;
    for (QPushButton *button : {bar.btnFileMenu, bar.btnEditMenu, bar.btnCanvarsMenu, bar.btnMultiOnlineMenu,
                                bar.btnMediasMenu, bar.btnProgramMenu, bar.btnWindowMenu, bar.btnTimeLineMenu,
                                bar.btnSettingMenu}) {
        if (!button->isVisible())
            continue;
        bool seen = false;
        QStringList blank;
        bool libraryTicked = false, propertiesTicked = true;
        onNextMenu(0, [&](QMenu *menu, QAction *) {
            seen = true;
            std::function<void(QMenu *)> walk = [&](QMenu *shown) {
                for (QAction *action : shown->actions()) {
                    if (action->isSeparator() || !action->isVisible())
                        continue;
                    if (action->text().trimmed().isEmpty())
                        blank << QStringLiteral("(no text)");
                    // A named picture that did not load: an icon with nothing to draw
                    else if (!action->icon().isNull() && action->icon().pixmap(16, 16).isNull())
                        blank << action->text();
                    if (action->menu())
                        walk(action->menu());
                }
            };
            walk(menu);
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("媒体库"))
                    libraryTicked = rowPictureLit(menu, action);
                if (action->text() == QStringLiteral("属性"))
                    propertiesTicked = rowPictureLit(menu, action);
            }
            menu->close();
        });
        button->click();
        ASSERT_TRUE(seen) << button->text().toStdString();
        ++menus;
        EXPECT_TRUE(blank.isEmpty()) << button->text().toStdString() << ": " << blank.join(QStringLiteral(", ")).toStdString();
        if (button == bar.btnWindowMenu) {
            EXPECT_TRUE(libraryTicked) << "the shown library is ticked";
            EXPECT_FALSE(propertiesTicked) << "the hidden properties are not";
        }
    }
    EXPECT_GE(menus, 5);
}

// Ctrl+W from the library panel: Cancel keeps everything, Yes writes the project and closes.
TEST_F(WindowKeys, ExitAsksToSaveAndYesWritesTheProject)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    ZProjectManager *projects = ZProjectManager::instance();
    ASSERT_TRUE(projects->hasUnsavedChanges());
    QWidget *focus = focusOnLibrary();
    ASSERT_NE(focus, nullptr);

    QStringList asked;
    zvtest::answerNextDialog(&asked, ZFrameDialog::Cancel);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !asked.isEmpty(); }, 5000)) << "no save question";
    EXPECT_TRUE(asked.contains(QStringLiteral("是否保存工程?"))) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(projects->isProjectOpen());
    EXPECT_FALSE(QFile::exists(projectPath));

    asked.clear();
    zvtest::answerNextDialog(&asked, ZFrameDialog::Yes);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !window->isVisible(); }, 10000)) << "the window closes";
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_FALSE(projects->isProjectOpen());
    EXPECT_TRUE(QFile::exists(projectPath)) << "the new project was written";
    EXPECT_EQ(window->ui().stackedWidget->currentIndex(), 1) << "no start page on the way out";
}

// Ctrl+I, shown by the title bar's "资源" menu, asks for local files wherever the keys are: the
// window right after a new project, a canvas view clicked, the library panel.
TEST_F(WindowKeys, CtrlIAddsLocalMediaWhereverTheKeysAre)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    int asked = 0;
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        ++asked;
        return QStringList();
    });
    QWidget *canvas = nullptr;
    for (ZRenderEditWidget *view : page->programEditArea()->findChildren<ZRenderEditWidget *>()) {
        if (view->isVisible())
            canvas = view;
    }
    QWidget *library = focusOnLibrary();
    ASSERT_NE(library, nullptr);
    const struct
    {
        const char *where;
        QWidget *focus;
    } places[] = {{"the window", window}, {"a canvas view", canvas}, {"the library", library}};
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        if (!place.focus)
            continue;
        QApplication::setActiveWindow(window);
        place.focus->setFocus(Qt::MouseFocusReason);
        const int before = asked;
        QTest::keyClick(place.focus, Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(zvtest::waitUntil([&] { return asked == before + 1; }, 5000));
    }
    ZMediaLibWidget::setFileChooser({});
}

// The File menu's row "时间设定" (after "工程打包") opens the scheduled commands' list.
TEST_F(WindowKeys, TheFileMenuOpensTheScheduledCommandsList)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    QStringList asked;
    zvtest::answerNextDialog(&asked, ZFrameDialog::Cancel);
    QString text;
    onNextMenu(268, [&](QMenu *menu, QAction *entry) {
        if (!entry) {
            menu->close();
            return;
        }
        text = entry->text();
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    window->ui().header->ui().btnFileMenu->click();
    EXPECT_EQ(text, QStringLiteral("时间设定"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !asked.isEmpty(); }, 5000)) << "no dialog opened";
    EXPECT_TRUE(asked.contains(QStringLiteral("时间设定"))) << asked.join(QLatin1Char('|')).toStdString();

    // The commands belong to the open project: without one the row is there but greyed
    ZProjectManager::instance()->closeWithoutAsking();
    ASSERT_FALSE(ZProjectManager::instance()->isProjectOpen());
    bool seen = false;
    bool enabled = true;
    onNextMenu(268, [&](QMenu *menu, QAction *entry) {
        seen = entry != nullptr;
        enabled = entry && entry->isEnabled();
        menu->close();
    });
    window->ui().header->ui().btnFileMenu->click();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(enabled);
}

// The File menu's "退出" on a saved project changed since: No leaves the file as it was saved.
TEST_F(WindowKeys, ExitFromTheFileMenuWithNoKeepsTheSavedFile)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    ZProjectManager *projects = ZProjectManager::instance();
    ASSERT_TRUE(projects->saveProject());
    QFile saved(projectPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // A change after the save: a folder in the library
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(
        ZSafeObjectRegistry::createGuid(), QStringLiteral("文件夹"), library()->groupType(), library()->guid(), -1,
        false, true)));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->hasUnsavedChanges(); }, 5000));

    QStringList asked;
    zvtest::answerNextDialog(&asked, ZFrameDialog::No);
    bool exitSeen = false;
    onNextMenu(267, [&](QMenu *menu, QAction *entry) {
        exitSeen = entry != nullptr;
        if (!entry) {
            menu->close();
            return;
        }
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    window->ui().header->ui().btnFileMenu->click();
    EXPECT_TRUE(exitSeen);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !window->isVisible(); }, 10000)) << "the window closes";
    EXPECT_TRUE(asked.contains(QStringLiteral("是否保存工程?"))) << asked.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

// The output panel of the first project shows nothing of the start page below it: the X server's
// pixels of the panel's view are the echo's dark background and screen areas, with none of the
// start page's light button text and borders.
// The Tiq marker the engine draws into an output window while Tiq is on: the top-right pixel in
// green 0x4D and blue 0x4B (its red counts the frames).
bool showsTiqMarker(const QImage &shown)
{
    if (shown.isNull())
        return false;
    const QRgb corner = shown.pixel(shown.width() - 1, 0);
    return qGreen(corner) == 0x4D && qBlue(corner) == 0x4B;
}

// 多联机 → "Tiq" with a splicer on a serial port: the output window of the new project draws the
// Tiq marker and the entry shows its mark; a second click takes both away again.
TEST_F(WindowKeys, TiqFromTheMenuSwitchesTheOutputsAndItsMark)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    // A picture on the output's program: the output window shows the show
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const auto added = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(
                                                library()->guid(), picture, ZSafeObjectRegistry::createGuid())))
                           .value<QList<ZMediaItemBase *>>();
    ASSERT_EQ(added.size(), 1);
    ZStageItem *stageOut = stage(kRealStage);
    ASSERT_NE(stageOut, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !stageOut->programList().isEmpty(); }, 10000));
    ZProgramItem *program = stageOut->programList().first();
    ASSERT_NE(program->getCurrentLayer(), nullptr);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Add(
        ZSafeObjectRegistry::createGuid(), added.first()->guid(), program->getCurrentLayer()->guid(),
        pointRectFromRect(QRectF(0, 0, 320, 180)), 0, false)));
    ZMonitorManager *monitors = ZMonitorManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !monitors->monitorList().isEmpty(); }, 10000));
    ZAnalogMonitor *output = ZAnalogMonitor::of(monitors->monitorList().first()->bindedAnalog());
    ASSERT_NE(output, nullptr);
    output->raise();
    ASSERT_TRUE(zvtest::waitUntil([&] { return output->isVisible() && output->playArea()->isVisible(); }, 10000));
    const auto shown = [output] { return stagetest::xWindowImage(output->playArea()->winId()); };
    ASSERT_TRUE(zvtest::waitUntil([&] { return !shown().isNull(); }, 10000));
    EXPECT_FALSE(showsTiqMarker(shown())) << "Tiq starts off";

    // The splicer answers its status query on a pseudo-terminal
    PtyPair splicerPort;
    ASSERT_TRUE(splicerPort.isValid());
    ZUSBDeviceManger::instance()->portRemoved(splicerPort.slavePath());
    ZUSBDeviceManger::instance()->portArrived(splicerPort.slavePath());
    ZSerialControlDev *device = ZComDevManager::instance()->serialDevice(splicerPort.slavePath());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(splicerPort.write(ZSpliceProtocol::statusFrame()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZComDevManager::instance()->hasSplicer(); }, 8000));

    // The entry, clicked; then its mark read from the menu's pixels when the menu opens again
    const auto clickTiq = [this] {
        bool clicked = false;
        onNextMenu(ZMenuId::TiqMode, [&](QMenu *menu, QAction *entry) {
            if (entry && entry->isEnabled() && entry->isVisible()) {
                clicked = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            } else {
                menu->close();
            }
        });
        window->ui().header->ui().btnMultiOnlineMenu->click();
        return clicked;
    };
    const auto marked = [this] {
        bool lit = false;
        onNextMenu(ZMenuId::TiqMode, [&](QMenu *menu, QAction *entry) {
            lit = entry && rowPictureLit(menu, entry);
            menu->close();
        });
        window->ui().header->ui().btnMultiOnlineMenu->click();
        return lit;
    };
    EXPECT_FALSE(marked());
    for (bool on : {true, false}) {
        ASSERT_TRUE(clickTiq()) << "多联机 has a Tiq entry";
        EXPECT_TRUE(zvtest::waitUntil([&] { return showsTiqMarker(shown()) == on; }, 20000))
            << "the output window with Tiq " << (on ? "on" : "off");
        EXPECT_EQ(marked(), on);
    }
    ZComDevManager::instance()->closeAll();
}

TEST_F(WindowKeys, NothingOfTheStartPageStaysOnThePlayPage)
{
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    auto *echo = page->findChild<ZProgramEchoWidget *>();
    ASSERT_NE(echo, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return echo->isVisible() && echo->width() > 100 && echo->height() > 100; }, 10000));
    // The X server's pixels once the panel has painted them: looked at until they hold none of
    // the start page (a busy machine paints late), the limit only ends a panel that never does
    const qreal ratio = window->devicePixelRatioF();
    const QRect area(echo->mapTo(window, QPoint(0, 0)) * ratio, echo->size() * ratio);
    QImage shown;
    int light = -1;
    zvtest::waitUntil(
        [&] {
            shown = stagetest::xWindowImage(window->winId());
            if (shown.isNull() || !shown.rect().contains(area))
                return false;
            light = 0;
            for (int y = area.top() + 2; y < area.bottom() - 2; y += 2) {
                for (int x = area.left() + 2; x < area.right() - 2; x += 2)
                    light += qGray(shown.pixel(x, y)) > 96 ? 1 : 0;
            }
            return light == 0;
        },
        20000);
    ASSERT_FALSE(shown.isNull());
    ASSERT_TRUE(shown.rect().contains(area)) << area.x() << "," << area.y();
    EXPECT_EQ(light, 0) << "the output panel shows " << light << " light pixels of what lay below it";
    const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    if (!target.isEmpty())
        shown.copy(area).save(QDir(target).filePath(QStringLiteral("first-project-output-panel.png")));
}

} // namespace windowkeystest
