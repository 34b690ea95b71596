#include "surfaces/timeline/effects/zeffectitem.h"

#include "model/show/st_programfileinfostru.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "surfaces/timeline/effects/ztimeline.h"

ZEffectItem::ZEffectItem(int type, const QString &name, ZProgramFileItemBase *file)
    : m_type(type), m_name(name), m_file(file)
{
}

void ZEffectItem::setup(const QVector<_Attribute> &attributes, const QVector<double> &values)
{
    ZDataPack pack = m_binder.pack();
    pack.setName(QStringLiteral("effectItem"));
    pack.setValue(QStringLiteral("type"), m_type);
    for (int i = 0; i < attributes.size(); ++i) {
        auto line = QSharedPointer<ZEffectLine>::create(this, i, attributes.at(i), values.value(i));
        m_lines.append(line);
        pack.appendChild(line->pack());
        QMetaObject::invokeMethod(line.data(), "updateDisplayRange", Qt::DirectConnection);
    }
}

QVector<double> ZEffectItem::valuesAt(int ms) const
{
    QVector<double> values;
    values.reserve(m_lines.size());
    for (const QSharedPointer<ZEffectLine> &line : m_lines)
        values.append(line->valueAt(ms));
    return values;
}

void ZEffectItem::setValue(int index, double value, bool onlyIfAnimated)
{
    const QSharedPointer<ZEffectLine> target = line(index);
    if (!target)
        return;
    int t = 0;
    if (m_file && m_file->program() && m_file->program()->timeLine())
        t = m_file->program()->timeLine()->pointTime();
    bool keyed = true;
    if (onlyIfAnimated) {
        keyed = false;
        for (const QSharedPointer<ZEffectLine> &l : m_lines)
            keyed = keyed || l->hasKeyFrames();
    }
    target->setValueAt(t, value, keyed);
}

void ZEffectItem::fadeBetween(int silent, int full)
{
    for (const QSharedPointer<ZEffectLine> &l : m_lines) {
        const QPair<int, double> keys[] = {{silent, 0.0}, {full, 100.0}};
        for (const auto &key : keys) {
            const ZEffectLine::Pos point = l->insertPointAt(key.first);
            if (point != l->endPos())
                l->setTimeValue(point, point->time, key.second);
        }
        emit l->lineChanged();
    }
}

void ZEffectItem::fadeIn(int length)
{
    const int start = timeRange().first;
    fadeBetween(start, start + length);
}

void ZEffectItem::fadeOut(int length)
{
    const int end = timeRange().second;
    fadeBetween(end, end - length);
}

ZEffectItem::Near ZEffectItem::pointsNear(const ZTimeLine *scale, int x) const
{
    Near near;
    for (const QSharedPointer<ZEffectLine> &l : m_lines) {
        const QPair<std::vector<ZEffectLine::Pos>, bool> found = l->pointsNear(scale, x);
        near.points.append(found.first);
        near.anyUnselected = near.anyUnselected || found.second;
    }
    return near;
}

bool ZEffectItem::hasPointsNear(const ZTimeLine *scale, int x) const
{
    for (const QSharedPointer<ZEffectLine> &l : m_lines) {
        if (!l->pointsNear(scale, x).first.empty())
            return true;
    }
    return false;
}

void ZEffectItem::setPack(const ZDataPack &pack)
{
    if (!pack.isValid())
        return;
    m_binder.attachPack(pack);
    const int count = qMin(pack.childCount(), m_lines.size());
    for (int i = 0; i < count; ++i)
        m_lines.at(i)->setPack(pack.child(i));
}

QPair<int, int> ZEffectItem::timeRange() const
{
    if (!m_file)
        return {0, 0};
    // The record holds the place on the time line (a stored file's play property starts at 0)
    if (const st_ProgramFileInfoStru *record = m_file->fileInfo())
        return {int(record->offsettime), int(record->offsettime + record->playtime)};
    const ZPlayProperty property = m_file->playProperty();
    const int start = int(property.offset);
    return {start, start + int(property.length)};
}
