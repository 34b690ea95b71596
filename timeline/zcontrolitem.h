#pragma once

#include <QObject>
#include <QPointer>

#include "zdatapack.h"
#include "zglobal.h"

class ZProgramLayerItem;

// A control item of the time line: a named time point on a layer ("offsettime" in ms), made from
// its "ctrl" pack. Owned by the time line; leaves its layer's control list when destroyed.
class ZV_EXPORT ZControlItem : public QObject
{
    Q_OBJECT

public:
    explicit ZControlItem(const ZDataPack &pack, QObject *parent = nullptr);
    ~ZControlItem() override;

    QString name() const;
    int offsetTime() const;
    ZDataPack pack() const { return m_pack; }

    ZProgramLayerItem *layer() const { return m_layer.data(); }
    void setLayer(ZProgramLayerItem *layer) { m_layer = layer; }

private:
    ZDataPack m_pack;
    QPointer<ZProgramLayerItem> m_layer;
};

// Binds a control item to a layer and makes it a label of the layer's program.
ZV_EXPORT void attachControlItem(ZControlItem *control, ZProgramLayerItem *layer);
