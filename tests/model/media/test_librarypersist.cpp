// The media library's sections of the project file: what is written, and what save and reopen,
// a merge from another host and the language setting give back.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "mediafixture.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "model/media/zmedianode.h"
#include "base/core/zmsgengine.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

const QString KVGroupGuid = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
const QString KeyPictureGuid = QStringLiteral("{L5E17BEA-B0BW-4CC6-81F8-F22B9D9F2EB0}");

class LibraryPersistence : public LibraryTest
{
protected:
    void TearDown() override
    {
        ZFileIniManager::setValue(QStringLiteral("Language"), 0);
        LibraryTest::TearDown();
    }

    // Empties the library and builds the default groups of an opened project again.
    void reopen()
    {
        manager->clear();
        QCoreApplication::sendPostedEvents();
        manager->createDefaultGroups(false);
        media = manager->topGroup(ZMediaManager::MediaGroupType);
    }

    template <class T>
    static T *find(const QString &guid)
    {
        return dynamic_cast<T *>(ZSafeObjectRegistry::instance()->find(guid));
    }

    static ZDataPack preplanGroupPack(const QString &name, const QString &guid, const QStringList &preplans)
    {
        ZDataPack group;
        group.setName(QStringLiteral("prePlanGroup"));
        group.setValue(QStringLiteral("name"), name);
        if (!guid.isEmpty())
            group.setValue(QStringLiteral("guid"), guid);
        for (const QString &preplan : preplans) {
            st_PreplanMediaStru record;
            record.resourceid = ZSafeObjectRegistry::createGuid();
            record.name = preplan;
            ZDataPack pack;
            pack.setName(QStringLiteral("PrePlan"));
            record.pack(pack);
            group.appendChild(pack);
        }
        return group;
    }

    static QStringList groupNames(ZMediaGroup *library)
    {
        QStringList names;
        for (int i = 0; i < library->childCount(); ++i) {
            if (ZMediaGroup *group = library->childGroupAt(i))
                names << group->name();
        }
        return names;
    }
};

} // namespace

TEST_F(LibraryPersistence, MedialibsHoldsTheLibrariesOutsideTheFixedKinds)
{
    manager->createGroup(ZSafeObjectRegistry::createGuid(), "device", ZMediaManager::DeviceGroupType, manager->root(), -1,
                         false, true);
    manager->createGroup(ZSafeObjectRegistry::createGuid(), "thirty-two", 32, manager->root(), -1, false, true);
    const ZDataPack section = manager->writeMediaLibs();
    EXPECT_EQ(section.name(), "Medialibs");
    QList<int> types;
    for (const ZDataPack &child : section.children()) {
        EXPECT_EQ(child.name(), "MediaGroup");
        types << child.value("type").toInt();
    }
    EXPECT_EQ(types, (QList<int>{1, 2, 128, 32}));
    for (const ZDataPack &section : {manager->writeProgramLib(), manager->writeSubProgramLib()})
        EXPECT_EQ(section.childCount(), 0) << section.name().toStdString();
    EXPECT_EQ(manager->writeProgramLib().name(), "ProgramLib");
    EXPECT_EQ(manager->writeSubProgramLib().name(), "SubProgramLib");
}

