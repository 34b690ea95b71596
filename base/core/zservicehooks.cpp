#include "base/core/zservicehooks.h"

#include <QDebug>

int ZServiceHooks::tip(TipKind kind, const QString &title, const QString &text)
{
    if (showTip)
        return showTip(kind, title, text);
    qWarning().noquote() << title << ':' << text;
    return kind == QuestionTip ? No : Ok;
}

bool ZServiceHooks::save()
{
    return saveProject ? saveProject() : true;
}

void ZServiceHooks::close()
{
    if (closeProject)
        closeProject();
}

void ZServiceHooks::updateProgress()
{
    if (showUpdateProgress)
        showUpdateProgress();
}

void ZServiceHooks::reset()
{
    sendMessage = nullptr;
    showTip = nullptr;
    saveProject = nullptr;
    closeProject = nullptr;
    showUpdateProgress = nullptr;
}
