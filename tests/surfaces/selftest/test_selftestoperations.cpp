// The self-test's operations on a real open project: the launcher's window, stages and managers on
// the real engine, media made by the ffmpeg program. Each operation runs as a tick that drew it
// would; the commands it queued run; the model shows the change the operation names.
#include "selftestfixture.h"

namespace {

using namespace zvselftest;

TEST_F(SelfTestOperations, MediaItemsAreAddedRenamedReplacedAndDeleted)
{
    const QStringList files = makeFiles(4, 3);
    newLog();
    // Seven files: 7 mod 5 = 2 distinct files are added
    ASSERT_NO_FATAL_FAILURE(run(AddMedia));
    ASSERT_TRUE(zvtest::waitUntil([&] { return items().size() == 2; }, 20000));
    QStringList paths;
    for (ZMediaItemBase *item : items())
        paths << QDir::cleanPath(item->path());
    EXPECT_NE(paths.at(0), paths.at(1));
    for (const QString &path : paths)
        EXPECT_TRUE(files.contains(path)) << path.toStdString();
    QStringList log = newLog();
    EXPECT_EQ(log.first(), QStringLiteral("添加媒体..."));
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^添加媒体\\.\\.\\./"))).size(), 2);

    // Five files add none
    QFile::remove(files.at(0));
    QFile::remove(files.at(1));
    ASSERT_NO_FATAL_FAILURE(run(AddMedia));
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("添加媒体...")});
    EXPECT_EQ(items().size(), 2);

    ASSERT_NO_FATAL_FAILURE(run(RenameMedia));
    log = newLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(zvtest::waitUntil([&] {
        for (ZMediaItemBase *item : items())
            if (item->name().startsWith(QStringLiteral("素材")))
                return true;
        return false;
    }, 5000)) << log.last().toStdString();

    // A picture is replaced by a picture only
    ZMediaItemBase *picture = nullptr;
    for (ZMediaItemBase *item : items())
        if (item->mediaType() == 4)
            picture = item;
    if (picture) {
        for (ZMediaItemBase *item : items())
            if (item != picture)
                ZUserCallerImpl::instance()->removeMedia(item->guid());
        ASSERT_TRUE(zvtest::runQueuedCommands());
        ASSERT_TRUE(zvtest::waitUntil([&] { return items().size() == 1; }, 5000));
        // The replaced item may be a new object: read the library afresh
        const QString before = picture->path();
        const auto onlyPath = [this] { return items().size() == 1 ? items().first()->path() : QString(); };
        for (int i = 0; i < 8 && onlyPath() == before; ++i)
            ASSERT_NO_FATAL_FAILURE(run(ReplaceMedia));
        ASSERT_TRUE(zvtest::waitUntil([&] { return !onlyPath().isEmpty(); }, 5000));
        EXPECT_TRUE(onlyPath().endsWith(QStringLiteral(".png"))) << onlyPath().toStdString();
        EXPECT_NE(onlyPath(), before);
        EXPECT_TRUE(newLog().filter(QStringLiteral(".mp4->")).isEmpty());
    }

    const int count = items().size();
    ASSERT_NO_FATAL_FAILURE(run(DeleteMedia));
    EXPECT_TRUE(zvtest::waitUntil([&] { return items().size() == count - 1; }, 5000));
    EXPECT_EQ(newLog().size(), 2);
}

