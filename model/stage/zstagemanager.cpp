#include "model/stage/zstagemanager.h"

#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"

namespace zstagemanager {

// Delivered at once; nothing once the message engine has been released at shutdown.
template <int Id, class... Payload>
void send(Payload &&...payload)
{
    if (ZMsgEngine::instance())
        zmsg::post<Id>(nullptr, std::forward<Payload>(payload)..., false);
}

} // namespace zstagemanager

ZStageManager::ZStageManager()
{
    autoRelease = true;
}

ZStageManager::~ZStageManager()
{
    clear();
}

void ZStageManager::createDefaultStages()
{
    ZStageManager *manager = ZStageManager::instance();
    if (!ZSafeObjectRegistry::instance()->find(ZStageIds::OutputStage))
        manager->createStage(ZStageIds::OutputStage, QStringLiteral("RealStage"));
    if (!ZSafeObjectRegistry::instance()->find(ZStageIds::PreeditStage))
        manager->createStage(ZStageIds::PreeditStage, QStringLiteral("PreeditStage"));
}

ZStageItem *ZStageManager::createStage(const QString &id, const QString &name)
{
    if (ZStageItem *existing = findStage(id))
        return existing;
    auto *stage = new ZStageItem(id, name);
    {
        QWriteLocker locker(&m_lock);
        m_stages.append(QSharedPointer<ZStageItem>(stage));
    }
    if (id == ZStageIds::OutputStage)
        m_current = stage;
    if (id == ZStageIds::OutputStage || id == ZStageIds::PreeditStage)
        zstagemanager::send<ZMsg::StageCreated>(stage);
    return stage;
}

void ZStageManager::addStage(ZStageItem *stage)
{
    if (!stage || stages([stage](ZStageItem *s) { return s == stage; }).size() > 0)
        return;
    QWriteLocker locker(&m_lock);
    m_stages.append(QSharedPointer<ZStageItem>(stage, [](ZStageItem *) {}));
}

void ZStageManager::removeStage(const QString &id)
{
    if (auto *stage = dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(id)))
        removeStage(stage);
}

void ZStageManager::removeStage(ZStageItem *stage)
{
    if (!stage || stages([stage](ZStageItem *s) { return s == stage; }).isEmpty())
        return;
    zstagemanager::send<ZMsg::StageRemoved>(stage);
    if (m_current == stage)
        setCurrentStage(nullptr);
    QSharedPointer<ZStageItem> dropped;
    {
        QWriteLocker locker(&m_lock);
        for (int i = 0; i < m_stages.size(); ++i) {
            if (m_stages.at(i).data() == stage) {
                dropped = m_stages.takeAt(i);
                break;
            }
        }
    }
}

int ZStageManager::stageCount() const
{
    return m_stages.size();
}

ZStageItem *ZStageManager::findStage(const QString &id) const
{
    QReadLocker locker(&m_lock);
    for (const QSharedPointer<ZStageItem> &stage : m_stages) {
        if (stage->guid() == id)
            return stage.data();
    }
    return nullptr;
}

QList<ZStageItem *> ZStageManager::stages(const StagePredicate &predicate) const
{
    QReadLocker locker(&m_lock);
    QList<ZStageItem *> result;
    for (const QSharedPointer<ZStageItem> &stage : m_stages) {
        if (!predicate || predicate(stage.data()))
            result.append(stage.data());
    }
    return result;
}

void ZStageManager::setCurrentStage(ZStageItem *stage)
{
    if (stage == m_current)
        return;
    m_current = stage;
    zstagemanager::send<ZMsg::StagesOpened>();
}

void ZStageManager::clear()
{
    setCurrentStage(nullptr);
    for (ZStageItem *stage : stages())
        zstagemanager::send<ZMsg::StageRemoved>(stage);
    QList<QSharedPointer<ZStageItem>> dropped;
    {
        QWriteLocker locker(&m_lock);
        dropped.swap(m_stages);
    }
    dropped.clear();
    zstagemanager::send<ZMsg::StagesCleared>();
}

ZStageManager *StageManagerGetter()
{
    return ZStageManager::instance();
}
