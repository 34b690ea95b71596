#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zcontrolitem.h"

class ZTimeControlItem;
class ZTimeLineLayer;

// The mirror of one control item with its cell. Main thread.
class ZV_EXPORT ZTimeLineControl : public QObject
{
    Q_OBJECT

public:
    ZTimeLineControl(ZTimeLineLayer *layer, ZControlItem *control, QObject *parent = nullptr);
    ~ZTimeLineControl() override;

    ZControlItem *control() const { return m_control; }
    ZTimeLineLayer *layer() const { return m_layer; }
    void setLayer(ZTimeLineLayer *layer) { m_layer = layer; }
    ZTimeControlItem *cell() const { return m_cell; }
    void setCell(ZTimeControlItem *cell) { m_cell = cell; }

    void moveToLayer(ZTimeLineLayer *layer);
    ZDataPack toPack() const;
    QString name() const;
    int offsetTime() const;
    void setOffsetTime(int ms);
    // The picture of the item's kind; empty for an unknown kind.
    QPixmap icon() const;

private:
    QPointer<ZControlItem> m_control;
    ZTimeLineLayer *m_layer;
    ZTimeControlItem *m_cell = nullptr;
};