TEST_F(SelfTestOperations, PlaylistsAndWebStreamsComeAndGo)
{
    // No video or picture yet: the play list says so
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddPlaylist));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("添加播放列表..."), QStringLiteral("添加播放列表...没有可用素材")}));

    ASSERT_NO_FATAL_FAILURE(addToLibrary(makeFiles(1, 0)));
    ASSERT_NO_FATAL_FAILURE(run(AddPlaylist));
    const auto lists = [this] {
        return playlists()->collectMediaItems([](ZMediaItemBase *m) { return m->mediaType() == 0x400; });
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return lists().size() == 1; }, 5000));
    auto *list = qobject_cast<ZPlayListMediaItem *>(lists().first());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->name().startsWith(QStringLiteral("播放列表")));
    ASSERT_EQ(list->entries().size(), 1) << "one candidate: one entry";
    EXPECT_EQ(QDir::cleanPath(list->entries().first().path), QDir::cleanPath(items().first()->path()));
    QStringList log = newLog();
    EXPECT_EQ(log.filter(QStringLiteral("添加播放列表 列表项...0")).size(), 1);

    const QString listName = list->name();
    ASSERT_NO_FATAL_FAILURE(run(DeletePlaylist));
    EXPECT_TRUE(zvtest::waitUntil([&] { return lists().isEmpty(); }, 5000));
    EXPECT_EQ(newLog().last(), QStringLiteral("删除播放列表...") + listName);

    // Web streams: one address, on 127.0.0.1, into a visible folder of the library
    ASSERT_NO_FATAL_FAILURE(run(AddFolder));
    ASSERT_NO_FATAL_FAILURE(run(AddWeb));
    const auto webs = [this] { return library()->collectMediaItems([](ZMediaItemBase *m) { return m->mediaType() == 0x80; }); };
    ASSERT_TRUE(zvtest::waitUntil([&] { return webs().size() == 1; }, 5000));
    log = newLog();
    EXPECT_EQ(log.last(), QStringLiteral("添加http...http://127.0.0.1/zv-selftest"));
    ASSERT_NO_FATAL_FAILURE(run(AddWeb));
    ASSERT_TRUE(zvtest::waitUntil([&] { return webs().size() == 2; }, 5000));
    ASSERT_NO_FATAL_FAILURE(run(DeleteWebs));
    EXPECT_TRUE(zvtest::waitUntil([&] { return webs().isEmpty(); }, 5000));
    EXPECT_EQ(newLog().filter(QStringLiteral("删除http...")).size(), 3) << "the opening line and one per stream";
}

TEST_F(SelfTestOperations, FoldersAreMadeRenamedFilledMovedAndDeleted)
{
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddFolder));
    ASSERT_EQ(folders().size(), 1);
    ZMediaGroup *made = folders().first();
    EXPECT_TRUE(made->name().startsWith(QStringLiteral("文件夹")));
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("新建文件夹...") + made->name()});

    ZSelfTestRandom::setTickSource([] { return 5000u; }); // 5000 / 1000 mod 100 = 5: a draw below 5
    ASSERT_NO_FATAL_FAILURE(run(RenameFolder));
    EXPECT_TRUE(QStringList({"文件夹0", "文件夹1", "文件夹2", "文件夹3", "文件夹4"}).contains(made->name()))
        << made->name().toStdString();
    ZSelfTestRandom::setTickSource([] { return 100000u; }); // 100 mod 100 = 0: the number is -1
    ASSERT_NO_FATAL_FAILURE(run(RenameFolder));
    EXPECT_EQ(made->name(), QStringLiteral("文件夹-1"));
    ZSelfTestRandom::setTickSource({});

    // Import: a sub-folder in the media folder imports the media folder itself
    makeFiles(1, 0, QStringLiteral("sub"));
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(ImportFolder));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("导入文件夹..."), QStringLiteral("导入文件夹...") + QDir(mediaFolder).absolutePath()}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return items().size() == 1; }, 20000));
    EXPECT_TRUE(items().first()->path().endsWith(QStringLiteral("sub/clip0.mp4")));

    // Move: the item ends in a group of the library
    for (int i = 0; i < 6; ++i)
        ASSERT_NO_FATAL_FAILURE(run(MoveMedia));
    EXPECT_EQ(items().size(), 1);
    EXPECT_EQ(newLog().filter(QStringLiteral("移动媒体资源到...")).size(), 6);

    const int before = folders(true).size();
    ASSERT_GE(before, 1);
    ASSERT_NO_FATAL_FAILURE(run(DeleteFolder));
    EXPECT_TRUE(zvtest::waitUntil([&] { return folders(true).size() < before; }, 5000));
}

