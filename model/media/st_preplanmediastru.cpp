#include "model/media/st_preplanmediastru.h"

#include "base/core/zpackfieldreader.h"
#include "model/media/ipreplanmedia.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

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

void st_PreplanMediaStru::pack(ZDataPack &target) const
{
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("path"), path);
    values.insert(QStringLiteral("guid"), resourceid);
    values.insert(QStringLiteral("createType"), createType);
    values.insert(QStringLiteral("shortcut"), shortcut);
    values.insert(QStringLiteral("kvshortcut"), kvshortcut);
    values.insert(QStringLiteral("dataType"), dataType);
    values.insert(QStringLiteral("cloneFrom"), cloneFrom);
    values.insert(QStringLiteral("invokeType"), invokeType);
    values.insert(QStringLiteral("isusing"), isusing);
    values.insert(QStringLiteral("used"), used);
    values.insert(QStringLiteral("timeCodeSnd"), timeCodeSnd);
    values.insert(QStringLiteral("timeCodeOffset"), timeCodeOffset);
    values.insert(QStringLiteral("timeCodeLoop"), timeCodeLoop);
    values.insert(QStringLiteral("timeCodeLoopPeroid"), timeCodeLoopPeroid);
    values.insert(QStringLiteral("inDuration"), inDuration);
    values.insert(QStringLiteral("outDuration"), outDuration);
    target.setValues(values);
    for (const ZDataPack &program : programs.children())
        target.appendChild(program.clone());
}

void st_PreplanMediaStru::unpack(const ZDataPack &source)
{
    const ZPackFieldReader r{source};
    r.readOr(QStringLiteral("name"), name, QString());
    r.readOr(QStringLiteral("path"), path, QString());
    r.readOr(QStringLiteral("guid"), resourceid, QString());
    r.readOr(QStringLiteral("createType"), createType, 0);
    r.readOr(QStringLiteral("shortcut"), shortcut, QString());
    // A missing key reads as none rather than as the first main-KV slot.
    r.readOr(QStringLiteral("kvshortcut"), kvshortcut, -1);
    r.readOr(QStringLiteral("dataType"), dataType, 0);
    r.readOr(QStringLiteral("cloneFrom"), cloneFrom, QString());
    r.readOr(QStringLiteral("invokeType"), invokeType, 0);
    r.readOr(QStringLiteral("isusing"), isusing, false);
    r.readOr(QStringLiteral("used"), used, false);
    r.readOr(QStringLiteral("timeCodeSnd"), timeCodeSnd, false);
    r.readOr(QStringLiteral("timeCodeOffset"), timeCodeOffset, qint64(0));
    r.readOr(QStringLiteral("timeCodeLoop"), timeCodeLoop, false);
    r.readOr(QStringLiteral("timeCodeLoopPeroid"), timeCodeLoopPeroid, qint64(600000));
    r.readOr(QStringLiteral("inDuration"), inDuration, 500);
    r.readOr(QStringLiteral("outDuration"), outDuration, 500);
    type = MT_PrePlan;
    for (const ZDataPack &program : source.children())
        programs.appendChild(program.clone());
}

ZDataPack st_PreplanMediaStru::storedProgramPack(const IPrePlanMedia *preplan, int index)
{
    const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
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
