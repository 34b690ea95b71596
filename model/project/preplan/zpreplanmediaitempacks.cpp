// The stored program packs of a pre-plan: file records, end modes, summaries, media follow-up.
#include "model/project/preplan/zpreplanmediaitem.h"

#include <functional>

#include "model/media/st_preplanmediastru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "base/core/zpackfieldreader.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

namespace zpreplanpacks {
const QString NoClone = QStringLiteral("{nullptr_guid}");

void collectFiles(const ZDataPack &pack, QList<ZDataPack> &files)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file"))
            files.append(child);
        collectFiles(child, files);
    }
}

// Program, layer list, layer, file item: the fourth level below the programs pack.
QList<ZDataPack> fourthLevel(const ZDataPack &programs)
{
    QList<ZDataPack> packs;
    for (const ZDataPack &program : programs.children())
        for (const ZDataPack &list : program.children())
            for (const ZDataPack &layer : list.children())
                for (const ZDataPack &item : layer.children())
                    packs.append(item);
    return packs;
}

// A record whose end mode no longer loops stops looping in its play mode too.
void stopLooping(st_ProgramFileInfoStru &record)
{
    if (record.playMode != 0)
        return;
    if (record.type == MT_Video || record.type == MT_Audio || record.type == MT_Playlist) {
        record.playMode = 2;
        record.playCount = 1;
    } else {
        record.playMode = 1;
    }
}

void resetToLoop(st_ProgramFileInfoStru &record)
{
    record.endMode = 4;
    record.playMode = 0;
    record.nextPlayResourceId.clear();
}

// A copy of a program with fresh layer and file GUIDs; clone ids stay together per program.
ZDataPack freshProgramCopy(const ZDataPack &program, const QString &name)
{
    ZDataPack copy = program.clone();
    copy.setValue(QStringLiteral("name"), name);
    QMap<QString, QString> cloneIds;
    for (const ZDataPack &list : copy.children()) {
        for (ZDataPack layer : list.children()) {
            layer.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
            for (ZDataPack child : layer.children()) {
                child.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
                const QString cloneId = child.value(QStringLiteral("cloneID"), NoClone).toString();
                if (cloneId == NoClone)
                    continue;
                if (!cloneIds.contains(cloneId))
                    cloneIds.insert(cloneId, ZSafeObjectRegistry::createGuid());
                child.setValue(QStringLiteral("cloneID"), cloneIds.value(cloneId));
            }
        }
    }
    return copy;
}
} // namespace zpreplanpacks

QList<ZDataPack> ZPrePlanMediaItem::storedFilePacks() const
{
    QList<ZDataPack> files;
    zpreplanpacks::collectFiles(m_record->programs, files);
    return files;
}

QList<QSharedPointer<st_ProgramFileInfoStru>> ZPrePlanMediaItem::fileInfos() const
{
    QList<QSharedPointer<st_ProgramFileInfoStru>> records;
    if (m_record->programs.childCount() == 0)
        return records;
    QList<ZDataPack> files;
    zpreplanpacks::collectFiles(m_record->programs.child(0), files);
    for (const ZDataPack &file : qAsConst(files)) {
        auto record = QSharedPointer<st_ProgramFileInfoStru>::create();
        record->unpack(file);
        records.append(record);
    }
    return records;
}

int ZPrePlanMediaItem::fileCount() const
{
    if (m_record->programs.childCount() == 0)
        return 0;
    QList<ZDataPack> files;
    zpreplanpacks::collectFiles(m_record->programs.child(0), files);
    return files.size();
}

void ZPrePlanMediaItem::setFileInfo(const QString &fileGuid, const st_ProgramFileInfoStru &record)
{
    updateFileRecord(fileGuid, record);
}

bool ZPrePlanMediaItem::setFileTimeCode(const QString &fileGuid, bool send, qint64 offsetMs)
{
    bool found = false;
    for (ZDataPack file : storedFilePacks()) {
        if (file.value(QStringLiteral("guid")).toString() != fileGuid)
            continue;
        file.setValue(QStringLiteral("bTimeCodeSnd"), send);
        file.setValue(QStringLiteral("llTimeCodeOffset"), offsetMs);
        found = true;
    }
    return found;
}