TEST_F(SelfTestOperations, TheLimitersRemoveIdleMediaAndEmptyFolders)
{
    // 51 top-level folders, one holding a sub-folder
    for (int i = 0; i < 51; ++i)
        ZUserCallerImpl::instance()->addMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("f%1").arg(i), 1,
                                                   library()->guid(), nullptr, false, true);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_EQ(folders().size(), 51);
    ZMediaGroup *kept = folders().at(7);
    ZUserCallerImpl::instance()->addMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("inner"), 1, kept->guid(),
                                               nullptr, false, true);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddFolder));
    const QStringList log = newLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.first(), QStringLiteral("文件夹个数已经超过限制个数...先删除空文件夹51"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return folders().size() == 2; }, 10000));
    EXPECT_EQ(folders().first(), kept);
    EXPECT_TRUE(folders().last()->name().startsWith(QStringLiteral("文件夹")));
    // Exactly the limit: nothing
    EXPECT_EQ(dialog->enforceFolderLimit(folders(), 2), 2);
    EXPECT_TRUE(newLog().isEmpty());

    // Media: above the limit every item without playback object and watcher goes
    ZProgramFileItemBase *placed = placeClip();
    ASSERT_NE(placed, nullptr);
    ASSERT_NO_FATAL_FAILURE(addToLibrary(makeFiles(0, 2)));
    ASSERT_EQ(items().size(), 3);
    newLog();
    dialog->enforceMediaLimit(items(), 3);
    EXPECT_TRUE(newLog().isEmpty());
    dialog->enforceMediaLimit(items(), 2);
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("素材个数已经超过限制个数...先删除一部分3")});
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_TRUE(zvtest::waitUntil([&] { return items().size() == 1; }, 10000));
    EXPECT_EQ(items().first(), placed->mediaItem()) << "the placed clip is in use";
}

TEST_F(SelfTestOperations, GuardsStopWithoutAProjectAndReleaseBlackOut)
{
    newLog();
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    ASSERT_NO_FATAL_FAILURE(run(MoveMedia));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("移动媒体资源..."), QStringLiteral("先取消黑屏 ...")}));
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);

    ZProjectManager::instance()->closeWithoutAsking();
    ASSERT_TRUE(zvtest::waitUntil([] { return !ZProjectManager::instance()->isProjectOpen(); }, 5000));
    const struct
    {
        int op;
        QStringList log;
    } cases[] = {
        {DeleteMedia, {"媒体删除...", "工程未运行..."}},
        {ReplaceMedia, {"工程未运行..."}},
        {SaveProject, {"保存工程...", "工程未运行..."}},
        {Effects, {"工程未运行..."}},
        {AddOutputs, {"添加显示口...", "工程未运行..."}},
        {DeleteOutputs, {"删除显示口...删除个数0", "工程未运行..."}},
        {SwitchPreplan, {"预案切换...", "工程未运行..."}},
        {OpenProject, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        ASSERT_NO_FATAL_FAILURE(run(c.op));
        const QStringList log = newLog();
        if (c.op == OpenProject)
            EXPECT_TRUE(log.size() == 1 && log.first().startsWith(QStringLiteral("打开工程..."))) << "runs without a project";
        else
            EXPECT_EQ(log, c.log);
    }
}

