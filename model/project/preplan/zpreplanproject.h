#pragma once

#include <functional>

#include <QPixmap>
#include <QString>

#include "base/core/zglobal.h"

// What the pre-plans ask of the open project: its folder and the pictures it keeps by name. The
// project manager installs the answers when it is made (model/project/document); until then there
// is no folder and no picture, and a picture given is dropped, as with no project open. Main thread.
namespace ZPrePlanProject {

struct Answers
{
    std::function<QString()> folder;
    std::function<QPixmap(const QString &name)> image;
    std::function<void(const QString &name, const QPixmap &picture)> setImage;
    std::function<void(const QString &name)> removeImage;
};

// Installs the answers (replacing those before).
ZV_EXPORT void install(const Answers &answers);
// The open project's folder; empty with none.
ZV_EXPORT QString folder();
// The project's picture of the name; null with none.
ZV_EXPORT QPixmap image(const QString &name);
// Keeps the picture under the name in the project.
ZV_EXPORT void setImage(const QString &name, const QPixmap &picture);
// Drops the project's picture of the name (only while the project is open).
ZV_EXPORT void removeImage(const QString &name);

} // namespace ZPrePlanProject