bool ZPrePlanMediaItem::updateFileRecord(const QString &fileGuid, const st_ProgramFileInfoStru &record)
{
    bool found = false;
    for (ZDataPack file : storedFilePacks()) {
        if (file.value(QStringLiteral("guid")).toString() != fileGuid)
            continue;
        // The record brings its own Effects child.
        for (const ZDataPack &child : file.children()) {
            if (child.name() == QLatin1String("Effects"))
                child.removeFromParent();
        }
        record.pack(file);
        found = true;
    }
    return found;
}

QList<st_ProgramFileInfoStru> ZPrePlanMediaItem::fileInfosWithEndMode(int commandId, const QString &fileGuid) const
{
    QList<st_ProgramFileInfoStru> records;
    for (const QSharedPointer<st_ProgramFileInfoStru> &record : fileInfos())
        records.append(*record);
    int selected = -1;
    for (int i = 0; i < records.size() && selected < 0; ++i) {
        if (records.at(i).guid == fileGuid)
            selected = i;
    }
    if (selected < 0)
        return {};
    const QString cloneId = records.at(selected).cloneID;
    const bool grouped = cloneId != zpreplanpacks::NoClone;
    QList<int> targets;
    for (int i = 0; i < records.size(); ++i) {
        if (i == selected || (grouped && records.at(i).cloneID == cloneId))
            targets.append(i);
    }
    const auto resetOthers = [&] {
        for (st_ProgramFileInfoStru &record : records) {
            if (record.guid != fileGuid && (record.endMode == 2 || record.endMode == 3))
                zpreplanpacks::resetToLoop(record);
        }
    };
    if (commandId == 1550) {
        for (int i : targets)
            zpreplanpacks::resetToLoop(records[i]);
    } else if (commandId == 1551 || commandId == 1552) {
        for (int i : targets) {
            records[i].endMode = commandId == 1551 ? 1 : 0;
            records[i].nextPlayResourceId.clear();
            zpreplanpacks::stopLooping(records[i]);
        }
    } else if (commandId == 1553) {
        resetOthers();
        for (int i : targets) {
            zpreplanpacks::stopLooping(records[i]);
            records[i].endMode = 2;
            records[i].nextPlayResourceId.clear();
        }
    } else if (commandId >= 20480 && commandId <= 21760) {
        ZMediaManager *media = ZMediaManager::instance();
        if (!media->topGroup(ZMediaManager::PrePlanGroupType))
            return records;
        resetOthers();
        const auto entries = media->prePlanGroups();
        const int n = commandId - 20480;
        ZPrePlanMediaItem *next = n < entries.size() ? entries.at(n).second : nullptr;
        if (!grouped) {
            st_ProgramFileInfoStru &record = records[selected];
            if (next)
                record.nextPlayResourceId = next->guid();
            record.endMode = 3;
            zpreplanpacks::stopLooping(record);
        } else {
            for (int i : targets) {
                st_ProgramFileInfoStru &record = records[i];
                record.endMode = 3;
                if (record.type == MT_Video || record.type == MT_Audio || record.type == MT_Playlist) {
                    if (record.playMode == 0)
                        record.playCount = 1;
                    record.playMode = 2;
                } else {
                    record.playMode = 1;
                }
                if (next)
                    record.nextPlayResourceId = next->guid();
            }
        }
    }
    return records;
}

bool ZPrePlanMediaItem::computeAudioDisabled() const
{
    for (const ZDataPack &file : storedFilePacks()) {
        if ((ZPackFieldReader::toInt(file.value(QStringLiteral("type"))) & ZMediaKinds::kindsWith(ZMediaKindInfo::PlanSound))
            && file.value(QStringLiteral("enableaudio")).toBool())
            return false;
    }
    return true;
}

void ZPrePlanMediaItem::updateEndModeLogo()
{
    const QList<ZDataPack> files = storedFilePacks();
    int logo = 4;
    for (int wanted : {2, 3, 1, 0}) {
        for (const ZDataPack &file : files) {
            if (ZPackFieldReader::toInt(file.value(QStringLiteral("endMode"), -1)) == wanted) {
                logo = wanted;
                break;
            }
        }
        if (logo != 4)
            break;
    }
    m_endModeLogo = logo;
    emit endModeLogoChanged();
}

