// A show saved and opened again through the launcher's own program container: two pre-plans of
// one library group, the first holding a clip (and the settings a test gives its file pack), the
// second a picture; the programs on the output saved with them and restored.
#pragma once

#include "base/core/zmessages.h"
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "showfixture.h"
#include "engine/core/izorvanemedia.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "actions/user/zprogramflows.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "apps/launcher/zlauncherprogramcontainer.h"

namespace showtest {

// What the engine's render item of a file was last given, as the recording engine wrote it.
inline QString lastPlayProperty(const recording::Log &log, const recording::RenderItem *item)
{
    if (!item)
        return QStringLiteral("no render item");
    const QStringList calls = log.callsOf(item->name).filter(QStringLiteral(".SetPlayProperty("));
    return calls.isEmpty() ? QStringLiteral("never given") : calls.last().section(QLatin1Char('.'), -1);
}

class ReopenFixture : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        launcher = std::make_unique<ZLauncherProgramContainer>();
        ZProgramManager::instance()->setContainer(launcher.get());
        clip = makeMedia(MT_Video, "clip", 60000);
        picture = makeMedia(MT_Picture, "next");
    }
    void TearDown() override
    {
        zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
        closePrograms();
        ZProgramManager::instance()->setContainer(&container);
        launcher.reset();
        // The fixture deletes the pre-plans it made, the group the clones opened from them
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            if (preplan)
                preplan->setParent(nullptr);
        }
        group.reset();
        ShowTest::TearDown();
    }

    void closePrograms()
    {
        for (ZProgramItem *program : QList<ZProgramItem *>(launcher->programs()))
            launcher->removeProgram(program);
    }

    // Two pre-plans of one library group, the first holding the clip (or the media given) with the
    // given file pack values, the second a picture.
    void makeShow(const QMap<QString, QVariant> &settings, ZMediaItemBase *shown = nullptr)
    {
        ZDataPack first = storedPack("first", {shown ? shown : clip});
        ZDataPack file = first.child(0).child(0).child(0);
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
            file.setValue(it.key(), it.value());
        adopt(makePreplan({first}), makePreplan({storedPack("second", {picture})}));
    }
    void adopt(ZPrePlanMediaItem *first, ZPrePlanMediaItem *second)
    {
        group = std::make_unique<QObject>();
        this->first = first;
        this->second = second;
        first->setParent(group.get());
        second->setParent(group.get());
    }

    // The project: the two pre-plans as the library saves them and the programs on the stages.
    QString save()
    {
        // As the project's save stores each stage program in the pre-plan it came from
        for (ZProgramItem *program : output->programList()) {
            ZPrePlanMediaItem *preplan = program->fromPreplan();
            auto *record = preplan ? dynamic_cast<st_PreplanMediaStru *>(&preplan->info()) : nullptr;
            if (!record || record->programs.childCount() == 0)
                continue;
            const ZDataPack stored = record->programs.child(0);
            ZDataPack current = program->bindData().clone();
            current.setValue("guid", stored.value("guid"));
            current.setValue("from", preplan->guid());
            stored.removeFromParent();
            record->programs.insertChild(current, 0);
        }
        ZDataPack project;
        project.setName("Project");
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            ZDataPack media;
            preplan->writePack(media);
            project.appendChild(media);
        }
        ZDataPack programs;
        ZProgramManager::instance()->packPrograms(programs);
        project.appendChild(programs);
        const QString path = folder.filePath(QStringLiteral("show%1.bin").arg(++saves));
        EXPECT_TRUE(project.saveBinaryFile(path));
        return path;
    }

    // Quits the show and opens the saved project: pre-plans first, then the stage programs.
    ZProgramFileItemBase *reopen(const QString &path)
    {
        closePrograms();
        EXPECT_TRUE(output->programList().isEmpty());
        for (ZPrePlanMediaItem *preplan : {first, second})
            preplan->setParent(nullptr);
        group.reset();
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            preplans.removeOne(preplan);
            delete preplan;
        }
        bool ok = false;
        const ZDataPack project = ZDataPack::loadBinaryFile(path, &ok);
        EXPECT_TRUE(ok);
        QList<ZPrePlanMediaItem *> loaded;
        for (int i = 0; i < 2; ++i) {
            st_PreplanMediaStru record;
            record.unpack(project.child(i));
            loaded << makePreplan(record.programs.children().toList(), record.resourceid);
        }
        adopt(loaded.at(0), loaded.at(1));
        log.clear();
        ZProgramFlows::loadPrograms(project.child(2), false);
        // As the project's load ends: its switch is over, the next pre-plan call may run
        zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
        QCoreApplication::sendPostedEvents();
        ZProgramItem *shown = output->firstProgram();
        if (!shown || shown->getAllFiles(-1).size() != 1)
            return nullptr;
        ZMediaManager::instance()->setCurrentItem(shown->fromPreplan());
        return shown->getAllFiles(-1).first();
    }

    // The first pre-plan on the output, as the show stood when it was saved.
    bool openFirst()
    {
        ZDataPack state;
        state.setName("Program");
        state.setValue("from", first->guid());
        state.setValue("stage", output->guid());
        state.setValue("invokeType", 0);
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        return ZProgramManager::instance()->restoreProgram(state, false, positions, pages, restored) != nullptr;
    }

    bool shownFrom(ZPrePlanMediaItem *preplan) const
    {
        for (ZProgramItem *program : output->programList()) {
            ZPrePlanMediaItem *from = program->fromPreplan();
            if (from && (from == preplan || from->cloneSource(true) == preplan))
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    std::unique_ptr<ZLauncherProgramContainer> launcher;
    std::unique_ptr<QObject> group;
    ZMediaItemBase *clip = nullptr;
    ZMediaItemBase *picture = nullptr;
    ZPrePlanMediaItem *first = nullptr;
    ZPrePlanMediaItem *second = nullptr;
    int saves = 0;
};

} // namespace showtest