TEST_F(LibraryPersistence, SaveAndReopenKeepsGroupsItemsAndTheirGuids)
{
    ZMediaGroup *outer = manager->createGroup(ZSafeObjectRegistry::createGuid(), "outer", 1, media, -1, true, false);
    ZMediaGroup *inner = manager->createGroup(ZSafeObjectRegistry::createGuid(), "inner", 1, outer, -1, false, true);
    ZMediaItemBase *clip = addClip(inner, "kept.mp4");
    ZMediaGroup *keys = manager->createGroup(ZSafeObjectRegistry::createGuid(), QString::fromUtf8("主ZV2019214"), 1, media,
                                             -1, false, true);
    media->ZMediaNode::setVisible(false);
    const QString outerGuid = outer->guid();
    const QString innerGuid = inner->guid();
    const QString clipGuid = clip->guid();
    const QString clipPath = clip->path();
    const QString oldKeysGuid = keys->guid();
    const ZDataPack section = manager->writeMediaLibs();

    reopen();
    ASSERT_EQ(find<ZMediaGroup>(outerGuid), nullptr);
    manager->readMediaLibs(section, false);
    auto *outerBack = find<ZMediaGroup>(outerGuid);
    auto *innerBack = find<ZMediaGroup>(innerGuid);
    auto *clipBack = find<ZMediaItemBase>(clipGuid);
    ASSERT_NE(outerBack, nullptr);
    ASSERT_NE(innerBack, nullptr);
    ASSERT_NE(clipBack, nullptr);
    EXPECT_EQ(outerBack->parentNode(), media);
    EXPECT_EQ(outerBack->name(), "outer");
    EXPECT_TRUE(outerBack->isUnfold());
    EXPECT_FALSE(outerBack->isVisible());
    EXPECT_EQ(innerBack->parentNode(), outerBack);
    EXPECT_FALSE(innerBack->isUnfold());
    EXPECT_TRUE(innerBack->isVisible());
    EXPECT_EQ(clipBack->parentNode(), innerBack);
    EXPECT_EQ(clipBack->path(), clipPath);
    EXPECT_EQ(clipBack->name(), "kept.mp4");
    EXPECT_TRUE(media->isVisible());
    // The key-picture group comes back under its fixed GUID whatever the file says.
    EXPECT_EQ(find<ZMediaGroup>(oldKeysGuid), nullptr);
    auto *keysBack = find<ZMediaGroup>(KeyPictureGuid);
    ASSERT_NE(keysBack, nullptr);
    EXPECT_EQ(keysBack->parentNode(), media);
}

// What a library view reads of an item at the moment it hears the item was added.
class AddedWatcher : public QObject
{
public:
    AddedWatcher() { ZMsgEngine::instance()->subscribe(this, ZMsg::NodeAdded); }
    ~AddedWatcher() override { ZMsgEngine::instance()->removeReceiver(this); }
    QStringList names;
    QList<qint64> sizes;

protected:
    void customEvent(QEvent *event) override
    {
        if (auto *item = dynamic_cast<ZMediaItemBase *>(zmsg::read<ZMsg::NodeAdded>(event))) {
            names << item->name();
            sizes << item->info().size;
        }
    }
};

TEST_F(LibraryPersistence, AReadItemHasItsStoredNameAndSizeWhenItIsAddedAndNoRenameIsTold)
{
    ZMediaItemBase *clip = addClip(media, "take.mp4");
    clip->rename("stage left", false);
    clip->info().size = 123456;
    const QString guid = clip->guid();
    const ZDataPack section = manager->writeMediaLibs();

    reopen();
    AddedWatcher added;
    Recorder renames({1605});
    manager->readMediaLibs(section, false);
    auto *back = find<ZMediaItemBase>(guid);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), "stage left");
    EXPECT_EQ(back->info().size, 123456);
    EXPECT_EQ(added.names, QStringList{"stage left"}) << "the view never shows the file's own name first";
    EXPECT_EQ(added.sizes, QList<qint64>{123456});
    EXPECT_EQ(renames.count(1605), 0);
}

// The first pack named "file" under the pack, depth first; a null pack when there is none.
ZDataPack persistFirstFilePack(const ZDataPack &pack)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file"))
            return child;
        const ZDataPack found = persistFirstFilePack(child);
        if (found.isValid())
            return found;
    }
    return ZDataPack::nullPack();
}

