#pragma once

#include <QObject>
#include <QPointer>

#include "zdatapack.h"
#include "zglobal.h"
#include "zsafeobject.h"

class ZProgramLayerItem;

// A control item of the time line: a named time point on a layer ("offsettime" in ms), made from
// its "ctrl" pack and registered under the pack's "guid" (a new one when it has none). Owned by the
// time line; leaves its layer's control list when destroyed.
class ZV_EXPORT ZControlItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    explicit ZControlItem(const ZDataPack &pack, QObject *parent = nullptr);
    ~ZControlItem() override;

    // Also writes the pack's "guid".
    void setGuid(const QString &guid) override;
    QString name() const;
    int offsetTime() const;
    // Instruction kind: 0 jump, 1 pause, 2 stop, 3 play.
    int type() const;
    // Copies "type", "offsettime", "name", "play", "isSeekTime", "seekTime" and "seekLabel" of the
    // pack; the GUID and the layer stay.
    void applyPack(const ZDataPack &pack);
    // Leaves the current layer (its list and its program's labels) for the layer and joins it;
    // false when the layer is the current one or null.
    bool moveToLayer(ZProgramLayerItem *layer);
    ZDataPack pack() const { return m_pack; }

    ZProgramLayerItem *layer() const { return m_layer.data(); }
    void setLayer(ZProgramLayerItem *layer) { m_layer = layer; }

private:
    ZDataPack m_pack;
    QPointer<ZProgramLayerItem> m_layer;
};

// Binds a control item to a layer and makes it a label of the layer's program.
ZV_EXPORT void attachControlItem(ZControlItem *control, ZProgramLayerItem *layer);
