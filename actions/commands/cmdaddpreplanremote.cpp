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
        m_pictures.insert(guid, ZCMD::pictureBytes(picture));
        ZMediaGroup *group = preplan->parentGroup();
        m_group = group ? group->guid() : ZCMD::ZCommandAction::nullGuid();
        m_groups.append(m_group);
    }
    writeFields(*this);
}

AddPreplanRemote::AddPreplanRemote(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddPreplanRemote::writeRecords(ZDataPack &pack, int position, const QList<ZDataPack> &records)
{
    ZDataPack list = ZCMD::appendIndexedChild(pack, position);
    for (const ZDataPack &record : records)
        list.appendChild(record.clone());
}

void AddPreplanRemote::readRecords(const ZDataPack &pack, int position, QList<ZDataPack> &records)
{
    const ZDataPack list = ZCMD::indexedChild(pack, position);
    if (!list.isValid())
        return;
    for (const ZDataPack &record : list.children())
        records.append(record.clone());
}

void AddPreplanRemote::writePictures(ZDataPack &pack, int position, const QMap<QString, QByteArray> &pictures)
{
    ZDataPack map = ZCMD::appendIndexedChild(pack, position);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), it.value());
        map.appendChild(entry);
    }
}

void AddPreplanRemote::readPictures(const ZDataPack &pack, int position, QMap<QString, QByteArray> &pictures)
{
    const ZDataPack map = ZCMD::indexedChild(pack, position);
    if (!map.isValid())
        return;
    for (const ZDataPack &entry : map.children())
        pictures.insert(entry.value(ZDataPack::indexedKey(0)).toString(),
                        entry.value(ZDataPack::indexedKey(1)).toByteArray());
}

QMap<QString, QPixmap> AddPreplanRemote::pictures() const
{
    QMap<QString, QPixmap> pictures;
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        pictures.insert(it.key(), ZCMD::pictureFromBytes(it.value()));
    return pictures;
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
        const QPixmap picture = ZCMD::pictureFromBytes(m_pictures.value(guid));
        if (!picture.isNull())
            project->setProjectImage(record.resourceid, picture);
        ZMediaManager::instance()->createItemFromInfo(group, record);
    }
}

} // namespace Preplan
} // namespace CmdImpl