TEST_F(SelfTestOperations, ProgramFilesAreAddedChangedAndRemoved)
{
    ASSERT_NO_FATAL_FAILURE(addToLibrary(makeFiles(1, 0)));
    newLog();
    ASSERT_EQ(ZProgramManager::instance()->totalFileCount(), 0);
    // No file to replace: one is added instead
    ASSERT_NO_FATAL_FAILURE(run(ReplaceFile));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("节目文件替换..."), QStringLiteral("替换目标未找到，先加一个"),
                                     QStringLiteral("添加节目文件：") + items().first()->name()}));
    ASSERT_TRUE(zvtest::waitUntil([] { return ZProgramManager::instance()->totalFileCount() == 1; }, 10000));
    ZProgramFileItemBase *file = stageFiles().value(0);
    ASSERT_NE(file, nullptr);
    // The media's own size, the corner inside 3840 x 2160
    const PointRect place = file->fileInfo()->position;
    EXPECT_NEAR(place.pt[1].x - place.pt[0].x, 320, 1);
    EXPECT_NEAR(place.pt[2].y - place.pt[0].y, 180, 1);
    EXPECT_TRUE(place.pt[0].x >= 0 && place.pt[0].x < 3840 && place.pt[0].y >= 0 && place.pt[0].y < 2160);

    // Opacity, volume, clipping, play and end modes, time cut and geometry change the file
    const st_ProgramFileInfoStru before = *file->fileInfo();
    ASSERT_NO_FATAL_FAILURE(run(Opacity));
    EXPECT_LT(file->fileInfo()->fAlpha, 1.0f);
    EXPECT_GE(file->fileInfo()->fAlpha, 0.0f);
    ASSERT_NO_FATAL_FAILURE(run(TimeCut));
    const qint64 half = file->mediaItem()->duration() / 2;
    EXPECT_TRUE(file->fileInfo()->enableTimeCut);
    EXPECT_GE(file->fileInfo()->starttime, 0);
    EXPECT_LT(file->fileInfo()->starttime, half);
    EXPECT_GT(file->fileInfo()->endtime, half);
    EXPECT_LE(file->fileInfo()->endtime, 2 * half);
    // Play mode, end mode, clipping and volume: each run's record is read back; the values the
    // placed file's record held before must give way
    ASSERT_FLOAT_EQ(before.clipLeft + before.clipRight + before.clipUp + before.clipDown, 0.0f);
    QSet<int> playModes;
    for (int i = 0; i < 12; ++i) {
        ASSERT_NO_FATAL_FAILURE(run(PlayMode));
        const int mode = file->fileInfo()->playMode;
        EXPECT_TRUE(mode >= 0 && mode <= 2) << mode;
        playModes.insert(mode);
    }
    playModes.remove(before.playMode);
    EXPECT_FALSE(playModes.isEmpty()) << "the drawn play modes reach the file";
    QSet<int> endModes;
    for (int i = 0; i < 12; ++i) {
        const int previous = file->fileInfo()->endMode;
        ASSERT_NO_FATAL_FAILURE(run(EndMode));
        const st_ProgramFileInfoStru &record = *file->fileInfo();
        EXPECT_TRUE(record.endMode >= 0 && record.endMode <= 4) << record.endMode;
        // A run that sets end mode 4 plays the file once; a drawn mode equal to the file's own is
        // skipped and leaves the play mode as the play-mode runs left it
        if (record.endMode == 4 && previous != 4)
            EXPECT_EQ(record.playMode, 0);
        endModes.insert(record.endMode);
    }
    endModes.remove(before.endMode);
    EXPECT_FALSE(endModes.isEmpty()) << "the drawn end modes reach the file";
    bool clippedOnce = false;
    for (int i = 0; i < 8 && !clippedOnce; ++i) {
        ASSERT_NO_FATAL_FAILURE(run(Clip));
        const st_ProgramFileInfoStru clipped = *file->fileInfo();
        EXPECT_TRUE(clipped.clipMode == 0 || clipped.clipMode == 1);
        const float side = clipped.clipMode == 1 ? 320.0f : 1.0f;
        for (float amount : {clipped.clipLeft, clipped.clipRight, clipped.clipUp, clipped.clipDown})
            EXPECT_TRUE(amount >= 0.0f && amount <= side) << amount;
        clippedOnce = clipped.clipLeft > 0.0f || clipped.clipRight > 0.0f || clipped.clipUp > 0.0f || clipped.clipDown > 0.0f;
    }
    EXPECT_TRUE(clippedOnce) << "the drawn clip amounts reach the file";
    bool turned = false;
    for (int i = 0; i < 8 && !turned; ++i) {
        ASSERT_NO_FATAL_FAILURE(run(Volume));
        const float volume = file->fileInfo()->iVolume;
        EXPECT_TRUE(volume >= 0.0f && volume <= 100.0f) << volume;
        turned = volume != before.iVolume;
    }
    EXPECT_TRUE(turned) << "the drawn volume reaches the file";
    ASSERT_NO_FATAL_FAILURE(run(Geometry));
    EXPECT_FALSE(pointRectEquals(file->fileInfo()->position, before.position));
    // Seek: with the program paused the file's position holds until a drawn position (below the
    // clip's length) moves it
    ZProgramItem *program = StageManagerGetter()->currentStage()->mainProgram();
    ASSERT_NE(program, nullptr);
    ZUserCallerImpl::instance()->pauseProgram(program->guid());
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_TRUE(zvtest::waitUntil([&] { return file->playState() != int(PS_PLAYING); }, 10000)) << file->playState();
    const QString fileGuid = file->guid();
    const auto position = [&] {
        auto *now = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(fileGuid));
        return now ? now->currentPosition() : qint64(-1);
    };
    const qint64 start = position();
    bool sought = false;
    for (int i = 0; i < 8 && !sought; ++i) {
        ASSERT_NO_FATAL_FAILURE(run(Seek));
        sought = zvtest::waitUntil([&] { return position() != start; }, 3000);
    }
    EXPECT_TRUE(sought) << "the drawn position reaches the file (still at " << start << ")";
    EXPECT_GE(position(), 0);
    ASSERT_NO_FATAL_FAILURE(run(OfficePage));
    const QStringList log = newLog();
    for (const char *line : {"文件透明度 ...", "时间裁剪 ...", "节目文件播放模式 ...", "节目文件结束模式 ...", "文件裁剪 ...",
                             "修改文件属性位置、大小和角度 ...", "文件音量 ...", "节目seek...", "office跳到指定页 ..."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(log.filter(QStringLiteral("office跳到 ...")).isEmpty()) << "no office file";

    // Replace with a target there
    ASSERT_NO_FATAL_FAILURE(run(ReplaceFile));
    EXPECT_EQ(newLog().filter(QStringLiteral("目标文件：")).size(), 1);

    // Add or remove: with one file the toggle adds first, then removes
    // The replacement settles first: one file again
    ASSERT_TRUE(zvtest::waitUntil([] { return ZProgramManager::instance()->totalFileCount() == 1; }, 10000));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ZAutomaticTestingDlg::programFileToggle() = true;
    const int files = ZProgramManager::instance()->totalFileCount();
    ASSERT_NO_FATAL_FAILURE(run(AddRemoveFile));
    EXPECT_TRUE(zvtest::waitUntil([&] { return ZProgramManager::instance()->totalFileCount() == files + 1; }, 10000))
        << newLog().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(run(AddRemoveFile));
    EXPECT_TRUE(zvtest::waitUntil([&] { return ZProgramManager::instance()->totalFileCount() == files; }, 10000));
    EXPECT_EQ(newLog().filter(QStringLiteral("删除节目文件：")).size(), 1);
    // Beyond the last file: nothing, not even a line
    dialog->removeProgramFileAt(1000);
    EXPECT_TRUE(newLog().isEmpty());
}

TEST_F(SelfTestOperations, TheOfficePageOperationTurnsAPlacedDeck)
{
    // A four-slide deck made by LibreOffice, exported by the document host, placed on the program
    const QString made = zvtest::makeSlideDeck(folder.path(), QStringLiteral("deck"), zvtest::distinctColours(4));
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    const zvtest::OfficeServerRun server;
    ASSERT_TRUE(server.listening());
    ASSERT_NO_FATAL_FAILURE(addToLibrary({folder.filePath(QStringLiteral("deck.pptx"))}));
    auto *deck = qobject_cast<ZOfficeMedia *>(items().first());
    ASSERT_NE(deck, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return deck->initState() == 3 && deck->pageCount() == 4; }, 120000))
        << deck->initState() << " " << deck->pageCount();
    const int before = ZProgramManager::instance()->totalFileCount();
    dialog->addRandomProgramFile();
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZProgramManager::instance()->totalFileCount() == before + 1; }, 10000));
    ASSERT_FALSE(stageFiles().isEmpty());
    auto *placed = qobject_cast<ZProgramOfficeFileItem *>(stageFiles().last());
    ASSERT_NE(placed, nullptr);

    // The drawn page (one of four) reaches the file's start page; the first page it held must give way
    const int first = placed->startPage();
    EXPECT_FALSE(placed->isStartPageSpecified());
    newLog();
    QSet<int> pages;
    for (int i = 0; i < 12; ++i) {
        ASSERT_NO_FATAL_FAILURE(run(OfficePage));
        const int page = placed->startPage();
        EXPECT_TRUE(page >= 1 && page <= 4) << page;
        pages.insert(page);
    }
    EXPECT_TRUE(placed->isStartPageSpecified());
    pages.remove(first);
    EXPECT_FALSE(pages.isEmpty()) << "the drawn pages reach the file (start page " << first << ")";
    EXPECT_EQ(newLog().filter(QStringLiteral("office跳到 ...")).size(), 12) << "one line a run";
}

