#include "zlauncherprogramcontainer.h"

#include "model/show/st_programfileinfostru.h"
#include "base/core/zdatapack.h"
#include "model/show/zetaprogramitem.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/media/zmediatypes.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace {

ZMediaItemBase *registeredMedia(const QString &guid)
{
    return dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
}

} // namespace

ZLauncherProgramContainer::~ZLauncherProgramContainer()
{
    const QList<ZProgramItem *> programs = m_programs;
    m_programs.clear();
    for (ZProgramItem *program : programs) {
        program->close();
        delete program;
    }
}

ZProgramItem *ZLauncherProgramContainer::createProgram(const ZDataPack &pack)
{
    const QString guid = pack.value("guid").toString();
    const QString name = pack.value("name").toString();
    ZProgramItem *program = pack.value("bIsZeta").toBool() ? new ZetaProgramItem(guid, name)
                                                           : new ZProgramItem(guid, name);
    program->setData(pack);
    m_programs.append(program);
    return program;
}

bool ZLauncherProgramContainer::removeProgram(ZProgramItem *program)
{
    if (!program || !m_programs.removeOne(program))
        return false;
    program->close();
    delete program;
    return true;
}

ZProgramItem *ZLauncherProgramContainer::programAt(int index)
{
    return m_programs.value(index);
}

ZProgramItem *ZLauncherProgramContainer::programOfCore(IZorvaneProgram *core)
{
    if (!core)
        return nullptr;
    for (ZProgramItem *program : m_programs) {
        if (program->coreObj() == core)
            return program;
    }
    return nullptr;
}

void ZLauncherProgramContainer::moveProgram(ZProgramItem *program, int index)
{
    const int from = m_programs.indexOf(program);
    if (from >= 0)
        m_programs.move(from, qBound(0, index, int(m_programs.size()) - 1));
}

ZProgramFileItemBase *ZLauncherProgramContainer::makeFileItem(const QString &guid, ZMediaItemBase *media,
                                                              IZorvaneMedia *core, const ZDataPack *pack)
{
    const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
    ZProgramFileItemBase *file = nullptr;
    if (creators.contains(media->mediaType()))
        file = creators.value(media->mediaType())(guid, media);
    else if (media->mediaType() == MT_Picture)
        // A picture follows its optimised copy with one engine object of its own
        file = new ZProgramSingleFileItem(guid, media);
    else
        file = new ZProgramFileItemBase(guid, media);
    if (pack)
        file->bind(*pack);
    if (core)
        file->attachCore(media, core, false);
    else
        file->createCore(media, file->previewMode());
    return file;
}

ZProgramFileItemBase *ZLauncherProgramContainer::createFileItemForProgram(const ZDataPack &pack,
                                                                          ZProgramItem *program, IZorvaneMedia *core)
{
    st_ProgramFileInfoStru record;
    record.unpack(pack);
    ZMediaItemBase *media = registeredMedia(record.resourceid);
    if (!media || !program)
        return nullptr;
    return makeFileItem(record.guid, media, core, nullptr);
}

ZProgramFileItemBase *ZLauncherProgramContainer::createFileItemFromRecord(const ZDataPack &pack,
                                                                          const st_ProgramFileInfoStru &record,
                                                                          IZorvaneMedia *core,
                                                                          ZProgramLayerItem *layer, bool flag,
                                                                          bool place)
{
    ZMediaItemBase *media = registeredMedia(record.resourceid);
    if (!media || !layer || !layer->program())
        return nullptr;
    ZProgramFileItemBase *file = makeFileItem(record.guid, media, core, &pack);
    if (place && !layer->program()->addProgFile(layer, file, flag)) {
        delete file;
        return nullptr;
    }
    if (place) {
        // What the record holds is what plays: the same road as a file dropped on the canvas
        file->applyPlacedRecord();
        announceFile(file);
    }
    return file;
}

ZProgramFileItemBase *ZLauncherProgramContainer::createFileItem(const QString &guid, ZMediaItemBase *media,
                                                                IZorvaneMedia *core, ZProgramLayerItem *layer,
                                                                const PointRect &position, int, bool visible,
                                                                bool complete)
{
    if (!media || !layer || !layer->program())
        return nullptr;
    ZDataPack pack;
    pack.setName(QStringLiteral("file"));
    pack.setValue("guid", guid);
    pack.setValue("resourceid", media->guid());
    pack.setValue("name", media->name());
    pack.setValue("type", media->mediaType());
    pack.setValue("position", pointRectToString(position));
    ZProgramFileItemBase *file = makeFileItem(guid, media, core, &pack);
    if (!layer->program()->addProgFile(layer, file, visible)) {
        delete file;
        return nullptr;
    }
    file->applyPlacedRecord();
    if (complete)
        announceFile(file);
    return file;
}

void ZLauncherProgramContainer::announceFile(ZProgramFileItemBase *file)
{
    zmsg::post<ZMsg::FileListChanged>(nullptr, file, false);
}
