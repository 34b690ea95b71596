#include "ztimeeffect.h"

#include <QMutex>
#include <algorithm>

#include "zmsgengine.h"

namespace ztimeeffect {

QMutex &defaultsMutex()
{
    static QMutex mutex;
    return mutex;
}

QMap<int, QVector<double>> &defaultValues()
{
    static QMap<int, QVector<double>> values;
    return values;
}

double valueOf(const ZTimeEffect::Line &line, qint64 time)
{
    if (line.isEmpty())
        return 0;
    if (time <= line.first().time)
        return line.first().value;
    for (int i = 1; i < line.size(); ++i) {
        const ZTimeEffect::KeyPoint &a = line.at(i - 1);
        const ZTimeEffect::KeyPoint &b = line.at(i);
        if (time <= b.time) {
            if (b.time == a.time)
                return b.value;
            return a.value + (b.value - a.value) * double(time - a.time) / double(b.time - a.time);
        }
    }
    return line.last().value;
}

} // namespace ztimeeffect

ZTimeEffect::ZTimeEffect(QObject *owner) : QObject(owner)
{
    m_pack.setName(QStringLiteral("TimeEffects"));
}

ZTimeEffect::~ZTimeEffect() = default;

bool ZTimeEffect::hasEffect(int id) const
{
    QReadLocker locker(&m_lock);
    return m_effects.contains(id);
}

QList<int> ZTimeEffect::effectIds() const
{
    QReadLocker locker(&m_lock);
    return m_effects.keys();
}

ZDataPack ZTimeEffect::addEffect(int id, bool notifyOwner)
{
    ZDataPack effect;
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_effects.constFind(id);
        if (found != m_effects.constEnd())
            return *found;
        effect.setName(QStringLiteral("effect"));
        effect.setValue(QStringLiteral("id"), id);
        m_effects.insert(id, effect);
        m_pack.appendChild(effect);
    }
    // Unlocked: listeners may call back
    emit effectSwitch(id, true);
    refreshOwner(id, notifyOwner);
    return effect;
}

void ZTimeEffect::removeEffect(int id, bool notifyOwner)
{
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_effects.find(id);
        if (found == m_effects.end())
            return;
        found->removeFromParent();
        m_effects.erase(found);
        m_lines.remove(id);
    }
    emit effectSwitch(id, false);
    refreshOwner(id, notifyOwner);
}

void ZTimeEffect::refreshOwner(int id, bool notifyOwner)
{
    if (notifyOwner && id == VolumeEffect && parent())
        ZMsgEngine::instance()->postMessageFrom(parent(), 1274, VolumeChanged, false);
}

void ZTimeEffect::setLines(int id, const QVector<Line> &lines)
{
    QVector<Line> sorted = lines;
    for (Line &line : sorted)
        std::stable_sort(line.begin(), line.end(), [](const KeyPoint &a, const KeyPoint &b) { return a.time < b.time; });
    QWriteLocker locker(&m_lock);
    m_lines.insert(id, sorted);
}

QVector<double> ZTimeEffect::valuesAt(int id, qint64 time) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_lines.constFind(id);
    if (found == m_lines.constEnd() || found->isEmpty())
        return defaults(id);
    QVector<double> values;
    values.reserve(found->size());
    for (const Line &line : *found)
        values.append(ztimeeffect::valueOf(line, time));
    return values;
}

void ZTimeEffect::registerDefaults(int id, const QVector<double> &values)
{
    QMutexLocker locker(&ztimeeffect::defaultsMutex());
    ztimeeffect::defaultValues().insert(id, values);
}

QVector<double> ZTimeEffect::defaults(int id)
{
    QMutexLocker locker(&ztimeeffect::defaultsMutex());
    return ztimeeffect::defaultValues().value(id);
}
