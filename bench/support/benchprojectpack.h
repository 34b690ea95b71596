#pragma once

// The pack of a current-format project file for the project benchmarks: its twelve sections
// (2 the media library, 4 the pre-plans, 11 the serialisation map) and a helper for children.
#include <QString>

#include "base/core/zdatapack.h"
#include "model/project/document/zprojectfile.h"

namespace benchprojectpack {

// A new child of the name appended to the parent.
inline ZDataPack child(ZDataPack parent, const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    parent.appendChild(pack);
    return pack;
}

// The project's root with its sections, an empty serialisation map included.
inline ZDataPack projectRoot(const QString &guid)
{
    ZDataPack root;
    root.setName(QStringLiteral("Project"));
    root.setValue(QStringLiteral("project_version"), QStringLiteral("3.9"));
    root.setValue(QStringLiteral("guid"), guid);
    root.setValue(QStringLiteral("project_type"), 0);
    for (const char *name : {"MonitorLayout", "Programs", "Medialibs", "TmpLib", "PrePlanLib", "ProgramLib",
                             "SubProgramLib", "ScheduledTasks", "VideoRecord", "TimeCode", "AudioPlay",
                             "Serialization"})
        child(root, QLatin1String(name));
    root.child(11).setValue(QStringLiteral("data"), ZProjectFile::serializationText({}));
    return root;
}

} // namespace benchprojectpack