TEST_F(LibraryPersistence, ItemsReadInAnyOrderAreKeptInGuidOrderAndAGuidInUseIsRefused)
{
    ZMediaItemBase *clip = addClip(media, "take.mp4");
    const QString clipPath = clip->path();
    const ZDataPack section = manager->writeMediaLibs();
    const ZDataPack model = persistFirstFilePack(section);
    ASSERT_TRUE(model.isValid());
    ZDataPack group = model.parent();
    model.removeFromParent();
    // Out of order, one GUID twice; two files share a path
    const QStringList guids = {"{c3}", "{a1}", "{e5}", "{b2}", "{a1}", "{d4}", "{a0}"};
    const QStringList paths = {"c3.mp4", "a1.mp4", "shared.mp4", "shared.mp4", "again.mp4", "d4.mp4", "a0.mp4"};
    for (int i = 0; i < guids.size(); ++i) {
        ZDataPack file = model.clone();
        file.setValue(QStringLiteral("resourceid"), guids.at(i));
        file.setValue(QStringLiteral("path"), QFileInfo(clipPath).absolutePath() + QLatin1Char('/') + paths.at(i));
        group.appendChild(file);
    }

    reopen();
    // An item the library has already: its GUID is refused to a read one
    ZMediaItemBase *kept = manager->createFileItem(media, QStringLiteral("{d4}"), 1, clipPath);
    ASSERT_NE(kept, nullptr);
    manager->readMediaLibs(section, false);
    QStringList read;
    for (ZMediaItemBase *item : manager->itemsOfTypes(0x1))
        read << item->guid();
    EXPECT_EQ(read, (QStringList{"{a0}", "{a1}", "{b2}", "{c3}", "{d4}", "{e5}"}));
    EXPECT_EQ(find<ZMediaItemBase>(QStringLiteral("{a1}"))->path(), QFileInfo(clipPath).absolutePath() + "/a1.mp4");
    EXPECT_EQ(find<ZMediaItemBase>(QStringLiteral("{d4}")), kept);
    EXPECT_EQ(kept->path(), clipPath);
    // The first by GUID of the two with one path
    ZMediaItemBase *shared = manager->findItemByPath(QFileInfo(clipPath).absolutePath() + "/shared.mp4");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->guid(), QStringLiteral("{b2}"));
    EXPECT_EQ(manager->findItem(QStringLiteral("{e5}")), find<ZMediaItemBase>(QStringLiteral("{e5}")));

    // Removed and made again: each takes its place among the others, a GUID in use is refused
    manager->removeItem(find<ZMediaItemBase>(QStringLiteral("{b2}")));
    manager->removeItem(find<ZMediaItemBase>(QStringLiteral("{c3}")));
    QCoreApplication::sendPostedEvents();
    for (const QString &guid : {QStringLiteral("{c3}"), QStringLiteral("{b2}"), QStringLiteral("{a1}")}) {
        ZDataPack file = model.clone();
        file.setValue(QStringLiteral("resourceid"), guid);
        ZMediaItemBase *made = manager->createItemFromPack(media, file);
        EXPECT_EQ(made != nullptr, guid != QStringLiteral("{a1}")) << qPrintable(guid);
    }
    read.clear();
    for (ZMediaItemBase *item : manager->itemsOfTypes(0x1))
        read << item->guid();
    EXPECT_EQ(read, (QStringList{"{a0}", "{a1}", "{b2}", "{c3}", "{d4}", "{e5}"}));
}

TEST_F(LibraryPersistence, ARestoredKeyPictureGoesWithItsFileWhenNothingUsesItAnyMore)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    const QString own = ZConfiger::getKVPicPath() + "/ZV[clip.mp4]" + QUuid::createUuid().toString().toUpper()
                        + ".jpg";
    const QString foreign = folder.filePath("ZV[clip.mp4]" + QUuid::createUuid().toString().toUpper() + ".jpg");
    for (const QString &path : {own, foreign})
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=blue:size=64x36", "-frames:v", "1", path}));
    ZDataPack section;
    section.setName("Medialibs");
    ZDataPack library;
    library.setName("MediaGroup");
    library.setValue("guid", media->guid());
    library.setValue("name", media->name());
    ZDataPack keys;
    keys.setName("group");
    keys.setValue("guid", ZSafeObjectRegistry::createGuid());
    keys.setValue("name", QString::fromUtf8("主ZV2019214"));
    QStringList guids;
    for (const QString &path : {own, foreign}) {
        ZDataPack file;
        file.setName("file");
        guids << ZSafeObjectRegistry::createGuid();
        file.setValue("resourceid", guids.last());
        file.setValue("type", 1);
        file.setValue("path", path);
        file.setValue("name", "clip.jpg");
        keys.appendChild(file);
    }
    library.appendChild(keys);
    section.appendChild(library);
    manager->readMediaLibs(section, false);
    for (const QString &guid : guids) {
        auto *item = find<ZMediaItemBase>(guid);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(waitFor([item] { return item->initState() != 2; }));
        Holder user;
        user.watch(item);
        user.unwatch(item);
        ASSERT_TRUE(waitFor([guid] { return find<ZMediaItemBase>(guid) == nullptr; })) << guid.toStdString();
    }
    EXPECT_FALSE(QFile::exists(own));
    // A path outside the key-picture folder is never deleted.
    EXPECT_TRUE(QFile::exists(foreign));
}

