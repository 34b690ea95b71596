#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide program manager.
class ZV_EXPORT ZProgramManager : public QObject, public Instance<ZProgramManager>
{
    Q_OBJECT
    friend class Instance<ZProgramManager>;

public:
    // The program item that owns the engine program; null without a program container.
    QObject *programOfCore(void *engineProgram) const;

private:
    ZProgramManager();
};
