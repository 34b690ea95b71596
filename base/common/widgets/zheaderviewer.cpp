#include "base/common/widgets/zheaderviewer.h"

ZHeaderViewer::ZHeaderViewer(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void ZHeaderViewer::setSectionPainter(SectionPainter painter)
{
    m_sectionPainter = std::move(painter);
}

void ZHeaderViewer::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (m_sectionPainter)
        m_sectionPainter(painter, rect, logicalIndex);
    else
        QHeaderView::paintSection(painter, rect, logicalIndex);
}
