#pragma once

#include <QList>

#include "model/show/iprogramcontainer.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"

namespace benchprograms {

// Programs, owned here as the launcher's container owns them; with files set, their file items
// too, made by the kinds' own creators (without: programs without files).
class BenchPrograms : public IProgramContainer
{
public:
    explicit BenchPrograms(bool files = false) : m_files(files) {}
    ~BenchPrograms() override { qDeleteAll(m_programs); }
    QList<ZProgramItem *> &programs() override { return m_programs; }
    ZProgramItem *createProgram(const ZDataPack &pack) override
    {
        auto *program = new ZProgramItem(pack.value("guid").toString(), pack.value("name").toString());
        program->setData(pack);
        m_programs.append(program);
        return program;
    }
    bool removeProgram(ZProgramItem *program) override
    {
        if (!m_programs.removeOne(program))
            return false;
        program->close();
        delete program;
        return true;
    }
    ZProgramItem *programAt(int index) override { return m_programs.value(index); }
    ZProgramItem *programOfCore(IZorvaneProgram *core) override
    {
        for (ZProgramItem *program : m_programs) {
            if (program->coreObj() == core)
                return program;
        }
        return nullptr;
    }
    void moveProgram(ZProgramItem *, int) override {}
    ZProgramFileItemBase *createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                   IZorvaneMedia *core) override
    {
        st_ProgramFileInfoStru record;
        record.unpack(pack);
        auto *media = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(record.resourceid));
        if (!m_files || !media || !program)
            return nullptr;
        return withCore(makeItem(record.guid, media), media, core);
    }
    ZProgramFileItemBase *createFileItemFromRecord(const ZDataPack &pack, const st_ProgramFileInfoStru &record,
                                                   IZorvaneMedia *core, ZProgramLayerItem *layer, bool flag,
                                                   bool place) override
    {
        auto *media = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(record.resourceid));
        if (!m_files || !media || !layer)
            return nullptr;
        ZProgramFileItemBase *file = makeItem(record.guid, media);
        file->bind(pack);
        withCore(file, media, core);
        if (place && !layer->program()->addProgFile(layer, file, flag)) {
            delete file;
            return nullptr;
        }
        return file;
    }
    ZProgramFileItemBase *createFileItem(const QString &, ZMediaItemBase *, IZorvaneMedia *, ZProgramLayerItem *,
                                         const PointRect &, int, bool, bool) override
    {
        return nullptr;
    }

private:
    static ZProgramFileItemBase *makeItem(const QString &guid, ZMediaItemBase *media)
    {
        const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
        if (creators.contains(media->mediaType()))
            return creators.value(media->mediaType())(guid, media);
        return new ZProgramFileItemBase(guid, media);
    }
    static ZProgramFileItemBase *withCore(ZProgramFileItemBase *file, ZMediaItemBase *media, IZorvaneMedia *core)
    {
        if (core)
            file->attachCore(media, core, false);
        else
            file->createCore(media, file->previewMode());
        return file;
    }
    bool m_files = false;
    QList<ZProgramItem *> m_programs;
};

} // namespace benchprograms