TEST_F(LibraryPersistence, PrePlanPacksKeepTheirOrderAndDefaults)
{
    st_PreplanMediaStru record;
    record.resourceid = "{G}";
    record.name = "Show";
    record.kvshortcut = 2;
    record.timeCodeLoopPeroid = 1234;
    ZDataPack program;
    program.setName("Program");
    program.setValue("guid", "{P}");
    record.programs.appendChild(program);
    ZDataPack pack;
    record.pack(pack);
    EXPECT_EQ(pack.attributes().keys(),
              (QStringList{"name", "path", "guid", "createType", "shortcut", "kvshortcut", "dataType", "cloneFrom",
                           "invokeType", "isusing", "used", "timeCodeSnd", "timeCodeOffset", "timeCodeLoop",
                           "timeCodeLoopPeroid", "inDuration", "outDuration"}));
    ASSERT_EQ(pack.childCount(), 1);
    EXPECT_FALSE(pack.child(0).isSameNode(program));
    EXPECT_EQ(pack.child(0).value("guid").toString(), "{P}");

    st_PreplanMediaStru back;
    back.unpack(pack);
    EXPECT_EQ(back.kvshortcut, 2);
    EXPECT_EQ(back.timeCodeLoopPeroid, 1234);
    EXPECT_EQ(back.cloneFrom, "{nullptr_guid}");
    EXPECT_EQ(back.programs.childCount(), 1);

    ZDataPack sparse;
    sparse.setValue("name", "bare");
    st_PreplanMediaStru defaults;
    defaults.timeCodeLoopPeroid = 1;
    defaults.inDuration = 2;
    defaults.outDuration = 3;
    defaults.kvshortcut = 4;
    defaults.unpack(sparse);
    EXPECT_EQ(defaults.timeCodeLoopPeroid, 600000);
    EXPECT_EQ(defaults.inDuration, 500);
    EXPECT_EQ(defaults.outDuration, 500);
    EXPECT_EQ(defaults.kvshortcut, -1);
    EXPECT_EQ(defaults.cloneFrom, "");
}

TEST_F(LibraryPersistence, PrePlanGroupsFollowTheLanguageAndKeepTheirSelection)
{
    ZMediaGroup *library = manager->topGroup(ZMediaManager::PrePlanGroupType);
    struct Case {
        int language;
        QString saved;
        QString restored;
        bool fixedGuid;
    };
    const QList<Case> cases = {{1, QString::fromUtf8("主ZV"), "ZV", false},
                               {0, "ZV", QString::fromUtf8("主ZV"), true},
                               {0, "Other", "Other", false}};
    for (const Case &c : cases) {
        ZFileIniManager::setValue("Language", c.language);
        ZDataPack section;
        section.setName("PrePlanLib");
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZDataPack first = preplanGroupPack(c.saved, guid, {"A", "B"});
        first.setValue("visible", false);
        ZDataPack second = preplanGroupPack("second", QString(), {});
        second.setValue("selected", true);
        section.appendChild(first);
        section.appendChild(second);
        manager->readPrePlanLib(section, true);
        ASSERT_EQ(library->childCount(), 2) << c.saved.toStdString();
        ZMediaGroup *restored = library->childGroupAt(0);
        EXPECT_EQ(restored->name(), c.restored);
        EXPECT_EQ(restored->guid(), c.fixedGuid ? KVGroupGuid : guid);
        EXPECT_TRUE(restored->isVisible());
        EXPECT_FALSE(restored->isSelected());
        EXPECT_TRUE(library->childGroupAt(1)->isSelected());
        ASSERT_EQ(restored->childCount(), 2);
        EXPECT_EQ(static_cast<ZMediaItemBase *>(restored->children().at(1))->name(), "B");
        EXPECT_FALSE(restored->isUpdating());
        // Reading again replaces the groups the file does not hold.
        manager->readPrePlanLib(ZDataPack(), false);
        EXPECT_EQ(library->childCount(), 0);
    }
}