TEST_F(SelfTestOperations, CanvasSwitchesAndEffects)
{
    ZProgramFileItemBase *file = placeClip();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->renderRect(), nullptr);
    ASSERT_FALSE(g_EffectStringList.isEmpty());
    // The placed file may carry effects already: they are toggled, then new ones fill up to five
    QMap<int, bool> had;
    for (const auto &effect : file->renderRect()->effectObjList())
        had.insert(effect->type(), effect->getEffectEnabled());
    ASSERT_LT(had.size(), 5);
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(Effects));
    QSet<int> types;
    for (const EffectCatalogueEntry &entry : g_EffectStringList)
        types.insert(std::get<0>(entry));
    const int expected = qMin(5, types.size());
    const auto effects = [file] { return file->renderRect()->effectObjList().size(); };
    EXPECT_GE(effects(), qMin(expected, 1));
    EXPECT_LE(effects(), 5);
    QSet<int> distinct;
    for (const auto &effect : file->renderRect()->effectObjList()) {
        distinct.insert(effect->type());
        if (had.contains(effect->type()))
            EXPECT_NE(effect->getEffectEnabled(), had.value(effect->type())) << "toggled";
        else
            EXPECT_TRUE(effect->getEffectEnabled()) << "added enabled";
    }
    EXPECT_EQ(distinct.size(), effects()) << "no type twice";
    QStringList log = newLog();
    EXPECT_EQ(log.filter(QStringLiteral("特效添加与删除...")).size(), 2) << "the operation's line and the file's";
    EXPECT_EQ(log.filter(QStringLiteral("特效启用取反...")).size(), had.size());
    EXPECT_EQ(log.filter(QStringLiteral("添加特效: ")).size(), effects() - had.size());
    if (effects() == 5) {
        ASSERT_NO_FATAL_FAILURE(run(Effects));
        EXPECT_EQ(effects(), 0) << "five or more: all go";
        EXPECT_EQ(newLog().filter(QStringLiteral("特效启用取反...")).size(), 5);
    }

    // Black-out and work mode switch each way
    const bool black = config->getConfigBool(QStringLiteral("RT_BlackOutput"));
    ASSERT_NO_FATAL_FAILURE(run(Black));
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")) != black; }, 10000));
    EXPECT_EQ(newLog(), QStringList{black ? QStringLiteral("取消黑屏 ...") : QStringLiteral("黑屏 ...")});
    ASSERT_NO_FATAL_FAILURE(run(Black));
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")) == black; }, 10000));
    const bool real = config->getConfigBool(QStringLiteral("RealMode"));
    ASSERT_NO_FATAL_FAILURE(run(WorkMode));
    EXPECT_NE(config->getConfigBool(QStringLiteral("RealMode")), real);
    EXPECT_EQ(newLog().filter(QStringLiteral("模式切换 ...")).first(),
              QStringLiteral("模式切换 ...") + (real ? QStringLiteral("预编") : QStringLiteral("实时")));
    ASSERT_NO_FATAL_FAILURE(run(WorkMode));
    EXPECT_EQ(config->getConfigBool(QStringLiteral("RealMode")), real);
    ASSERT_NO_FATAL_FAILURE(run(PreeditToReal));
    EXPECT_EQ(newLog().filter(QStringLiteral("预编到实时 ...")).size(), 1);
}

