#pragma once

#include <QMutex>
#include <QObject>
#include <functional>

#include "zinstance.h"

class IZorvaneProgram;

// The process-wide program manager.
class ZV_EXPORT ZProgramManager : public QObject, public Instance<ZProgramManager>
{
    Q_OBJECT
    friend class Instance<ZProgramManager>;

public:
    // Finds the program item of an engine program; supplied by the program container.
    using ProgramContainer = std::function<QObject *(IZorvaneProgram *)>;

    void setProgramContainer(const ProgramContainer &container);
    // The program item that owns the engine program; null without a container or such a
    // program. Any thread.
    QObject *programOfCore(IZorvaneProgram *engineProgram) const;

private:
    ZProgramManager();

    ProgramContainer m_container;
    mutable QMutex m_mutex;
};
