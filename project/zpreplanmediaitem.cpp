#include "zpreplanmediaitem.h"

#include "zprogramitem.h"

ZPrePlanMediaItem::ZPrePlanMediaItem(std::unique_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZMediaItemBase(std::move(info), parent)
{
}

ZPrePlanMediaItem *ZPrePlanMediaItem::cloneSource(bool followChain) const
{
    ZPrePlanMediaItem *source = m_cloneSource.data();
    while (followChain && source && source->m_cloneSource)
        source = source->m_cloneSource.data();
    return source;
}

QList<ZProgramItem *> ZPrePlanMediaItem::programs(bool withClones) const
{
    Q_UNUSED(withClones)
    QList<ZProgramItem *> list;
    for (const QPointer<QObject> &program : m_programs) {
        if (auto *item = qobject_cast<ZProgramItem *>(program.data()))
            list.append(item);
    }
    return list;
}

void ZPrePlanMediaItem::recordProgram(ZProgramItem *program)
{
    for (const QPointer<QObject> &known : m_programs) {
        if (known == program)
            return;
    }
    m_programs.append(program);
}
