#include "model/show/zprogramlayeritem.h"

#include <QMutexLocker>

#include "engine/core/izorvanemedia.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zcontrolitem.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/show/zshowflowevents.h"
#include "model/media/zmediakindinfo.h"

namespace zprogramlayer {

bool isOverlay(int type)
{
    return ZMediaKinds::has(type, ZMediaKindInfo::Overlay);
}

bool keepsSound(ZProgramFileItemBase *file)
{
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(file->mediaItem());
    return single && ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::KeepsSoundOpen) && single->isKeepCoreOpen();
}

} // namespace zprogramlayer

ZProgramLayerItem::ZProgramLayerItem(const st_ProgramLayerInfoStru &info, ZProgramItem *program)
    : QObject(program), m_info(info), m_program(program)
{
    bindRecord();
}

ZProgramLayerItem::ZProgramLayerItem(const QString &guid, const QString &name, ZProgramItem *program)
    : QObject(program), m_program(program)
{
    m_info.guid = guid;
    m_info.name = name;
    bindRecord();
}

ZProgramLayerItem::ZProgramLayerItem(const ZDataPack &pack, ZProgramItem *program)
    : QObject(program), m_program(program)
{
    bindRecord();
    m_binder.attachPack(pack);
    setGuid(m_info.guid);
}

ZProgramLayerItem::~ZProgramLayerItem()
{
    clear();
    // The layer goes now: wait for the users of the items still in use, then remove them.
    for (const FilePtr &file : files()) {
        file->lockForWrite();
        file->unlock();
        removeFileItem(file.data(), true);
    }
    {
        QMutexLocker locker(&m_mutex);
        for (const FilePtr &file : m_files) {
            if (file->layer() == this)
                file->setLayer(nullptr);
        }
        m_files.clear();
    }
    m_binder.pack().removeFromParent();
    unregister();
}

void ZProgramLayerItem::bindRecord()
{
    m_binder.pack().setName(QStringLiteral("layer"));
    m_info.bind(m_binder);
    setGuid(m_info.guid);
}

QList<ZProgramLayerItem::FilePtr> ZProgramLayerItem::files() const
{
    QMutexLocker locker(&m_mutex);
    return m_files;
}

int ZProgramLayerItem::fileCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_files.size();
}

int ZProgramLayerItem::indexOf(ZProgramFileItemBase *file) const
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).data() == file)
            return i;
    }
    return -1;
}

int ZProgramLayerItem::layerIndex() const
{
    return m_program ? m_program->indexOf(const_cast<ZProgramLayerItem *>(this)) : -1;
}

bool ZProgramLayerItem::isEmpty() const
{
    return fileCount() == 0 && m_controls.isEmpty();
}

void ZProgramLayerItem::appendControl(ZControlItem *control)
{
    if (control)
        m_controls.append(control);
}

void ZProgramLayerItem::removeControl(ZControlItem *control)
{
    m_controls.removeOne(control);
}

void ZProgramLayerItem::removeAllControls()
{
    const QList<ZControlItem *> controls = m_controls;
    for (ZControlItem *control : controls)
        emit ZShowFlowEvents::instance()->controlRemoveRequested(control);
}

ZProgramLayerItem::FilePtr ZProgramLayerItem::wrap(ZProgramFileItemBase *file)
{
    return FilePtr(file);
}

bool ZProgramLayerItem::addFileItem(ZProgramFileItemBase *file)
{
    if (!file)
        return false;
    FilePtr held;
    if (ZProgramLayerItem *former = file->layer())
        held = former->takeFileItem(file);
    if (!held)
        held = wrap(file);

    bool overlayOnTop = false;
    {
        QMutexLocker locker(&m_mutex);
        overlayOnTop = !m_files.isEmpty() && zprogramlayer::isOverlay(m_files.last()->mediaType());
        file->setLayer(this);
        m_files.append(held);
        zmsg::post<ZMsg::LayerFilesChanged>(nullptr, m_program, false);
    }

    if (overlayOnTop && !zprogramlayer::isOverlay(file->mediaType())) {
        const QList<FilePtr> list = files();
        int target = -1;
        for (int i = list.size() - 2; i >= 0; --i) {
            if (!zprogramlayer::isOverlay(list.at(i)->mediaType())) {
                target = i + 1;
                break;
            }
        }
        if (target >= 0)
            insertFileItem(file, target);
        else if (m_program && file->getRenderRectAt(0))
            insertFileItem(file, 0);
    }
    return true;
}

void ZProgramLayerItem::insertFileItem(ZProgramFileItemBase *file, int index)
{
    if (!m_program || !file)
        return;
    int oldIndex = 0;
    int target = 0;
    {
        QMutexLocker locker(&m_mutex);
        if (index < 0 || index >= m_files.size() || !file->getRenderRectAt(0))
            return;
        const int start = m_program->getLayerFileStartIndex(this);
        oldIndex = m_program->getFileIndexInProgram(file);
        target = start + index;
        if (target == oldIndex)
            return;
        const int from = indexOf(file);
        if (from < 0)
            return;
        m_files.move(from, index);
    }
    const int newIndex = m_program->getFileIndexInProgram(file);
    if (ZEngineRef<IZorvaneProgram> ops = ZShowEngine::programOps(m_program->coreObj()))
        ops->SetRenderItemLayer(file->renderItem(), target);
    ZDataPack filePack = file->pack();
    filePack.removeFromParent();
    ZDataPack layerPack = pack();
    layerPack.insertChild(filePack, index);
    zmsg::post<ZMsg::FileIndexChanged>(file, std::make_tuple(file, oldIndex, newIndex), false);
}

