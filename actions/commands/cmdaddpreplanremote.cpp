#include "actions/commands/cmdaddpreplanremote.h"

#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandpacks.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const QString RemotePlaceholder = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");
} // namespace

AddPreplanRemote::AddPreplanRemote(const QStringList &preplanGuids)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : preplanGuids) {
        auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(guid));
        if (!preplan)
            continue;
        ZDataPack record;
        preplan->writePack(record);
        m_records.append(record);
        QPixmap picture = ZProjectManager::instance()->projectImage(guid);
        if (picture.isNull())
            picture = QPixmap(RemotePlaceholder);
        m_pictures.insert(guid, picture);
        ZMediaGroup *group = preplan->parentGroup();
        m_group = group ? group->guid() : ZCMD::ZCommandAction::nullGuid();
        m_groups.append(m_group);
    }
    ZDataPack list = writeRecordArg(0);
    for (const ZDataPack &record : qAsConst(m_records))
        list.appendChild(record.clone());
    ZDataPack map = writeRecordArg(1);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), ZCMD::pictureBytes(it.value()));
        map.appendChild(entry);
    }
    writeArg(2, m_group);
    // Each pre-plan's own group, in the order of the records
    writeStringListArg(3, m_groups);
}

AddPreplanRemote::AddPreplanRemote(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack list = readRecordArg(0);
    if (list.isValid()) {
        for (const ZDataPack &record : list.children())
            m_records.append(record.clone());
    }
    const ZDataPack map = readRecordArg(1);
    if (map.isValid()) {
        for (const ZDataPack &entry : map.children())
            m_pictures.insert(entry.value(ZDataPack::indexedKey(0)).toString(),
                              ZCMD::pictureFromBytes(entry.value(ZDataPack::indexedKey(1)).toByteArray()));
    }
    readArg(2, m_group);
    if (hasArg(3))
        m_groups = readStringListArg(3);
}

void AddPreplanRemote::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZProjectManager *project = ZProjectManager::instance();
    for (int i = 0; i < m_records.size(); ++i) {
        const QString groupGuid = i < m_groups.size() ? m_groups.at(i) : m_group;
        auto *group = dynamic_cast<ZMediaGroup *>(registry->find(groupGuid));
        if (!group)
            continue;
        const ZDataPack &pack = m_records.at(i);
        const QString guid = pack.value(QStringLiteral("guid")).toString();
        if (registry->contains(guid))
            continue;
        st_PreplanMediaStru record;
        record.unpack(pack);
        const QPixmap picture = m_pictures.value(guid);
        if (!picture.isNull())
            project->setProjectImage(record.resourceid, picture);
        ZMediaManager::instance()->createItemFromInfo(group, record);
    }
}

} // namespace Preplan
} // namespace CmdImpl
