#pragma once

#include <QObject>
#include <QPointer>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "base/core/zsafeobject.h"

class ZProgramLayerItem;

// Kinds of a time-line instruction.
enum ControlType { ControlJump = 0, ControlPause = 1, ControlStop = 2, ControlPlay = 3, ControlOther = 4 };

// A time-line instruction on a layer: a named time point ("offsettime", ms from the program's
// start) with its jump target. Its fields are bound into its "ctrl" pack, which hangs under its
// layer's pack while attached, so it is saved and copied with the layer. Setters run a change
// command when a value changes. Main thread.
class ZV_EXPORT ZControlItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    // A fresh item: plays after a jump to time 0. The creating command sets the GUID.
    ZControlItem(int type, int offsetTime, const QString &name, QObject *parent = nullptr);
    // Takes the values of the pack, which becomes the item's bound pack, and the GUID its "guid"
    // holds (a new one when it holds none).
    explicit ZControlItem(const ZDataPack &pack, QObject *parent = nullptr);
    // Leaves its layer's list and its program's labels, and takes its pack off the layer's pack.
    ~ZControlItem() override;

    QString name() const { return m_name; }
    int type() const { return m_type; }
    int offsetTime() const { return m_offsetTime; }
    bool play() const { return m_play; }
    bool isSeekTime() const { return m_isSeekTime; }
    int seekTime() const { return m_seekTime; }
    QString seekLabel() const { return m_seekLabel; }
    ZProgramLayerItem *layer() const { return m_layer.data(); }

    // Setters: store a changed value and run a change command; an unchanged value does nothing.
    void setName(const QString &name);
    void setType(int type);
    void setOffsetTime(int ms);
    // Jumps to the label; seekTime keeps its value.
    void setSeekLabel(bool play, const QString &label);
    // Jumps to the time; seekLabel keeps its value.
    void setSeekTime(bool play, int ms);

    // The bound "ctrl" pack (live values).
    ZDataPack pack() const { return m_binder.pack(); }
    // A new "ctrl" pack with copies of the bound values plus "layerIndex".
    ZDataPack toPack() const;
    // Applies a snapshot: missing keys store 0, empty text or false; GUID and layer stay.
    void fromPack(const ZDataPack &pack);
    // Moves to another layer of the same program and runs a change command; the same layer
    // does nothing. Returns whether it moved.
    bool changeLayer(ZProgramLayerItem *layer);

    // Only for the layer when it lets its items go.
    void setLayer(ZProgramLayerItem *layer) { m_layer = layer; }

private:
    void bindKeys();
    void runChange();

    int m_type = 0;
    int m_offsetTime = 0;
    QString m_name;
    bool m_play = true;
    bool m_isSeekTime = true;
    int m_seekTime = 0;
    QString m_seekLabel;
    QString m_packGuid;
    QPointer<ZProgramLayerItem> m_layer;
    ZBinder m_binder;
};

// Binds an item to a layer: its list, its program's labels, and its pack as the layer pack's last
// child.
ZV_EXPORT void attachControlItem(ZControlItem *control, ZProgramLayerItem *layer);
