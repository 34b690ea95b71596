// The self-test's operations on a real open project: the launcher's window, stages and managers on
// the real engine, media made by the ffmpeg program, a project open in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVector>
#include <QMap>
#include <QSet>
#include <QRegularExpression>

#include "apps/launcher/playpagewidget.h"
#include "model/project/document/st_recentprojectstru.h"
#include "surfaces/selftest/zautomatictestingdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/core/zfileinimanager.h"
#include "surfaces/dialogs/media/zmediaaddcommands.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitoritem.h"
#include "engine/core/reelboxtypes.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramofficefileitem.h"
#include "zvslidedecks.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/core/zpointrect.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectobj.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/selftest/zselftestrandom.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvdialoganswer.h"
#include "zvofficeserverrun.h"
#include "zvplaypagecontainers.h"
#include "zvqueuedcommands.h"
#include "zvscriptedclient.h"
#include "zvtestenv.h"

namespace zvselftest {


enum Op {
    AddFolder = 0, DeleteFolder, ImportFolder, RenameFolder, ReplaceMedia, AddWeb, DeleteWebs, MoveMedia,
    AddPlaylist, DeletePlaylist, RenameMedia, ReloadPpt, AddMedia, DeleteMedia, ReplaceFile, AddRemoveFile,
    AddRemovePreplan, SwitchPreplan, Seek, Effects, WorkMode, PreeditToReal, Black, OfficePage, EndMode,
    PlayMode, TimeCut, Geometry, Opacity, Volume, Clip, SyncByRole, BatchPreplans, BatchDeletePreplans,
    UpdatePreplan, SortPreplans, MovePreplanGroups, PreplanEndMode, AddPreplanGroup, DeletePreplanGroup,
    DeleteOutputs, AddOutputs, DeleteScreens, AddScreens, ReorderScreens, ModifyScreens, SaveProject,
    CloseProject, NewProject, OpenProject, DeleteProject,
};

inline bool runFfmpeg(const QStringList &arguments)
{
    return zvtest::runFfmpeg(arguments);
}

class SelfTestOperations : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_clip = s_media->filePath(QStringLiteral("clip.mp4"));
        s_picture = s_media->filePath(QStringLiteral("picture.png"));
        s_made = runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=2", "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", s_clip})
                 && runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x48", "-frames:v", "1", s_picture});
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_made) << "ffmpeg made the media";
        ASSERT_TRUE(folder.isValid());
        config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        StageManagerGetter()->createDefaultStages();
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        containers.attach();
        window->resize(1600, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        ASSERT_NO_FATAL_FAILURE(openProject(folder.filePath(QStringLiteral("selftest.Vox"))));
        dialog = new ZAutomaticTestingDlg;
        mediaFolder = folder.filePath(QStringLiteral("media"));
        ASSERT_TRUE(QDir().mkpath(mediaFolder));
        dialog->applyMediaFolder(mediaFolder);
    }
    void TearDown() override
    {
        if (!window)
            return;
        delete dialog;
        ZSelfTestRandom::setTickSource({});
        containers.detach();
    }

    void openProject(const QString &path)
    {
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(path, QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen() && library(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::runQueuedCommands());
    }

    // Copies of the clip and the picture in the media folder (or a folder below it).
    QStringList makeFiles(int clips, int pictures, const QString &sub = QString())
    {
        const QString target = sub.isEmpty() ? mediaFolder : mediaFolder + QLatin1Char('/') + sub;
        QDir().mkpath(target);
        QStringList made;
        for (int i = 0; i < clips; ++i) {
            made << target + QStringLiteral("/clip%1.mp4").arg(i);
            EXPECT_TRUE(QFile::copy(s_clip, made.last()));
        }
        for (int i = 0; i < pictures; ++i) {
            made << target + QStringLiteral("/picture%1.png").arg(i);
            EXPECT_TRUE(QFile::copy(s_picture, made.last()));
        }
        return made;
    }

    // Runs the operation and the commands it queued.
    void run(int op)
    {
        dialog->runOperation(op);
        ASSERT_TRUE(zvtest::runQueuedCommands(20000));
        QCoreApplication::processEvents();
        ASSERT_TRUE(zvtest::runQueuedCommands(20000));
    }

    // The log's texts since the last call.
    QStringList newLog()
    {
        const QString plain = dialog->findChild<QTextBrowser *>(QStringLiteral("outText"))->toPlainText();
        QStringList texts;
        for (const QString &line : plain.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            texts << line.mid(25);
        const QStringList fresh = texts.mid(seenLines);
        seenLines = texts.size();
        return fresh;
    }

    ZMediaGroup *library() const { return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType); }
    ZMediaGroup *playlists() const { return ZMediaManager::instance()->topGroup(ZMediaManager::PlaylistGroupType); }
    ZMediaGroup *preplans() const { return ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType); }
    QList<ZMediaItemBase *> items() const { return library() ? library()->collectMediaItems() : QList<ZMediaItemBase *>(); }
    QList<ZMediaGroup *> folders(bool recursive = false) const { return library()->findChildren<ZMediaGroup>({}, recursive); }

    // The files added to the library, probed.
    void addToLibrary(const QStringList &paths)
    {
        const int before = items().size();
        for (const QString &path : paths)
            queueAddFileCommand(library()->guid(), path, ZSafeObjectRegistry::createGuid());
        ASSERT_TRUE(zvtest::runQueuedCommands());
        ASSERT_TRUE(zvtest::waitUntil(
            [&] {
                if (items().size() != before + paths.size())
                    return false;
                for (ZMediaItemBase *item : items()) {
                    if (item->mediaType() == 1 && item->duration() <= 0)
                        return false;
                }
                return true;
            },
            20000));
    }

    QList<ZProgramFileItemBase *> stageFiles() const
    {
        QList<ZProgramFileItemBase *> files;
        ZProgramItem *program = StageManagerGetter()->currentStage()->mainProgram();
        if (!program)
            return files;
        for (const auto &layer : program->getLayers())
            for (const auto &file : layer->files())
                files << file.data();
        return files;
    }

    // One clip in the library placed on the current program.
    ZProgramFileItemBase *placeClip()
    {
        addToLibrary({makeFiles(1, 0, QStringLiteral("placed")).first()});
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        const int before = ZProgramManager::instance()->totalFileCount();
        dialog->addRandomProgramFile();
        EXPECT_TRUE(zvtest::runQueuedCommands());
        EXPECT_TRUE(zvtest::waitUntil([&] { return ZProgramManager::instance()->totalFileCount() == before + 1; }, 10000));
        const QList<ZProgramFileItemBase *> files = stageFiles();
        return files.isEmpty() ? nullptr : files.last();
    }

    static inline QTemporaryDir *s_media = nullptr;
    static inline QString s_clip;
    static inline QString s_picture;
    static inline bool s_made = false;
    ZConfiger *config = nullptr;
    QTemporaryDir folder;
    QString mediaFolder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
    ZAutomaticTestingDlg *dialog = nullptr;
    int seenLines = 0;
};

} // namespace zvselftest
