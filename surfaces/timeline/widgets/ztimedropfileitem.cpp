#include "surfaces/timeline/widgets/ztimedropfileitem.h"

#include <QPainter>

#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinedropfile.h"

ZTimeDropFileItem::ZTimeDropFileItem(const QMimeData *mime, ZTimeLayerItem *row, QObject *parent)
    : ZTimeCellItem(nullptr, row, parent)
{
    m_dropFile = new ZTimeLineDropFile(mime);
    m_mirror = m_dropFile;
}

ZTimeDropFileItem::~ZTimeDropFileItem()
{
    delete m_dropFile;
}

void ZTimeDropFileItem::setShown(bool shown)
{
    m_shown = shown;
    if (m_row)
        m_row->updateTimePart();
}

int ZTimeDropFileItem::duration() const
{
    return m_dropFile->duration();
}

void ZTimeDropFileItem::moveTo(int time, bool)
{
    m_dropStart = time;
    if (m_row)
        m_row->updateTimePart();
}

void ZTimeDropFileItem::paint(QPainter &painter, const ZTimeCellPaintContext &context)
{
    if (!m_shown || !context.timeLine)
        return;
    painter.save();
    ZTimeFileItem::paintStrip(painter, context, context.timeLine->timeToX(m_dropStart),
                              context.timeLine->timeToX(m_dropStart + duration()), m_dropFile->thumbnail(),
                              m_dropFile->name());
    painter.restore();
}
