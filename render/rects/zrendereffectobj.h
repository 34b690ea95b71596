#pragma once

#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>

#include "zglobal.h"

class IZorvaneEffectInstance;
class ZDataPack;
class ZRenderRectBase;

// One named parameter of a render effect.
struct RenderEffectParam
{
    QString name;
    QVariant value;
};
using RenderEffectParams = QList<RenderEffectParam>;

// Render effect type -> timeline effect id of its time effect; 0 or absent: no time effect. Filled
// by the host program while it starts.
ZV_EXPORT extern QMap<int, int> g_EffectTimeLineMap;

// A render effect placed on a render rectangle: its type (E_RenderEffectType), its engine effect
// instance, its parameters in catalogue order, and its switches.
class ZV_EXPORT ZRenderEffectObj
{
public:
    // The catalogue's default parameters of the type and a new engine effect instance of the
    // catalogue's engine name (none for a type the catalogue or the engine does not know).
    explicit ZRenderEffectObj(int type);
    // Parameters as given, without an engine instance.
    ZRenderEffectObj(int type, const RenderEffectParams &params, bool enabled = true);
    // Removes the engine instance from the engine.
    ~ZRenderEffectObj();
    ZRenderEffectObj(const ZRenderEffectObj &) = delete;
    ZRenderEffectObj &operator=(const ZRenderEffectObj &) = delete;

    int type() const { return m_type; }
    // A copy of the parameters, under the object's read lock. Any thread.
    RenderEffectParams getParams() const;
    // Copies the values by position (entries past the current list are appended); with apply each
    // value also goes to the engine instance. Any thread.
    void setParams(const RenderEffectParams &params, bool apply = false);
    IZorvaneEffectInstance *effCore() const { return m_core; }
    // The rectangle that shows the effect.
    void bindRenderRect(ZRenderRectBase *rect) { m_rect = rect; }
    ZRenderRectBase *renderRect() const { return m_rect; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isLineEdit() const { return m_lineEdit; }
    void setLineEdit(bool lineEdit) { m_lineEdit = lineEdit; }

    // An "effect" pack: "name", "type", "enable" true and one key per parameter.
    static ZDataPack getDataPackByParamPackage(int type, const RenderEffectParams &params);
    // The type's default parameters, each replaced by the pack's value of the same name.
    static RenderEffectParams paramsFromPack(const ZDataPack &pack);

private:
    int m_type = 0;
    RenderEffectParams m_params;
    mutable QReadWriteLock m_lock;
    IZorvaneEffectInstance *m_core = nullptr;
    ZRenderRectBase *m_rect = nullptr;
    bool m_enabled = true;
    bool m_lineEdit = false;
};