TEST_F(SelfTestOperations, PreplansAndTheirGroups)
{
    ASSERT_NE(preplans(), nullptr);
    const auto groups = [this] {
        return preplans()->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return g->isVisible() && !g->isKVGroup(); });
    };
    const auto all = [] { return ZMediaManager::instance()->itemsOfTypes(0x20000); };
    const int groupsBefore = groups().size();
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddPreplanGroup));
    ASSERT_TRUE(zvtest::waitUntil([&] { return groups().size() == groupsBefore + 1; }, 5000));
    EXPECT_TRUE(groups().last()->name().startsWith(QStringLiteral("预案组")));
    ASSERT_NO_FATAL_FAILURE(run(MovePreplanGroups));
    EXPECT_EQ(groups().size(), groupsBefore + 1);
    if (groups().size() >= 2) {
        ASSERT_NO_FATAL_FAILURE(run(DeletePreplanGroup));
        EXPECT_TRUE(zvtest::waitUntil([&] { return groups().size() == groupsBefore; }, 5000));
    }

    // Remove first, then save (when a group is drawn), then remove again
    ZAutomaticTestingDlg::preplanToggle() = false;
    const int preplanCount = all().size();
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddRemovePreplan));
    QStringList log = newLog();
    if (preplanCount == 0) {
        EXPECT_EQ(log.last(), QStringLiteral("删除预案or主KV...没有预案可以删除"));
    } else {
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("预案删除...")));
        EXPECT_TRUE(zvtest::waitUntil([&] { return all().size() == preplanCount - 1; }, 5000));
    }
    EXPECT_TRUE(ZAutomaticTestingDlg::preplanToggle());
    placeClip();
    for (int i = 0; i < 6 && all().size() < qMax(1, preplanCount); ++i) {
        ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
        ZAutomaticTestingDlg::preplanToggle() = true;
        ASSERT_NO_FATAL_FAILURE(run(AddRemovePreplan));
    }
    EXPECT_TRUE(zvtest::waitUntil([&] { return all().size() >= qMax(1, preplanCount); }, 10000)) << "a save made one";
    log = newLog();
    EXPECT_FALSE(log.filter(QRegularExpression(QStringLiteral("^保存(预案|主KV)\\.\\.\\."))).isEmpty()) << log.join(QLatin1Char('|')).toStdString();

    // Switch to a pre-plan and change a pre-plan file's end mode
    ASSERT_NO_FATAL_FAILURE(run(SwitchPreplan));
    log = newLog();
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("预案切换:"))) << log.last().toStdString();
    ASSERT_NO_FATAL_FAILURE(run(PreplanEndMode));
    ASSERT_NO_FATAL_FAILURE(run(SortPreplans));
    ASSERT_NO_FATAL_FAILURE(run(UpdatePreplan));
    ASSERT_NO_FATAL_FAILURE(run(BatchPreplans));
    log = newLog();
    EXPECT_TRUE(log.contains(QStringLiteral("预案内素材结束模式...")));
    EXPECT_TRUE(log.contains(QStringLiteral("更新预案 ...")));

    // Batch delete takes the visible ones among the first half of the top-level pre-plans
    ASSERT_TRUE(zvtest::runQueuedCommands());
    const QList<ZPrePlanMediaItem *> top = preplans()->findChildren<ZPrePlanMediaItem>({}, false);
    int visible = 0;
    for (int i = 0; i < top.size() / 2; ++i)
        visible += top.at(i)->isItemVisible() ? 1 : 0;
    dialog->runOperation(BatchDeletePreplans);
    EXPECT_EQ(newLog().filter(QRegularExpression(QStringLiteral("^删除预案 \\.\\.\\."))).size(), visible);
}

