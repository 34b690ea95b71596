#include "zmediaitembase.h"

#include <QElapsedTimer>
#include <QThread>

#include <QEvent>
#include <tuple>

#include "ivideoplayercom.h"
#include "zanydataevent.h"
#include "zmediamanager.h"
#include "izorvanefile.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"

ZMediaItemBase::ZMediaItemBase(std::unique_ptr<st_MediaInfoStru> info, QObject *parent)
    : QObject(parent), m_info(info ? std::move(info) : std::make_unique<st_MediaInfoStru>())
{
    if (m_info->resourceid.isEmpty())
        m_info->resourceid = ZSafeObjectRegistry::createGuid();
    m_videoProperty.alpha = 1.0f;
    m_playProperty.length = m_info->duration;
    setGuid(m_info->resourceid);
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->addItem(this);
}

ZMediaItemBase::ZMediaItemBase(QObject *parent) : ZMediaItemBase(nullptr, parent) {}

ZMediaItemBase::~ZMediaItemBase()
{
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->removeItem(this);
    unregister();
    dropAllCores(this);
}

void ZMediaItemBase::inOutRange(int &in, int &out) const
{
    in = -1;
    out = -1;
}

IZorvaneMedia *ZMediaItemBase::makeCore(int previewMode)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return nullptr;
    IZorvaneFile *file = nullptr;
    if (engine->CreateFileW(&file) < 0 || !file)
        return nullptr;
    file->SetVideoPreviewMode(tagVideoPreviewMode(previewMode));
    const std::u16string path = m_info->path.toStdU16String();
    file->OpenFile(path.c_str());
    file->Open(1);
    IZorvaneMedia *core = file;
    m_files.append(qMakePair(core, file));
    // The engine's play states find their media item through the media manager; the entry does
    // not own the item and goes with the object.
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->setItemOfCore(file, QSharedPointer<ZMediaItemBase>(this, [](ZMediaItemBase *) {}));
    return core;
}

void ZMediaItemBase::destroyCore(IZorvaneMedia *core)
{
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).first != core)
            continue;
        IZorvaneFile *file = m_files.takeAt(i).second;
        if (ZMediaManager *manager = ZMediaManager::instance())
            manager->setItemOfCore(file, QSharedPointer<ZMediaItemBase>());
        file->Close();
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveFile(file);
        file->Release();
        return;
    }
}

namespace zmediaitembase {
constexpr qint64 ReopenWaitMs = 2000;
constexpr unsigned long ReopenStepMs = 5;
} // namespace zmediaitembase

int ZMediaItemBase::openCore(IZorvaneMedia *core)
{
    for (const auto &entry : m_files) {
        if (entry.first != core)
            continue;
        const std::u16string path = m_info->path.toStdU16String();
        const HRESULT chosen = entry.second->OpenFile(path.c_str());
        if (chosen < 0)
            return int(chosen);
        // The engine refuses to open while the close before it is still running on its thread.
        QElapsedTimer waited;
        waited.start();
        HRESULT opened = entry.second->Open(1);
        while (opened < 0 && waited.elapsed() < zmediaitembase::ReopenWaitMs) {
            QThread::msleep(zmediaitembase::ReopenStepMs);
            opened = entry.second->Open(1);
        }
        return int(opened);
    }
    return ZCoreMediaCreator::openCore(core);
}

void ZMediaItemBase::initStateChanged(int state)
{
    emit initStateChangedSignal(state);
}

void ZMediaItemBase::customEvent(QEvent *event)
{
    if (int(event->type()) == 1616) {
        const auto report = static_cast<ZAnyDataEvent *>(event)->value<std::tuple<PLAYER_STATE, IZorvaneFile *>>(
            std::make_tuple(PS_READY, static_cast<IZorvaneFile *>(nullptr)));
        if (IZorvaneFile *file = std::get<1>(report))
            notifyCoreStatus(file, std::get<0>(report));
        return;
    }
    QObject::customEvent(event);
}
