// Render effects, time effects and image inputs of a render rectangle.

#include "model/rects/zrenderrectbase.h"

#include "engine/core/izorvanerenderitem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/effects/irenderrectfile.h"
#include "model/effects/ieffectcurves.h"

namespace zrenderrecteffects {

// One parameter assignment: p[param] = v[value] * scale + offset; reciprocal: p = 1 / v.
struct Assign
{
    int param;
    int value;
    double scale;
    double offset;
    bool reciprocal;
    bool counts;
};

struct TypeRule
{
    int type;
    int maskBit;
    QVector<Assign> assigns;
};

Assign div(int param, int value, double by)
{
    return Assign{param, value, 1.0 / by, 0, false, true};
}

const QVector<TypeRule> &rules()
{
    static const QVector<TypeRule> table = [] {
        QVector<TypeRule> t;
        t.append({1, 17, {div(0, 0, 255), div(1, 1, 255), div(2, 2, 255), div(3, 3, 1)}});
        t.append({9, 25, {div(1, 0, 100), div(0, 1, 100), div(2, 2, 100), div(3, 3, 100),
                          Assign{4, 4, 1, 0, true, true}, Assign{5, 5, 1, 0, true, true}}});
        t.append({10, 26, {div(0, 0, 100), div(1, 1, 255), div(2, 2, 255), div(3, 3, 255), div(4, 4, 100)}});
        t.append({11, 27, {div(0, 0, 100), div(1, 1, 100), div(3, 2, 100), div(2, 3, 1)}});
        t.append({12, 28, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 100), div(3, 3, 1)}});
        t.append({13, 29, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 1), div(3, 3, 1)}});
        t.append({14, 30, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 100)}});
        t.append({15, 32, {div(2, 0, 100), div(3, 1, 100), div(0, 2, 100), div(1, 3, 1), div(4, 4, 2000)}});
        t.append({16, 37, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 100)}});
        t.append({17, 38, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 100)}});
        t.append({18, 39, {div(0, 0, 10)}});
        t.append({19, 40, {div(0, 0, 255), div(1, 1, 255), div(2, 2, 255), div(3, 3, 1), div(4, 4, 1), div(5, 5, 1)}});
        t.append({20, 41, {Assign{0, 0, -100, 5500, false, true}, div(1, 1, 100), div(2, 2, 100)}});
        t.append({21, 42, {Assign{0, 0, -100, 5500, false, true}, div(1, 1, 1)}});
        t.append({23, 44, {div(0, 0, 100), div(1, 1, 100), div(2, 2, 100)}});
        t.append({24, 45, {div(0, 0, 100)}});
        t.append({25, 46, {Assign{0, -1, 0, 1.0, false, false}, Assign{1, 0, 1.0 / 200, 100.0 / 200, false, true},
                           Assign{2, 1, 1.0 / 200, 100.0 / 200, false, true},
                           Assign{3, 2, 1.0 / 200, 100.0 / 200, false, true}}});
        t.append({26, 47, {div(1, 0, 100), div(2, 1, 100), div(3, 2, 100), div(4, 3, 100)}});
        t.append({27, 48, {div(0, 0, 255), div(1, 1, 255), div(2, 2, 255), div(3, 3, 100), div(4, 4, 1), div(5, 5, 1),
                           div(6, 6, 1), div(7, 7, 1)}});
        TypeRule senior{29, 49, {}};
        for (int i = 0; i < 15; ++i)
            senior.assigns.append(div(i, i, 100));
        t.append(senior);
        return t;
    }();
    return table;
}

const TypeRule *ruleOf(int type)
{
    for (const TypeRule &rule : rules()) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

// Applies the rule to the parameters; true when a counted parameter changed. Missing values or
// parameters, and a zero under a reciprocal, leave the parameter as it is.
bool apply(const TypeRule &rule, const QVector<double> &v, RenderEffectParams &params)
{
    bool changed = false;
    for (const Assign &a : rule.assigns) {
        if (a.param >= params.size())
            continue;
        double value = 0;
        if (a.value < 0) {
            value = a.offset;
        } else {
            if (a.value >= v.size())
                continue;
            const double x = v.at(a.value);
            if (a.reciprocal) {
                if (x == 0)
                    continue;
                value = 1.0 / x;
            } else {
                value = x * a.scale + a.offset;
            }
        }
        const QVariant next(value);
        if (a.counts && params.at(a.param).value != next)
            changed = true;
        params[a.param].value = next;
    }
    return changed;
}

} // namespace zrenderrecteffects

ZRenderEffectObj *ZRenderRectBase::addRenderEffectObj(int type, const RenderEffectParams &params)
{
    if (ZRenderEffectObj *existing = renderEffectObj(type))
        return existing;
    auto effect = QSharedPointer<ZRenderEffectObj>::create(type);
    effect->bindRenderRect(this);
    effect->setParams(params, true);
    if (m_info.renderItem && effect->effCore())
        m_info.renderItem->AddEffect(effect->effCore());
    QWriteLocker locker(&m_effectLock);
    m_effects.append(effect);
    return effect.data();
}

void ZRenderRectBase::addRenderEffectObj(ZRenderEffectObj *effect)
{
    if (!effect)
        return;
    effect->bindRenderRect(this);
    if (m_info.renderItem && effect->effCore())
        m_info.renderItem->AddEffect(effect->effCore());
    QWriteLocker locker(&m_effectLock);
    m_effects.append(QSharedPointer<ZRenderEffectObj>(effect));
}

