#pragma once

#include <QObject>
#include <QPointer>

#include "zglobal.h"

class ZProgramItem;

// The time line of one program: moving its time point tells the program (message 1266 in the
// program's own name, payload the time in ms and a second value).
class ZV_EXPORT ZTimeLine : public QObject
{
    Q_OBJECT

public:
    explicit ZTimeLine(ZProgramItem *program, QObject *parent = nullptr);

    ZProgramItem *program() const;
    int timePoint() const { return m_timePoint; }
    void setTimePoint(int ms, int second = 0);

private:
    QPointer<QObject> m_program;
    int m_timePoint = 0;
};
