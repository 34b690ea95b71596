#include "showfixture.h"

#include "model/rects/zabstractrenderobject.h"
#include "model/rects/zrenderrectbase.h"

#include "model/media/zmediamanager.h"

#include <QCoreApplication>

#include "base/core/zmessages.h"
#include "model/show/zaudiomixermanager.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zglobalinitializer.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "model/project/document/zprojectmanager.h"
#include "model/stage/zstageobjects.h"
#include "zvmessagerecord.h"

namespace showtest {

Container::~Container()
{
    clear();
}

void Container::clear()
{
    const QList<ZProgramItem *> programs = m_programs;
    m_programs.clear();
    qDeleteAll(programs);
}

ZProgramItem *Container::createProgram(const ZDataPack &pack)
{
    // Programs whose record says Zeta are Zeta programs.
    ZProgramItem *program = pack.value("bIsZeta").toBool()
                                ? new ZetaProgramItem(pack.value("guid").toString(), pack.value("name").toString())
                                : new ZProgramItem(pack.value("guid").toString(), pack.value("name").toString());
    program->setData(pack);
    m_programs.append(program);
    if (onCreateProgram)
        onCreateProgram(program);
    return program;
}

bool Container::removeProgram(ZProgramItem *program)
{
    if (!m_programs.removeOne(program))
        return false;
    delete program;
    return true;
}

ZProgramItem *Container::programAt(int index)
{
    return m_programs.value(index);
}

ZProgramItem *Container::programOfCore(IZorvaneProgram *core)
{
    for (ZProgramItem *program : m_programs) {
        if (program->coreObj() == core)
            return program;
    }
    return nullptr;
}

ZProgramFileItemBase *Container::makeItem(const QString &guid, ZMediaItemBase *media) const
{
    if (kinds) {
        const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
        if (creators.contains(media->mediaType()))
            return creators.value(media->mediaType())(guid, media);
    }
    return new ZProgramFileItemBase(guid, media);
}

void Container::moveProgram(ZProgramItem *program, int index)
{
    const int from = m_programs.indexOf(program);
    if (from >= 0)
        m_programs.move(from, qBound(0, index, int(m_programs.size()) - 1));
}

ZProgramFileItemBase *Container::createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                          IZorvaneMedia *core)
{
    st_ProgramFileInfoStru record;
    record.unpack(pack);
    auto *media = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(record.resourceid));
    if (!media || !program || refuseFileItems)
        return nullptr;
    ZProgramFileItemBase *file = makeItem(record.guid, media);
    if (core)
        file->attachCore(media, core, false);
    else
        file->createCore(media, file->previewMode());
    return file;
}

ZProgramFileItemBase *Container::createFileItemFromRecord(const ZDataPack &pack, const st_ProgramFileInfoStru &record,
                                                          IZorvaneMedia *core, ZProgramLayerItem *layer, bool flag,
                                                          bool place)
{
    auto *media = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(record.resourceid));
    if (!media || !layer)
        return nullptr;
    ZProgramFileItemBase *file = makeItem(record.guid, media);
    file->bind(pack);
    if (core)
        file->attachCore(media, core, false);
    else
        file->createCore(media, file->previewMode());
    if (place && !layer->program()->addProgFile(layer, file, flag)) {
        delete file;
        return nullptr;
    }
    return file;
}

ZProgramFileItemBase *Container::createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                                ZProgramLayerItem *layer, const PointRect &position, int, bool, bool)
{
    if (!media || !layer || !layer->program() || refuseFileItems)
        return nullptr;
    ZDataPack pack;
    pack.setName("file");
    pack.setValue("guid", guid);
    pack.setValue("resourceid", media->guid());
    pack.setValue("name", media->name());
    pack.setValue("type", media->mediaType());
    pack.setValue("position", pointRectToString(position));
    ZProgramFileItemBase *file = makeItem(guid, media);
    file->bind(pack);
    if (core)
        file->attachCore(media, core, false);
    else
        file->createCore(media, file->previewMode());
    if (!layer->program()->addProgFile(layer, file, false)) {
        delete file;
        return nullptr;
    }
    return file;
}

Probe::Probe(std::initializer_list<int> list)
{
    for (int id : list)
        ZMsgEngine::instance()->subscribe(this, id);
}

QList<int> Probe::ids() const
{
    QList<int> list;
    for (const Message &m : messages)
        list << m.id;
    return list;
}

int Probe::count(int id) const
{
    return ids().count(id);
}