void ZPrePlanMediaItem::replaceMedia(ZMediaItemBase *oldItem, ZMediaItemBase *newItem)
{
    if (!oldItem || !newItem)
        return;
    const QList<ZDataPack> items = zpreplanpacks::fourthLevel(m_record->programs);
    ZDataPack model;
    for (const ZDataPack &item : items) {
        if (item.value(QStringLiteral("resourceid")).toString() == newItem->guid()) {
            model = item.clone();
            if (model.value(QStringLiteral("cloneID")).toString() == QLatin1String("null"))
                model.setValue(QStringLiteral("cloneID"), ZSafeObjectRegistry::createGuid());
            break;
        }
    }
    const float oldWidth = float(oldItem->info().width);
    const float oldHeight = float(oldItem->info().height);
    const float newWidth = float(newItem->info().width);
    const float newHeight = float(newItem->info().height);
    for (ZDataPack item : items) {
        if (item.value(QStringLiteral("resourceid")).toString() != oldItem->guid())
            continue;
        unwatch(oldItem);
        item.setValue(QStringLiteral("resourceid"), newItem->guid());
        item.setValue(QStringLiteral("name"), newItem->name());
        item.setValue(QStringLiteral("enableTimeCut"), QStringLiteral("false"));
        item.setValue(QStringLiteral("width"), newItem->info().width);
        item.setValue(QStringLiteral("height"), newItem->info().height);
        // An old size of 0 gives no scale: the margins stay.
        if (oldHeight > 0) {
            for (const char *key : {"clipUp", "clipDown"}) {
                const QString name = QLatin1String(key);
                item.setValue(name, item.value(name).toFloat() * newHeight / oldHeight);
            }
        }
        if (oldWidth > 0) {
            for (const char *key : {"clipLeft", "clipRight"}) {
                const QString name = QLatin1String(key);
                item.setValue(name, item.value(name).toFloat() * newWidth / oldWidth);
            }
        }
        if (model.childCount() > 0) {
            for (const char *key :
                 {"cloneID", "offsettime", "starttime", "endtime", "playtime", "type", "enableaudio", "loop", "playMode",
                  "endMode", "nextPlayResourceId", "iVolume", "startPage", "enableSpecifyStartPage", "playCount",
                  "continueProgress", "soundCard", "soundChannelArray", "enableTimeCut"}) {
                const QString name = QLatin1String(key);
                item.setValue(name, model.value(name));
            }
        }
        watch(newItem);
    }
}

void ZPrePlanMediaItem::updatePlayTimeOf(ZMediaItemBase *item)
{
    if (!item)
        return;
    for (ZDataPack file : storedFilePacks()) {
        if (file.value(QStringLiteral("resourceid")).toString() == item->guid())
            file.setValue(QStringLiteral("playtime"), qint64(item->info().duration));
    }
}

void ZPrePlanMediaItem::updateNameOf(ZMediaItemBase *item)
{
    if (!item)
        return;
    for (ZDataPack file : storedFilePacks()) {
        if (file.value(QStringLiteral("resourceid")).toString() == item->guid())
            file.setValue(QStringLiteral("name"), item->name());
    }
}

ZDataPack ZPrePlanMediaItem::programsOfOnly(ZProgramItem *program) const
{
    if (!program)
        return ZDataPack::nullPack();
    ZDataPack root;
    root.setName(QStringLiteral("Programs"));
    root.appendChild(zpreplanpacks::freshProgramCopy(program->bindData(), name()));
    return root;
}

ZDataPack ZPrePlanMediaItem::programsWithSaved(ZProgramItem *program, int index) const
{
    const QVector<ZDataPack> stored = m_record->programs.children();
    if (!program || index < 0 || index > stored.size())
        return ZDataPack::nullPack();
    ZDataPack saved = zpreplanpacks::freshProgramCopy(program->bindData(), name());
    saved.setValue(QStringLiteral("from"), guid());
    ZDataPack root;
    root.setName(QStringLiteral("Programs"));
    for (int i = 0; i < stored.size(); ++i)
        root.appendChild(i == index ? saved : stored.at(i).clone());
    if (index == stored.size())
        root.appendChild(saved);
    return root;
}

void ZPrePlanMediaItem::rebuildPacks()
{
    ZDataPack programs = m_record->programs;
    const QVector<ZDataPack> stored = programs.children();
    for (const ZDataPack &program : stored) {
        if (!program.parent().isValid())
            continue;
        program.removeFromParent();
        // A pack that is no program could never open: it is not kept.
        if (program.name() == QLatin1String("Program") && !program.isEmpty())
            programs.appendChild(program.clone());
    }
}