TEST_F(LibraryPersistence, PrePlanLibraryRoundTripMatchesByGuid)
{
    ZMediaGroup *library = manager->topGroup(ZMediaManager::PrePlanGroupType);
    manager->readPrePlanLib([] {
        ZDataPack section;
        section.appendChild(preplanGroupPack("one", ZSafeObjectRegistry::createGuid(), {"A", "B", "C"}));
        section.appendChild(preplanGroupPack("two", ZSafeObjectRegistry::createGuid(), {"D"}));
        return section;
    }(), false);
    ZMediaGroup *one = library->childGroupAt(0);
    ZMediaGroup *two = library->childGroupAt(1);
    manager->setCurrentGroup(two);
    const ZDataPack saved = manager->writePrePlanLib();
    ASSERT_EQ(saved.childCount(), 2);
    EXPECT_EQ(saved.child(0).attributes().keys(), (QStringList{"name", "guid", "visible", "selected"}));
    EXPECT_TRUE(saved.child(1).value("selected").toBool());
    EXPECT_EQ(saved.child(0).childCount(), 3);
    EXPECT_EQ(saved.child(0).child(0).name(), "PrePlan");
    const auto *a = static_cast<ZMediaItemBase *>(one->children().at(0));
    const QString aGuid = a->guid();
    // Moved into the other group in the file: the same item moves, at its place.
    ZDataPack moved = saved.clone();
    ZDataPack aPack = moved.child(0).child(0);
    aPack.removeFromParent();
    moved.child(1).insertChild(aPack, 0);
    manager->readPrePlanLib(moved, false);
    ASSERT_EQ(library->childCount(), 2);
    EXPECT_EQ(library->childGroupAt(0), one);
    EXPECT_EQ(find<ZMediaItemBase>(aGuid), a);
    EXPECT_EQ(a->parentNode(), two);
    EXPECT_EQ(two->indexOfChild(const_cast<ZMediaItemBase *>(a)), 0);
    EXPECT_EQ(one->childCount(), 2);
}

TEST_F(LibraryPersistence, AProgramSavedInTheProgramLibraryComesBackWithAReopenedProject)
{
    ZMediaGroup *programs = manager->topGroup(ZMediaManager::ProgramGroupType);
    ASSERT_NE(programs, nullptr);
    ZMediaGroup *folder = manager->createGroup(ZSafeObjectRegistry::createGuid(), QString::fromUtf8("节目-文件夹1"),
                                               ZMediaManager::ProgramGroupType, programs, -1, false, true);
    ASSERT_NE(folder, nullptr);
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZPrePlanMediaItem *saved = createPrePlan(guid, {}, QString::fromUtf8("节目1"), 1, 0, folder, false);
    ASSERT_NE(saved, nullptr);
    const ZDataPack section = manager->writeProgramLib();

    reopen();
    programs = manager->topGroup(ZMediaManager::ProgramGroupType);
    ASSERT_NE(programs, nullptr) << "an opened project has its program library before the sections are read";
    manager->readProgramLib(section);
    ASSERT_EQ(programs->childCount(), 1);
    ZMediaGroup *read = programs->childGroupAt(0);
    EXPECT_EQ(read->name(), QString::fromUtf8("节目-文件夹1"));
    ASSERT_EQ(read->childCount(), 1);
    auto *program = qobject_cast<ZPrePlanMediaItem *>(read->children().at(0));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->name(), QString::fromUtf8("节目1"));
    EXPECT_EQ(program->dataType(), 1) << "still a time-line program";
}

