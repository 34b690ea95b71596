#pragma once

#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QVector>
#include <vector>

#include "base/core/zbinder.h"
#include "surfaces/timeline/effects/zeffectattribute.h"
#include "surfaces/timeline/effects/zeffectline.h"
#include "base/core/zglobal.h"

class ZProgramFileItemBase;
class ZTimeLine;

// One time effect of a program file item: a kind of the catalogue with one key-frame line per
// attribute. Its "effectItem" pack ("type") holds the lines' "effectLine" packs. Made only by the
// catalogue; owned by the file's time effects. Main thread.
class ZV_EXPORT ZEffectItem : public QObject
{
    Q_OBJECT

public:
    ZEffectItem(int type, const QString &name, ZProgramFileItemBase *file);

    // The time-effect id (0 to 25) and display name of the kind.
    int type() const { return m_type; }
    QString name() const { return m_name; }
    ZProgramFileItemBase *fileItem() const { return m_file; }

    // Builds one line per attribute, flat at its value, and the pack. Called once.
    void setup(const QVector<_Attribute> &attributes, const QVector<double> &values);
    // One value per line at the program time.
    QVector<double> valuesAt(int ms) const;
    // Writes the value at the program's time pointer: keyed unless onlyIfAnimated and no line
    // has key frames.
    void setValue(int index, double value, bool onlyIfAnimated);
    // Key frames 0 at the file's start and 100 at start + length, on every line.
    void fadeIn(int length);
    // Key frames 0 at the file's end and 100 at end - length.
    void fadeOut(int length);

    struct Near
    {
        QList<std::vector<ZEffectLine::Pos>> points; // per line
        bool anyUnselected = false;
    };
    // Key frames within 5 px of x, per line.
    Near pointsNear(const ZTimeLine *scale, int x) const;
    bool hasPointsNear(const ZTimeLine *scale, int x) const;

    QSharedPointer<ZEffectLine> line(int index) const { return m_lines.value(index); }
    int lineCount() const { return m_lines.size(); }
    ZDataPack pack() const { return m_binder.pack(); }
    // Binds to a stored "effectItem" pack: its children feed the lines in order.
    void setPack(const ZDataPack &pack);
    // Start and end of the file on its program's time line, ms (0, 0 without a file).
    QPair<int, int> timeRange() const;

private:
    // On every line: a key frame 0 at silent, then one 100 at full.
    void fadeBetween(int silent, int full);

    int m_type = 0;
    QString m_name;
    ZProgramFileItemBase *m_file = nullptr;
    QVector<QSharedPointer<ZEffectLine>> m_lines;
    ZBinder m_binder;
};
