#include "zstagemanager.h"

#include "zstageitem.h"

ZStageManager::ZStageManager()
{
    autoRelease = true;
}

void ZStageManager::addStage(ZStageItem *stage)
{
    if (stage && !m_stages.contains(stage))
        m_stages.append(stage);
}

void ZStageManager::removeStage(ZStageItem *stage)
{
    m_stages.removeOne(stage);
    if (m_current == stage)
        m_current = nullptr;
}

ZStageItem *ZStageManager::findStage(const QString &id) const
{
    for (ZStageItem *stage : m_stages) {
        if (stage->guid().compare(id, Qt::CaseInsensitive) == 0)
            return stage;
    }
    return nullptr;
}

ZStageManager *StageManagerGetter()
{
    return ZStageManager::instance();
}
