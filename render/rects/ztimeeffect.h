#pragma once

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QVector>
#include <QtGlobal>

#include "zdatapack.h"
#include "zglobal.h"

// The time effects of one program file item: which timeline effect ids are switched on, each with
// its pack, and the key-frame curves per id, one line per attribute, each a list of (time, value)
// key points. Values between key points are linear.
class ZV_EXPORT ZTimeEffect : public QObject
{
    Q_OBJECT

public:
    // The owner is the file item the effects belong to (also the QObject parent); may be null.
    explicit ZTimeEffect(QObject *owner = nullptr);
    ~ZTimeEffect() override;

    // Timeline effect id of the volume, whose switch makes the owner refresh.
    static constexpr int VolumeEffect = 3;
    // Change flag the owner refreshes with (message 1274 from the owner).
    static constexpr qint64 VolumeChanged = 0x20000;

    // Whether the id is switched on. Any thread.
    bool hasEffect(int id) const;
    // The ids switched on, ascending. Any thread.
    QList<int> effectIds() const;
    // Switches the id on: its pack (named "effect", "id") becomes the last child of pack(), then
    // effectSwitch(id, true); with notifyOwner and the volume id the owner refreshes. When the id
    // is on already: its pack, and nothing else happens. Main thread.
    ZDataPack addEffect(int id, bool notifyOwner);
    // Switches the id off: its pack leaves pack() and its lines go, then effectSwitch(id, false);
    // with notifyOwner and the volume id the owner refreshes. Nothing when the id is off. Main thread.
    void removeEffect(int id, bool notifyOwner);
    // The packs of the ids switched on, in the order they were switched on.
    ZDataPack pack() const { return m_pack; }

    struct KeyPoint
    {
        qint64 time = 0;
        double value = 0;
    };
    using Line = QVector<KeyPoint>;

    // The lines of a timeline effect id, in attribute order (key points in any order).
    void setLines(int id, const QVector<Line> &lines);
    // One value per line at the time (held before the first and after the last key point); the
    // registered defaults of the id when it has no lines. Any thread.
    QVector<double> valuesAt(int id, qint64 time) const;

    // Default values of a timeline effect id, used while a time effect has no lines for it.
    static void registerDefaults(int id, const QVector<double> &values);
    static QVector<double> defaults(int id);

signals:
    void effectSwitch(int id, bool on);

private:
    void refreshOwner(int id, bool notifyOwner);

    QMap<int, QVector<Line>> m_lines;
    QMap<int, ZDataPack> m_effects;
    ZDataPack m_pack;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
};