ZRenderEffectObj *ZRenderRectBase::renderEffectObj(int type) const
{
    QReadLocker locker(const_cast<QReadWriteLock *>(&m_effectLock));
    for (const QSharedPointer<ZRenderEffectObj> &effect : m_effects) {
        if (effect->type() == type)
            return effect.data();
    }
    return nullptr;
}

void ZRenderRectBase::removeRenderEffectObj(int type)
{
    QSharedPointer<ZRenderEffectObj> removed;
    {
        QWriteLocker locker(&m_effectLock);
        for (int i = 0; i < m_effects.size(); ++i) {
            if (m_effects.at(i)->type() != type)
                continue;
            removed = m_effects.takeAt(i);
            if (m_info.renderItem && removed->effCore())
                m_info.renderItem->RemoveEffect(removed->effCore());
            break;
        }
    }
}

void ZRenderRectBase::removeAllRenderEffectObj()
{
    QWriteLocker locker(&m_effectLock);
    if (!m_info.renderItem)
        return;
    for (const QSharedPointer<ZRenderEffectObj> &effect : m_effects) {
        if (effect->effCore())
            m_info.renderItem->RemoveEffect(effect->effCore());
    }
}

QList<QSharedPointer<ZRenderEffectObj>> &ZRenderRectBase::effectObjList(bool lock)
{
    if (lock) {
        m_effectLock.lockForRead();
        m_effectLock.unlock();
    }
    return m_effects;
}

void ZRenderRectBase::setRenderEffectEnabled(int type, bool enabled)
{
    ZRenderEffectObj *effect = renderEffectObj(type);
    if (!m_info.renderItem || !effect || !effect->effCore())
        return;
    m_info.renderItem->SetEffectEnabled(effect->effCore(), enabled ? 1 : 0);
    effect->setEffectEnabled(enabled);
}

void ZRenderRectBase::setRenderEffectLineEdit(int type, bool lineEdit)
{
    ZRenderEffectObj *effect = renderEffectObj(type);
    if (!m_info.renderItem || !effect || !effect->effCore())
        return;
    effect->setEffectLineEdit(lineEdit);
}

void ZRenderRectBase::setRenderEffectParams(int type, const RenderEffectParams &params, bool apply)
{
    ZRenderEffectObj *effect = renderEffectObj(type);
    if (!m_info.renderItem || !effect || !effect->effCore())
        return;
    effect->setParams(params, apply);
}

void ZRenderRectBase::setTimeEffectParams(const IEffectCurves *timeEffect, qint64 time)
{
    if (!timeEffect)
        return;
    quint64 mask = 0;
    {
        QWriteLocker locker(&m_effectLock);
        for (const QSharedPointer<ZRenderEffectObj> &effect : m_effects) {
            const int id = g_EffectTimeLineMap.value(effect->type(), 0);
            if (id == 0)
                continue;
            RenderEffectParams params = effect->getParams();
            const QVector<double> values = timeEffect->valuesAt(id, time);
            bool changed = false;
            const zrenderrecteffects::TypeRule *rule = zrenderrecteffects::ruleOf(effect->type());
            if (rule) {
                changed = zrenderrecteffects::apply(*rule, values, params);
                if (changed)
                    mask |= quint64(1) << rule->maskBit;
            }
            effect->setParams(params, true);
        }
    }
    if (mask == 0)
        return;
    if (IRenderRectFile *file = renderRectFile(this))
        zmsg::post<ZMsg::ProgramFileChanged>(file->rectFileObject(), qint64(mask), true);
}

void ZRenderRectBase::setDeforMapImage(const MEMORY_IMAGE_INFO &image)
{
    if (m_info.renderItem)
        m_info.renderItem->SetDeforMapImage(&image);
}

void ZRenderRectBase::setMergeMapImage(const MEMORY_IMAGE_INFO &image)
{
    if (m_info.renderItem)
        m_info.renderItem->SetMergeMapImage(&image);
}

void ZRenderRectBase::setDeforMapDstRect(const PointRect &rect)
{
    if (m_info.renderItem)
        m_info.renderItem->SetDeforMapDstRect(&rect);
}

void ZRenderRectBase::setDeforMergeEnable(bool enabled)
{
    if (!m_info.renderItem)
        return;
    // The blend page (group 7) has no warp map, the warp page (group 6) no blend map
    if (m_info.mode != 7)
        m_info.renderItem->SetDeforEnable(enabled ? 1 : 0);
    if (m_info.mode != 6)
        m_info.renderItem->SetMergeEnable(enabled ? 1 : 0);
}

void ZRenderRectBase::setForeColor(bool enabled, quint32 color)
{
    if (m_info.renderItem)
        m_info.renderItem->SetForeColor(enabled ? 1 : 0, color);
}

void ZRenderRectBase::setDarkCompensate(bool enabled, quint32 color)
{
    if (m_info.renderItem)
        m_info.renderItem->SetDarkCompensate(enabled ? 1 : 0, color);
}

void ZRenderRectBase::setSpecialShapedEnable(bool enabled)
{
    if (m_info.renderItem)
        m_info.renderItem->SetSpecialShapedEnable(enabled ? 1 : 0);
}

void ZRenderRectBase::setSpecialShapedMapImage(const MEMORY_IMAGE_INFO &image)
{
    if (m_info.renderItem)
        m_info.renderItem->SetSpecialShapedMapImage(&image);
}
