#pragma once

// A current-format project file whose media library holds many clips, each a hard link of its own
// to one file: the large projects of the acceptance road and of the benchmark.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace zvtest {

// Writes the project at path with count clips linked to clip inside folder (made when missing,
// links already there kept); the clips' GUIDs are numbered after guidPrefix (one hex digit).
// False when a link or the file could not be made.
inline bool writeClipProject(const QString &path, const QString &clip, const QString &folder, int count,
                             char guidPrefix = 'C')
{
    QDir().mkpath(folder);
    QByteArray files;
    for (int i = 0; i < count; ++i) {
        const QString link = folder + QStringLiteral("/clip%1.mp4").arg(i, 5, 10, QLatin1Char('0'));
        if (!QFile::exists(link) && ::link(QFile::encodeName(clip).constData(), QFile::encodeName(link).constData()) != 0)
            return false;
        files += QStringLiteral("            <file resourceid=\"{%1%2-0000-4000-8000-000000000059}\" type=\"1\" "
                                "path=\"%3\" width=\"320\" height=\"180\" duration=\"1000\"/>\n")
                     .arg(QLatin1Char(guidPrefix))
                     .arg(i, 7, 10, QLatin1Char('0'))
                     .arg(link)
                     .toUtf8();
    }
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project product=\"Zorvane Vox\" project_version=\"3.9\" "
                     "guid=\"{5C2E0000-0000-4000-8000-000000000059}\" project_type=\"0\">\n";
    // The media library's own group (its GUID is the one the program makes)
    xml += "    <MonitorLayout/>\n    <Programs/>\n    <Medialibs>\n        <MediaGroup name=\"素材\" "
           "guid=\"{B7CB8181-E686-4D41-A7EC-7D686417FCDF}\" type=\"1\" visible=\"true\">\n";
    xml += files + "        </MediaGroup>\n    </Medialibs>\n";
    for (const char *name : {"TmpLib", "PrePlanLib", "ProgramLib", "SubProgramLib", "ScheduledTasks", "VideoRecord", "TimeCode", "AudioPlay"})
        xml += QByteArray("    <") + name + "/>\n";
    xml += "    <Serialization data=\"AAAAAA==\"/>\n</Project>\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size();
}

} // namespace zvtest
