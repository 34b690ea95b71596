// Render effects switched and tuned from a console.
#include "drivers/devices/zvideoprotocol.h"

#include <cmath>

#include "drivers/devices/zdevlog.h"
#include "model/show/zprogramfileitembase.h"
#include "model/project/document/zprojectmanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectobj.h"
#include "actions/user/zfileflows.h"

namespace {


ZRenderEffectObj *effectOf(ZProgramFileItemBase *file, int type)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    return rect ? rect->renderEffectObj(type) : nullptr;
}

} // namespace

QVariant ZVideoProtocol::toConsoleValue(int type, const QString &name, float value, int &maximum, float &step)
{
    maximum = 100;
    step = 1;
    const QString n = name;
    switch (type) {
    case 10:
        if (n == QLatin1String("color_a"))
            return value * 100.f;
        if (n == QLatin1String("border")) {
            maximum = 50;
            return value * 100.f;
        }
        break;
    case 19:
        if (n == QLatin1String("period") || n == QLatin1String("duration"))
            return value;
        break;
    case 20:
        if (n == QLatin1String("period")) {
            maximum = 50;
            return (5500.f - value) / 100.f;
        }
        if (n == QLatin1String("x"))
            return value * 100.f;
        break;
    case 21:
        if (n == QLatin1String("period")) {
            maximum = 50;
            return (5500.f - value) / 100.f;
        }
        if (n == QLatin1String("intensity")) {
            maximum = 1;
            step = 0.01f;
            return float(std::round(value * 100.f) / 100.f);
        }
        break;
    case 28:
        if (n == QLatin1String("period"))
            return value;
        if (n == QLatin1String("borderwidth")) {
            maximum = 500;
            return value;
        }
        break;
    default:
        break;
    }
    return value;
}

namespace {

// The effect value of a console value (the inverse of the table above).
float fromConsoleValue(int type, const QString &n, float c)
{
    switch (type) {
    case 10:
        if (n == QLatin1String("color_a") || n == QLatin1String("border"))
            return c / 100.f;
        break;
    case 20:
        if (n == QLatin1String("period"))
            return 5500.f - c * 100.f;
        if (n == QLatin1String("x"))
            return c / 100.f;
        break;
    case 21:
        if (n == QLatin1String("period"))
            return 5500.f - c * 100.f;
        break;
    default:
        break;
    }
    return c;
}

} // namespace

void ZVideoProtocol::setParamValue(const QString &name, QList<RenderEffectParam> &params, const QVariant &value)
{
    for (RenderEffectParam &param : params) {
        if (param.name == name) {
            param.value = value;
            return;
        }
    }
}

bool ZVideoProtocol::stepParam(int type, const QString &name, QList<RenderEffectParam> &params, int direction)
{
    for (RenderEffectParam &param : params) {
        if (param.name != name)
            continue;
        int maximum = 100;
        float step = 1;
        float c = toConsoleValue(type, name, param.value.toFloat(), maximum, step).toFloat();
        c += float(direction) * step;
        // A little slack for the float steps of 0.01
        if (c < -1e-4f || c > float(maximum) + 1e-4f)
            return false;
        c = qBound(0.f, c, float(maximum));
        param.value = fromConsoleValue(type, name, c);
        return true;
    }
    return false;
}

void ZVideoProtocol::applyConsoleValue(int type, QList<RenderEffectParam> &params, int value)
{
    const float b = qBound(0.f, float(value) / 4050.f, 1.f);
    auto set = [&params](const char *name, const QVariant &v) { setParamValue(QLatin1String(name), params, v); };
    switch (type) {
    case 1: set("r", b); break;
    case 3: set("bx", b >= 0.8f); break;
    case 9: set("left", b); break;
    case 10: set("border", b * 0.5f); break;
    case 11: set("radius", b * 0.5f); break;
    case 12: set("r", b * 0.5f); break;
    case 13: set("offsetAngle", b * 360.f); break;
    case 14: set("r", 2.f * b - 1.f); break;
    case 15: set("centerx", b); break;
    case 16: case 17: set("sampleSpeed", b); break;
    case 18: set("sampleSpeed", b * 10.f); break;
    case 19: set("period", b * 100.f); break;
    case 20: set("period", 5050.f - b * 5000.f); break;
    case 21: set("period", 5500.f - b * 5000.f); break;
    case 23: set("offx", b); break;
    case 24: set("feather", b); break;
    case 25: set("alpha", 1.f - b); break;
    case 26:
        for (const char *name : {"left", "right", "up", "down"})
            set(name, b);
        break;
    case 27: set("distance", b * 200.f); break;
    default: break;
    }
}