TEST_F(SelfTestOperations, ScreensAndOutputsWithTheirLimits)
{
    ZMonitorManager *monitors = MonitorManagerGetter();
    const int outputs = monitors->monitorCount();
    const int screens = monitors->screenCount();
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddScreens));
    ASSERT_TRUE(zvtest::waitUntil([&] { return monitors->screenCount() == screens + 2; }, 10000));
    for (ZMonitorItem *screen : monitors->screenList().mid(screens)) {
        EXPECT_TRUE(screen->getInfo().name.startsWith(QStringLiteral("屏幕")));
        EXPECT_FLOAT_EQ(screen->getInfo().width, 1920.0f);
        EXPECT_FALSE(screen->getInfo().bClosed);
    }
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("添加屏幕..."), QStringLiteral("添加2个屏幕...")}));
    ASSERT_NO_FATAL_FAILURE(run(AddOutputs));
    ASSERT_TRUE(zvtest::waitUntil([&] { return monitors->monitorCount() == outputs + 2; }, 10000));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("添加显示口..."), QStringLiteral("添加2个显示口...")}));

    ASSERT_NO_FATAL_FAILURE(run(ReorderScreens));
    EXPECT_EQ(newLog().first(), QStringLiteral("调节屏幕层级关系...") + QString::number(screens + 2));
    ASSERT_NO_FATAL_FAILURE(run(ModifyScreens));
    QStringList log = newLog();
    EXPECT_TRUE(log.contains(QStringLiteral("修改屏幕属性...")));
    EXPECT_TRUE(log.contains(QStringLiteral("修改显示口属性...")));

    ASSERT_NO_FATAL_FAILURE(run(DeleteScreens));
    EXPECT_EQ(newLog().first(), QStringLiteral("删除屏幕...删除个数") + QString::number(qMin(5, screens + 2)));
    EXPECT_TRUE(zvtest::waitUntil([&] { return monitors->screenCount() < screens + 2; }, 10000));
    ASSERT_NO_FATAL_FAILURE(run(DeleteOutputs));
    EXPECT_TRUE(zvtest::waitUntil([&] { return monitors->monitorCount() < outputs + 2; }, 10000));

    // Fifty screens: the add removes the first half instead
    while (monitors->screenCount() < 50) {
        st_MonitorInfoStru record;
        ZUserCallerImpl::instance()->addScreen(QString(), record);
        ASSERT_TRUE(zvtest::runQueuedCommands());
    }
    ASSERT_EQ(monitors->screenCount(), 50);
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(AddScreens));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("添加屏幕..."), QStringLiteral("屏幕数量超过50个...先删除一些")}));
    EXPECT_TRUE(zvtest::waitUntil([&] { return monitors->screenCount() == 25; }, 10000)) << monitors->screenCount();
}

