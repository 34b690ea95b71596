#include "st_preplanmediastru.h"

#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"

namespace st_preplanmediastru {
QString freeGuid(const QString &guid, const QMap<QString, QString> &guidMap)
{
    const QString mapped = guidMap.value(guid);
    if (!mapped.isEmpty())
        return mapped;
    if (guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(guid))
        return ZSafeObjectRegistry::createGuid();
    return guid;
}

void renameObjects(ZDataPack pack, const QMap<QString, QString> &guidMap)
{
    for (ZDataPack child : pack.children()) {
        if (child.name() == QLatin1String("layer") || child.name() == QLatin1String("file"))
            child.setValue(QStringLiteral("guid"), freeGuid(child.value(QStringLiteral("guid")).toString(), guidMap));
        renameObjects(child, guidMap);
    }
}
} // namespace st_preplanmediastru

st_PreplanMediaStru::st_PreplanMediaStru()
{
    programs.setName(QStringLiteral("Programs"));
}

ZDataPack st_PreplanMediaStru::storedProgramPack(const ZPrePlanMediaItem *preplan, int index)
{
    const auto *record = preplan ? dynamic_cast<const st_PreplanMediaStru *>(&preplan->info()) : nullptr;
    if (!record || index < 0 || index >= record->programs.childCount())
        return ZDataPack::nullPack();
    return record->programs.child(index);
}

ZDataPack st_PreplanMediaStru::programCopy(const ZDataPack &stored, const QString &preplanGuid,
                                           const QMap<QString, QString> &guidMap, const QString &programGuid)
{
    ZDataPack copy = stored.clone();
    copy.setValue(QStringLiteral("guid"),
                  programGuid.isEmpty()
                      ? st_preplanmediastru::freeGuid(stored.value(QStringLiteral("guid")).toString(), guidMap)
                      : programGuid);
    copy.setValue(QStringLiteral("from"), preplanGuid);
    st_preplanmediastru::renameObjects(copy, guidMap);
    return copy;
}