bool ZVideoProtocol::switchFileEffect(const QByteArray &frame)
{
    if (!isProjectOpen())
        return false;
    const int entry = arg(frame, 5);
    const int action = arg(frame, 6);
    if (entry == 0 || entry > g_EffectStringList.size() || action > 1)
        return false;
    const EffectCatalogueEntry &row = g_EffectStringList.at(entry - 1);
    const int type = std::get<0>(row);
    const QString engineName = std::get<3>(row);
    bool changed = false;
    for (ZProgramFileItemBase *file : targetFiles()) {
        if (action == 1) {
            zDevLog(QStringLiteral("添加特效: ") + engineName);
            QList<QPair<QString, QVariant>> values;
            for (const RenderEffectParam &param : std::get<4>(row))
                values << qMakePair(param.name, param.value);
            ZFileFlows::addEffect(file, type, values);
        } else {
            zDevLog(QStringLiteral("移除特效: ") + engineName);
            ZFileFlows::removeEffect(file, type);
        }
        changed = true;
    }
    return changed;
}

void ZVideoProtocol::setEffectMask(const QByteArray &frame)
{
    if (!isProjectOpen())
        return;
    const quint8 mask = arg(frame, 6);
    const QList<ZProgramFileItemBase *> files = targetFiles();
    for (int i = 0; i < m_effects.size(); ++i) {
        const bool wanted = mask & (1u << i);
        for (ZProgramFileItemBase *file : files) {
            ZRenderEffectObj *effect = effectOf(file, m_effects.at(i));
            if (effect && effect->getEffectEnabled() != wanted)
                ZFileFlows::enableEffect(file, m_effects.at(i), wanted);
        }
    }
}

void ZVideoProtocol::setEffectValues(const QByteArray &frame)
{
    const int count = arg(frame, 5);
    const int end = frame.size() - 3;
    int pos = 6;
    const QList<ZProgramFileItemBase *> files = targetFiles();
    for (int n = 0; n < count && pos < end; ++n) {
        const int entry = quint8(frame.at(pos));
        if (entry == 0 || entry > g_EffectStringList.size()) {
            ++pos;
            continue;
        }
        if (pos + 2 >= end)
            break; // the value runs past the frame
        const int value = quint8(frame.at(pos + 1)) * 256 + quint8(frame.at(pos + 2));
        pos += 3;
        const int type = std::get<0>(g_EffectStringList.at(entry - 1));
        for (ZProgramFileItemBase *file : files) {
            ZRenderEffectObj *effect = effectOf(file, type);
            if (!effect)
                continue;
            RenderEffectParams params = effect->getParams();
            applyConsoleValue(type, params, value);
            ZFileFlows::modifyEffectParams(file, type, params);
        }
    }
}

void ZVideoProtocol::stepEffectParam(const QByteArray &frame)
{
    if (!isProjectOpen())
        return;
    const int position = arg(frame, 5);
    const int number = arg(frame, 6);
    const int direction = arg(frame, 7) != 0 ? 1 : -1;
    if (position == 0 || position > m_effects.size())
        return;
    const int type = m_effects.at(position - 1);
    if (!m_paramMap.contains(type))
        return;
    const QStringList names = m_paramMap.value(type).split(QLatin1Char(','));
    if (number == 0 || number > names.size())
        return;
    for (ZProgramFileItemBase *file : targetFiles()) {
        ZRenderEffectObj *effect = effectOf(file, type);
        if (!effect || !effect->getEffectEnabled())
            continue;
        RenderEffectParams params = effect->getParams();
        if (stepParam(type, names.at(number - 1), params, direction))
            ZFileFlows::modifyEffectParams(file, type, params);
    }
}
