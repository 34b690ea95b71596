#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "zglobal.h"

class ZDataPack;

// One named parameter of a render effect.
struct RenderEffectParam
{
    QString name;
    QVariant value;
};
using RenderEffectParams = QList<RenderEffectParam>;

// A render effect placed on a render rectangle: its type (E_RenderEffectType), its parameters in
// catalogue order, and its switches.
class ZV_EXPORT ZRenderEffectObj
{
public:
    ZRenderEffectObj(int type, const RenderEffectParams &params, bool enabled = true);

    int type() const { return m_type; }
    RenderEffectParams getParams() const { return m_params; }
    void setParams(const RenderEffectParams &params) { m_params = params; }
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
    bool m_enabled = true;
    bool m_lineEdit = false;
};
