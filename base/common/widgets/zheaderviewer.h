#pragma once

#include <QHeaderView>
#include <functional>

#include "base/core/zglobal.h"

// A table header whose sections are painted by a callback once the client installs one.
class ZV_EXPORT ZHeaderViewer : public QHeaderView
{
    Q_OBJECT

public:
    using SectionPainter = std::function<void(QPainter *, const QRect &, int)>;

    explicit ZHeaderViewer(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setSectionPainter(SectionPainter painter);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    SectionPainter m_sectionPainter;
};
