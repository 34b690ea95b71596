#include "model/project/preplan/zpreplanproject.h"

#include "base/core/zinstalledhook.h"

namespace zpreplanproject {
using Installed = ZInstalledHook<ZPrePlanProject::Answers>;
} // namespace zpreplanproject

namespace ZPrePlanProject {

void install(const Answers &answers)
{
    zpreplanproject::Installed::install(answers);
}

QString folder()
{
    const Answers &answers = zpreplanproject::Installed::get();
    return answers.folder ? answers.folder() : QString();
}

QPixmap image(const QString &name)
{
    const Answers &answers = zpreplanproject::Installed::get();
    return answers.image ? answers.image(name) : QPixmap();
}

void setImage(const QString &name, const QPixmap &picture)
{
    const Answers &answers = zpreplanproject::Installed::get();
    if (answers.setImage)
        answers.setImage(name, picture);
}

void removeImage(const QString &name)
{
    const Answers &answers = zpreplanproject::Installed::get();
    if (answers.removeImage)
        answers.removeImage(name);
}

} // namespace ZPrePlanProject
