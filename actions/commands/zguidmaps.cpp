#include "actions/commands/zguidmaps.h"

#include <QByteArray>
#include <QDataStream>


#include "model/media/st_preplanmediastru.h"
#include "model/show/zcontrolitem.h"
#include "base/common/znetpointer.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace UserCommand {

namespace {

void mapGuid(QMap<QString, QString> &map, const QString &guid)
{
    if (!map.contains(guid))
        map.insert(guid, ZSafeObjectRegistry::createGuid());
}

void mapCloneId(QMap<QString, QString> &map, const QString &cloneId)
{
    if (cloneId != ZProgramFileItemBase::NullCloneId)
        mapGuid(map, cloneId);
}

// The program, its layers, files, clone ids and time-line instructions.
void mapProgram(QMap<QString, QString> &map, ZProgramItem *program)
{
    mapGuid(map, program->guid());
    for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
        mapGuid(map, layer->guid());
        for (const auto &file : layer->files()) {
            mapGuid(map, file->guid());
            mapCloneId(map, file->cloneID());
        }
        for (ZControlItem *control : layer->controls()) {
            const QString guid = control->pack().value(QStringLiteral("guid")).toString();
            if (!guid.isEmpty())
                mapGuid(map, guid);
        }
    }
}

} // namespace

void fillPreplanGuidMap(const QString &preplanGuid, QMap<QString, QString> &map)
{
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(preplanGuid));
    const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
    if (!record)
        return;
    for (const ZDataPack &program : record->programs.children()) {
        mapGuid(map, program.value(QStringLiteral("guid")).toString());
        for (const ZDataPack &list : program.children()) {
            for (const ZDataPack &layer : list.children()) {
                mapGuid(map, layer.value(QStringLiteral("guid")).toString());
                for (const ZDataPack &item : layer.children()) {
                    if (item.name() == QLatin1String("file")) {
                        mapGuid(map, item.value(QStringLiteral("guid")).toString());
                        mapCloneId(map, item.value(QStringLiteral("cloneID"), ZProgramFileItemBase::NullCloneId).toString());
                    } else if (item.name() == QLatin1String("ctrl")) {
                        mapGuid(map, item.value(QStringLiteral("guid")).toString());
                    }
                }
            }
        }
    }
}

void fillOutputGuidMap(QMap<QString, QString> &map)
{
    for (ZProgramItem *program : ZProgramManager::instance()->realStagePrograms()) {
        if (ZPrePlanMediaItem *preplan = program->fromPreplan())
            mapGuid(map, preplan->guid());
        mapProgram(map, program);
    }
}

void fillPreeditGuidMap(const QStringList &newGuids, QMap<QString, QString> &map)
{
    ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    if (!stage)
        return;
    QStringList set;
    for (ZProgramItem *program : stage->programList()) {
        if (ZPrePlanMediaItem *preplan = program->fromPreplan()) {
            if (!set.contains(preplan->guid())) {
                const int next = set.size();
                map.insert(preplan->guid(), next < newGuids.size() ? newGuids.at(next) : ZSafeObjectRegistry::createGuid());
                set << preplan->guid();
            }
        }
        mapProgram(map, program);
    }
}

QByteArray guidMapBytes(const QMap<QString, QString> &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << map;
    return bytes;
}

bool readGuidMapBytes(const QByteArray &bytes, QMap<QString, QString> &map)
{
    // Strings are read in bounded blocks, so a false count or length ends in a read error
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    QMap<QString, QString> read;
    in >> read;
    if (in.status() != QDataStream::Ok)
        return false;
    map = read;
    return true;
}

QMap<QString, QString> agreeGuidMap(ZNetPointer &point, int timeoutMs, int step, const QMap<QString, QString> &map)
{
    const QByteArray own = guidMapBytes(map);
    const QVariant agreed = point.wait(timeoutMs, step, [own] { return QVariant(own); });
    QMap<QString, QString> result = map;
    readGuidMapBytes(agreed.toByteArray(), result);
    return result;
}

} // namespace UserCommand
} // namespace CmdImpl