TEST_F(LibraryPersistence, ProgramLibrariesAreMadeFromTheirPacks)
{
    // The program library is one of the default groups
    ZMediaGroup *programs = manager->topGroup(ZMediaManager::ProgramGroupType);
    ASSERT_NE(programs, nullptr);
    programs->setAcceptTypes(0x20000);
    ZFileIniManager::setValue("Language", 0);
    ZDataPack section;
    section.setName("ProgramLib");
    ZDataPack first = preplanGroupPack("ZV", ZSafeObjectRegistry::createGuid(), {"P1", "P2"});
    first.setName("programGroup");
    first.setValue("visible", false);
    section.appendChild(first);
    manager->readProgramLib(section);
    ASSERT_EQ(programs->childCount(), 1);
    ZMediaGroup *group = programs->childGroupAt(0);
    EXPECT_EQ(group->name(), QString::fromUtf8("主ZV"));
    EXPECT_NE(group->guid(), KVGroupGuid);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->childCount(), 2);
    const ZDataPack saved = manager->writeProgramLib();
    ASSERT_EQ(saved.childCount(), 1);
    EXPECT_EQ(saved.child(0).name(), "programGroup");
    EXPECT_EQ(saved.child(0).attributes().keys(), (QStringList{"name", "guid", "visible"}));
    // Without its library a section is skipped.
    manager->readSubProgramLib(section);
    EXPECT_EQ(manager->topGroup(ZMediaManager::SubProgramGroupType), nullptr);
}

TEST_F(LibraryPersistence, TemporaryPrePlansWithoutProgramsAreNotSavedAndClonesAreRelinked)
{
    ZMediaGroup *temporary = manager->topGroup(ZMediaManager::TemporaryGroupType);
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = "unused";
    auto *unused = qobject_cast<ZPrePlanMediaItem *>(manager->createItemFromInfo(temporary, record));
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(manager->writeTmpLib().childCount(), 0);

    ZMediaGroup *library = manager->topGroup(ZMediaManager::PrePlanGroupType);
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = "source";
    auto *source = manager->createItemFromInfo(library, record);
    ZDataPack section;
    section.setName("TmpLib");
    ZDataPack known;
    known.setName("PrePlan");
    known.setValue("guid", unused->guid());
    known.setValue("cloneFrom", source->guid());
    section.appendChild(known);
    st_PreplanMediaStru fresh;
    fresh.resourceid = ZSafeObjectRegistry::createGuid();
    fresh.name = "fresh";
    ZDataPack freshPack;
    freshPack.setName("PrePlan");
    fresh.pack(freshPack);
    section.appendChild(freshPack);
    ZDataPack other;
    other.setName("file");
    section.appendChild(other);
    manager->readTmpLib(section);
    EXPECT_EQ(unused->cloneSource(), source);
    EXPECT_EQ(unused->name(), "unused");
    auto *made = find<ZPrePlanMediaItem>(fresh.resourceid);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentNode(), temporary);
    EXPECT_EQ(made->name(), "fresh");
}

