#pragma once

#include "surfaces/timeline/widgets/ztimecellitem.h"

class QMimeData;
class ZTimeLineDropFile;

// Where a media item dragged over a row would land; owns the drag's drop file.
class ZV_EXPORT ZTimeDropFileItem : public ZTimeCellItem
{
    Q_OBJECT

public:
    ZTimeDropFileItem(const QMimeData *mime, ZTimeLayerItem *row, QObject *parent = nullptr);
    ~ZTimeDropFileItem() override;

    ZTimeLineDropFile *dropFile() const { return m_dropFile; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    void paint(QPainter &painter, const ZTimeCellPaintContext &context) override;
    int startTime() const override { return m_dropStart; }
    int duration() const override;
    void moveTo(int time, bool follow) override;
    void moveToLayer(ZTimeLayerItem *) override {}
    ZDataPack cellPack() const override { return ZDataPack(); }

private:
    ZTimeLineDropFile *m_dropFile = nullptr;
    int m_dropStart = 0;
    bool m_shown = true;
};