TEST_F(SelfTestOperations, ProjectsAreMadeSavedClosedOpenedAndOnlyOwnOnesDeleted)
{
    // The operator's show in the recent list, with its file
    const QString show = folder.filePath(QStringLiteral("selftest.Vox"));
    ZUserCallerImpl::instance()->saveProject();
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(show); }, 10000));

    const QString shows = folder.filePath(QStringLiteral("shows"));
    ASSERT_TRUE(QDir().mkpath(shows));
    ZFileIniManager::setValue(QStringLiteral("ProjectPath"), shows);
    newLog();
    ASSERT_NO_FATAL_FAILURE(run(NewProject));
    QStringList log = newLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^新建工程\\.\\.\\.") + QRegularExpression::escape(shows)
                                   + QStringLiteral("/自动化工程-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"))
                    .match(log.first())
                    .hasMatch())
        << log.first().toStdString();
    ASSERT_TRUE(zvtest::waitUntil([] { return ZProjectManager::instance()->isProjectOpen(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(run(SaveProject));
    // Saved with the document's extension
    const QString own = log.first().mid(QStringLiteral("新建工程...").size()) + QStringLiteral(".Vox");
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(own); }, 10000)) << own.toStdString();

    ASSERT_NO_FATAL_FAILURE(run(CloseProject));
    ASSERT_TRUE(zvtest::waitUntil([] { return !ZProjectManager::instance()->isProjectOpen(); }, 10000));
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("保存工程..."), QStringLiteral("关闭工程...")}));
    ASSERT_NO_FATAL_FAILURE(run(OpenProject));
    ASSERT_TRUE(zvtest::waitUntil([] { return ZProjectManager::instance()->isProjectOpen(); }, 10000));
    EXPECT_TRUE(newLog().first().startsWith(QStringLiteral("打开工程...")));

    // Delete draws among the self-test's own projects only: the operator's show survives
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(run(DeleteProject));
    log = newLog();
    EXPECT_EQ(log.first(), QStringLiteral("删除工程...") + own);
    EXPECT_EQ(log.mid(1), (QStringList{QStringLiteral("删除工程...没有工程了"), QStringLiteral("删除工程...没有工程了")}));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(show));
    QVector<st_RecentProjectStru> recent;
    ZProjectRecorder::instance()->projects(recent);
    bool listed = false;
    for (const st_RecentProjectStru &entry : recent)
        listed = listed || QDir::cleanPath(entry.path) == QDir::cleanPath(show);
    EXPECT_TRUE(listed);
}

TEST_F(SelfTestOperations, SyncStartsTheRealStageOnlyOnSynchronisingRoles)
{
    ZvScriptedClient client;
    ZSDNetwork::instance()->setClient(&client);
    const std::pair<int, const char *> roles[] = {
        {1, "同步...当前为控制端"}, {2, "同步..."}, {8, "同步...当前为从端"},
        {4, "同步...当前为被端,不同步"}, {16, "同步...当前为瘦客户端，不同步"}, {32, "同步...未知角色"},
    };
    newLog();
    for (const auto &[role, text] : roles) {
        client.own.role = role;
        ASSERT_EQ(ZSDNetwork::instance()->ownData().role, role);
        dialog->runOperation(SyncByRole);
        EXPECT_EQ(newLog(), QStringList{QString::fromUtf8(text)}) << role;
    }
    ZSDNetwork::instance()->setClient(nullptr);
}

} // namespace