ZProgramLayerItem::FilePtr ZProgramLayerItem::takeFileItem(ZProgramFileItemBase *file)
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).data() != file)
            continue;
        FilePtr held = m_files.at(i);
        file->setLayer(nullptr);
        m_files.removeAt(i);
        zmsg::post<ZMsg::LayerFilesChanged>(nullptr, m_program, false);
        return held;
    }
    return FilePtr();
}

bool ZProgramLayerItem::removeFileItem(ZProgramFileItemBase *file, bool flag)
{
    Q_UNUSED(flag)
    if (!file || !ZSafeObjectRegistry::instance()->isAlive(file))
        return false;
    if (!file->tryLockForWrite())
        return false;
    file->unlock();
    if (file->layer() != this)
        return false;

    zmsg::post<ZMsg::FileDeleted>(file, file, false);
    const FilePtr held = takeFileItem(file);
    file->unregister();

    QMutexLocker locker(&m_mutex);
    if (m_program) {
        ZMediaItemBase *media = file->mediaItem();
        IZorvaneMedia *core = file->coreObj();
        if (m_program->isOutput() && media && ZShowEngine::mediaOps(core)) {
            bool heardElsewhere = false;
            for (ZCoreMediaUser *user : media->usersOfCore(core)) {
                auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
                if (other && other != file && other->program() && other->program()->isOutput())
                    heardElsewhere = true;
            }
            if (!heardElsewhere && !zprogramlayer::keepsSound(file))
                ZShowEngine::mediaOps(core)->EnableStream(1, 0);
        }
        m_program->deleteRenderItem(file->renderItem());
        if (file->fileUsersOfCore(false).isEmpty() && !zprogramlayer::keepsSound(file)) {
            const bool sync = file->isSyncEnabled();
            file->setSyncEnabled(false);
            file->setAudioEnabled(false, true);
            file->setSyncEnabled(sync);
        }
        m_program->updateDuration();
    }
    ZRenderRectManager::instance()->removeRenderRectByOwner(file);
    file->releaseAllCores();
    return true;
}

ZProgramFileItemBase *ZProgramLayerItem::createFileItem(const ZDataPack &pack, IZorvaneMedia *core, bool flag)
{
    ZProgramManager *manager = ZProgramManager::instance();
    return manager ? manager->createFileItemFromPack(pack, core, this, flag, true) : nullptr;
}

void ZProgramLayerItem::clear()
{
    for (const FilePtr &file : files())
        removeFileItem(file.data(), true);
    // A file item in use on another thread at this moment keeps its place, so that its removal
    // steps (engine render item, rectangles, engine objects) still run when it is removed later;
    // only items that are gone or belong elsewhere leave the list here.
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<FilePtr> dropped;
    {
        QMutexLocker locker(&m_mutex);
        for (int i = int(m_files.size()) - 1; i >= 0; --i) {
            ZProgramFileItemBase *file = m_files.at(i).data();
            if (!registry->isAlive(file) || file->layer() != this)
                dropped.append(m_files.takeAt(i));
        }
    }
    for (const FilePtr &file : dropped) {
        if (file->layer() == this)
            file->setLayer(nullptr);
    }
    for (ZControlItem *control : m_controls)
        control->setLayer(nullptr);
    m_controls.clear();
}

void ZProgramLayerItem::gatherKeyPoints(QVector<int> &points) const
{
    for (const FilePtr &file : files())
        points.append(file->offsetTime());
    for (ZControlItem *control : m_controls)
        points.append(control->offsetTime());
}

int ZProgramLayerItem::getMinDuration() const
{
    int longest = 0;
    for (const FilePtr &file : files()) {
        const ZPlayProperty property = file->playProperty();
        longest = qMax(longest, int(property.offset) + int(property.length));
    }
    for (ZControlItem *control : m_controls)
        longest = qMax(longest, control->offsetTime());
    return longest;
}

void ZProgramLayerItem::setName(const QString &name)
{
    changeField(&st_ProgramLayerInfoStru::name, name);
}

void ZProgramLayerItem::setMute(bool mute)
{
    changeField(&st_ProgramLayerInfoStru::mute, mute);
}

void ZProgramLayerItem::setVisible(bool visible)
{
    changeField(&st_ProgramLayerInfoStru::visible, visible);
}

void ZProgramLayerItem::setHeight(int height)
{
    changeField(&st_ProgramLayerInfoStru::height, height);
}

void ZProgramLayerItem::runChange(const st_ProgramLayerInfoStru &info)
{
    emit ZShowFlowEvents::instance()->layerChangeRequested(this, info);
}

void ZProgramLayerItem::applyInfo(const st_ProgramLayerInfoStru &info)
{
    if (info.visible != m_info.visible) {
        for (const FilePtr &file : files()) {
            if (ZRenderRectBase *rect = file->renderRect())
                rect->setFrameVisible(info.visible && file->isTimeInSpan(-1), false);
        }
    }
    const QString oldGuid = m_info.guid;
    m_info = info;
    if (m_info.guid != oldGuid)
        setGuid(m_info.guid);
}