void Probe::customEvent(QEvent *event)
{
    const zvtest::MessageRecord record = zvtest::readMessage(event);
    messages.append(Message{int(event->type()), record.sender, record.payload});
}

PointRect rectAt(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

namespace {
// A switch a test began and whose end it did not wait for (a pre-plan opened, a project loaded)
// ends as its time-out would end it: a switch left running refuses the next test's switches.
void endSwitchLeftRunning()
{
    ZSwitchDetector *switches = ZSwitchDetector::instance();
    if (switches->switchType() != ZSwitchDetector::NoSwitch)
        switches->onTimeOut();
}

// A project state an earlier test set: with a project open, pre-plans cut with their own lengths.
void closeProjectLeftOpen()
{
    ZProjectManager *projects = ZProjectManager::instance();
    if (projects->projectState() != ZProjectManager::NoProject)
        projects->setProjectState(ZProjectManager::NoProject);
}
} // namespace

void ShowTest::SetUp()
{
    endSwitchLeftRunning();
    closeProjectLeftOpen();
    engine = std::make_unique<recording::Engine>(&log);
    ZShowEngine::setPlayer(engine.get());
    ZAudioMixerManager::instance()->releaseBindings();
    ZProgramManager::instance()->setContainer(&container);
    output = new ZStageItem(ZStageIds::OutputStage, "output");
    preedit = new ZStageItem(ZStageIds::PreeditStage, "preedit");
    ZStageManager::instance()->addStage(output);
    ZStageManager::instance()->addStage(preedit);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("ExeName", QString());
    config->setConfigValue("RealMode", true);
    config->setConfigValue("CanvasPreviewMode", 0);
    config->setConfigValue("ShowFPS", false);
}

void ShowTest::TearDown()
{
    container.clear();
    ZStageManager::instance()->setCurrentStage(nullptr);
    ZStageManager::instance()->removeStage(output);
    ZStageManager::instance()->removeStage(preedit);
    delete output;
    delete preedit;
    // The media manager owns the items it registered; the others go here, after its clear has
    // waited for the probes on its pool (a pre-plan a command updated may still be in its probe).
    ZMediaManager *manager = ZMediaManager::instance();
    QList<ZMediaItemBase *> unregistered;
    for (ZMediaItemBase *item : media) {
        if (manager->findItem(item->guid()) != item)
            unregistered.append(item);
    }
    manager->clear();
    qDeleteAll(preplans);
    preplans.clear();
    qDeleteAll(unregistered);
    media.clear();
    QCoreApplication::sendPostedEvents();
    ZProgramManager::instance()->setContainer(nullptr);
    ZShowEngine::setPlayer(nullptr);
    ZAudioMixerManager::instance()->releaseBindings();
    engine.reset();
    EXPECT_EQ(log.liveObjects.load(), 0) << "every engine object was released";
    endSwitchLeftRunning();
}

long FixtureMedia::openCore(IZorvaneMedia *core)
{
    return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path);
}

long FixtureSingleMedia::openCore(IZorvaneMedia *core)
{
    return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path);
}

ZMediaItemBase *ShowTest::makeMedia(int type, const QString &name, qint64 duration, bool single)
{
    auto info = std::make_unique<st_MediaInfoStru>();
    info->type = type;
    info->name = name;
    info->path = "/media/" + name;
    info->duration = duration;
    info->width = 640;
    info->height = 360;
    info->aspect = 1.0f;
    info->region = rectAt(0, 0, 640, 360);
    ZMediaItemBase *item = single ? static_cast<ZMediaItemBase *>(new FixtureSingleMedia(std::move(info)))
                                  : new FixtureMedia(std::move(info));
    media.append(item);
    ZMediaManager::instance()->registerCreatedItem(item);
    return item;
}

ZProgramItem *ShowTest::makeProgram(const QString &name, int layers)
{
    QStringList layerGuids;
    for (int i = 0; i < layers; ++i)
        layerGuids << ZSafeObjectRegistry::createGuid();
    const ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), name, layerGuids);
    return ZProgramManager::instance()->createProgram(pack);
}

ZDataPack ShowTest::filePack(ZMediaItemBase *item, const PointRect &position, const QString &guid)
{
    ZDataPack pack;
    pack.setName("file");
    pack.setValue("guid", guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid);
    pack.setValue("resourceid", item->guid());
    pack.setValue("name", item->name());
    pack.setValue("type", item->mediaType());
    pack.setValue("position", pointRectToString(position));
    return pack;
}

