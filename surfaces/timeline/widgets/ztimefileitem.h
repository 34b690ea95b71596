#pragma once

#include "surfaces/timeline/widgets/ztimecellitem.h"

class ZEffectItem;
class ZTimeLineFile;

// The cell of a program file item: a strip of its thumbnail and name from start to end.
class ZV_EXPORT ZTimeFileItem : public ZTimeCellItem
{
    Q_OBJECT

public:
    ZTimeFileItem(ZTimeLineFile *file, ZTimeLayerItem *row, QObject *parent = nullptr);

    ZTimeLineFile *file() const;
    ZEffectItem *shownEffect() const { return m_shownEffect; }

    void paint(QPainter &painter, const ZTimeCellPaintContext &context) override;
    int startTime() const override;
    int duration() const override;
    void setBeginTime(int time, bool follow) override;
    void setEndTime(int time) override;
    void moveTo(int time, bool follow) override;
    void moveToLayer(ZTimeLayerItem *row) override;
    void commitPosition() override;
    ZDataPack cellPack() const override;

    // The media strip (thumbnail and name repeated) of a cell from x0 to x1, outlined by state.
    static void paintStrip(QPainter &painter, const ZTimeCellPaintContext &context, int x0, int x1,
                           const QPixmap &thumbnail, const QString &name);

signals:
    void offsetChanged();

private:
    void onEffectSwitch(int id, bool on);
    void apply(qint64 start, qint64 length, bool follow, bool refresh);

    ZEffectItem *m_shownEffect = nullptr;
};