TEST_F(LibraryPersistence, AMergeKeepsTheNamedItemsAndRemovesTheOthers)
{
    ZMediaItemBase *kept = addClip(media, "kept.mp4");
    ZMediaItemBase *dropped = addClip(media, "dropped.mp4");
    ZMediaGroup *sub = manager->createGroup(ZSafeObjectRegistry::createGuid(), "sub", 1, media, -1, false, true);
    const QString keptGuid = kept->guid();
    const QString droppedGuid = dropped->guid();
    const QString subGuid = sub->guid();
    ZDataPack section = manager->writeMediaLibs();
    // The sender has "kept" only, inside a group the receiver does not know, and one more library.
    ZDataPack library = section.child(0);
    for (const ZDataPack &child : library.children())
        child.removeFromParent();
    ZDataPack group;
    group.setName("group");
    group.setValue("guid", ZSafeObjectRegistry::createGuid());
    group.setValue("name", "new");
    ZDataPack keptPack;
    kept->writePack(keptPack);
    group.appendChild(keptPack);
    library.appendChild(group);
    ZDataPack extra;
    extra.setName("MediaGroup");
    extra.setValue("guid", ZSafeObjectRegistry::createGuid());
    extra.setValue("name", "extra");
    extra.setValue("type", 1);
    section.appendChild(extra);
    manager->readMediaLibs(section, true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(find<ZMediaItemBase>(keptGuid), kept);
    EXPECT_EQ(kept->parentGroup()->name(), "new");
    EXPECT_EQ(find<ZMediaItemBase>(droppedGuid), nullptr);
    EXPECT_EQ(find<ZMediaGroup>(subGuid), nullptr);
    EXPECT_NE(manager->topGroupByName("extra"), nullptr);
    EXPECT_EQ(manager->topGroup(ZMediaManager::MediaGroupType), media);
}

TEST_F(LibraryPersistence, APlaylistBringsItsMissingFilesUnderTheirGuids)
{
    const QString first = makeClip("first.mp4", "silent");
    const QString second = makeClip("second.mp4", "silent");
    ZDataPack section;
    section.setName("Medialibs");
    ZDataPack library;
    library.setName("MediaGroup");
    library.setValue("guid", manager->topGroup(ZMediaManager::PlaylistGroupType)->guid());
    ZDataPack playlist;
    playlist.setName("playlist");
    const QString playlistGuid = ZSafeObjectRegistry::createGuid();
    playlist.setValue("resourceid", playlistGuid);
    playlist.setValue("name", "list");
    playlist.setValue("matchingSystemTime", true);
    QStringList guids;
    for (const QString &path : {first, second}) {
        ZDataPack entry;
        entry.setName("file");
        guids << ZSafeObjectRegistry::createGuid();
        entry.setValue("resourceid", guids.last());
        entry.setValue("path", path);
        playlist.appendChild(entry);
    }
    library.appendChild(playlist);
    section.appendChild(library);
    manager->readMediaLibs(section, false);
    for (int i = 0; i < guids.size(); ++i) {
        auto *item = find<ZMediaItemBase>(guids.at(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parentNode(), media);
        EXPECT_EQ(item->path(), i == 0 ? first : second);
    }
    auto *list = find<ZPlayListMediaItem>(playlistGuid);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentNode(), manager->topGroup(ZMediaManager::PlaylistGroupType));
    EXPECT_EQ(list->entryGuids(), guids);
    EXPECT_TRUE(list->matchingSystemTime());
    EXPECT_EQ(list->name(), "list");
}

// A library read counts its items' probes as pending at once and puts them on the pool once the
// event loop turns: none runs while the read goes on, every one runs after it
TEST_F(LibraryPersistence, TheProbesOfAReadRunOnceTheLoopTurns)
{
    ZMediaGroup *group = addGroup(media, "probed", 1);
    QStringList guids;
    for (int i = 0; i < 5; ++i) {
        ZMediaItemBase *item = manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), 1,
                                                       folder.filePath(QStringLiteral("missing-%1.mp4").arg(i)));
        ASSERT_NE(item, nullptr);
        guids << item->guid();
    }
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    const ZDataPack section = manager->writeMediaLibs();

    reopen();
    manager->readMediaLibs(section, false);
    EXPECT_EQ(manager->pendingInits(), guids.size());
    EXPECT_EQ(manager->activeInits(), 0);
    for (const QString &guid : qAsConst(guids)) {
        auto *item = find<ZMediaItemBase>(guid);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->sourceState(), 6) << "not probed during the read";
    }
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    for (const QString &guid : qAsConst(guids))
        EXPECT_EQ(find<ZMediaItemBase>(guid)->sourceState(), 6) << "a missing file, probed after the read";
}

// Items gone before the loop turned (the project closed at once) leave no probe behind
TEST_F(LibraryPersistence, TheWaitingProbesGoWithTheirItems)
{
    ZMediaGroup *group = addGroup(media, "dropped", 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), 1,
                                          folder.filePath(QStringLiteral("gone-%1.mp4").arg(i))),
                  nullptr);
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    const ZDataPack section = manager->writeMediaLibs();

    reopen();
    manager->readMediaLibs(section, false);
    ASSERT_EQ(manager->pendingInits(), 3);
    // One item removed alone, the others with the library
    ZMediaItemBase *first = nullptr;
    for (ZMediaNode *node : manager->topGroup(ZMediaManager::MediaGroupType)->children()) {
        if (auto *read = qobject_cast<ZMediaGroup *>(node); read && read->name() == "dropped")
            first = qobject_cast<ZMediaItemBase *>(read->children().value(0));
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(manager->removeItem(first));
    EXPECT_EQ(manager->pendingInits(), 2);
    manager->clear();
    EXPECT_EQ(manager->pendingInits(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->activeInits(), 0) << "no probe started for an item that is gone";
    manager->createDefaultGroups(false);
    media = manager->topGroup(ZMediaManager::MediaGroupType);
}