ZProgramFileItemBase *ShowTest::place(ZProgramLayerItem *layer, ZMediaItemBase *item, const PointRect &position)
{
    ZProgramFileItemBase *file = layer->createFileItem(filePack(item, position), nullptr, true);
    showFrame(file);
    return file;
}

ZProgramFileItemBase *ShowTest::placeThroughCreators(ZMediaItemBase *item, ZProgramLayerItem *layer,
                                                     const PointRect &position, int kindType)
{
    const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
    const int type = kindType ? kindType : item->mediaType();
    if (!creators.contains(type))
        return nullptr;
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZProgramFileItemBase *file = creators.value(type)(guid, item);
    if (!file)
        return nullptr;
    file->bind(filePack(item, position, guid));
    file->createCore(item, file->previewMode());
    if (!layer->program()->addProgFile(layer, file, false)) {
        delete file;
        return nullptr;
    }
    showFrame(file);
    return file;
}

void ShowTest::showFrame(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    // Sound (a delegate rectangle) keeps none here
    if (!rect || rect->renderFrame() || rect->isDelegate())
        return;
    // The tests look at the frame's state and labels, not at a view's picture
    static ZAbstractRenderObject viewWindow(nullptr, QStringLiteral("view"));
    rect->info().frameTarget = &viewWindow;
    rect->addFrame(rect->frameProperty());
    file->refreshLabel();
}

ZDataPack ShowTest::storedPack(const QString &name, const QList<ZMediaItemBase *> &items, QStringList *fileGuids)
{
    ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), name,
                                                   {ZSafeObjectRegistry::createGuid()});
    ZDataPack layer = pack.child(0).child(0);
    int x = 0;
    for (ZMediaItemBase *item : items) {
        const ZDataPack file = filePack(item, rectAt(x, 0, 100, 100));
        x += 100;
        layer.appendChild(file);
        if (fileGuids)
            fileGuids->append(file.value("guid").toString());
    }
    return pack;
}

ZPrePlanMediaItem *ShowTest::makePreplan(const QList<ZDataPack> &packs, const QString &guid)
{
    ZDataPack programs;
    programs.setName("Programs");
    for (const ZDataPack &pack : packs)
        programs.appendChild(pack);
    auto *preplan = new ZPrePlanMediaItem(guid, programs, QString(), nullptr, 0);
    preplan->setDataType(1);
    preplans.append(preplan);
    return preplan;
}

recording::File *ShowTest::fileOf(ZProgramFileItemBase *file)
{
    return file ? dynamic_cast<recording::File *>(file->coreObj()) : nullptr;
}

recording::Program *ShowTest::programOf(ZProgramItem *program)
{
    return program ? dynamic_cast<recording::Program *>(program->coreObj()) : nullptr;
}

recording::RenderItem *ShowTest::itemOf(ZProgramFileItemBase *file)
{
    return file ? dynamic_cast<recording::RenderItem *>(file->renderItem()) : nullptr;
}

void ShowTest::reportFileState(ZProgramFileItemBase *file, int state)
{
    recording::File *core = fileOf(file);
    ASSERT_NE(core, nullptr);
    core->status = state;
    file->mediaItem()->notifyCoreStatus(file->coreObj(), state);
}

void ShowTest::reportProgramState(ZProgramItem *program, int state)
{
    QObject *target = ZProgramManager::instance()->programOfCore(program->coreObj());
    ASSERT_EQ(target, program);
    zmsg::sendTo<ZMsg::ProgramPlayState>(target, PLAYER_STATE(state), false);
}

void ShowTest::reportProgramSeeks()
{
    log.programSeekDone = [](IZorvaneProgram *core) {
        // The engine object is only compared: the program may be gone when the report arrives
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [core] {
                if (QObject *target = ZProgramManager::instance()->programOfCore(core))
                    zmsg::sendTo<ZMsg::ProgramPlayState>(target, PS_SEEK_COMPLETE, false);
            },
            Qt::QueuedConnection);
    };
}

void ShowTest::reportFileOpens()
{
    log.fileOpened = [](IZorvaneFile *file) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [file] {
                // Only a file still held by a media item is touched
                const std::shared_ptr<ZMediaItemBase> item = ZMediaManager::instance()->itemOfCore(file);
                if (!item)
                    return;
                static_cast<recording::File *>(file)->status = PS_OPENED;
                item->notifyCoreStatus(file, PS_OPENED);
            },
            Qt::QueuedConnection);
    };
}

} // namespace showtest
