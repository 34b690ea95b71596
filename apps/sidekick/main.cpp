#include "sidekicker.h"
#include "zapplication.h"
#include "base/core/zreleaselist.h"

int main(int argc, char *argv[])
{
    ZApplication app(argc, argv);
    installSidekickTranslation(&app, sidekickLanguage());
    if (app.isAlreadyRunning())
        return 1;
    for (Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo, Qt::UI_AnimateTooltip,
                                Qt::UI_FadeTooltip, Qt::UI_AnimateToolBox})
        QApplication::setEffectEnabled(effect, false);
    int code = 0;
    {
        Sidekicker window;
        window.show();
        code = app.exec();
    }
    // The dispatcher and the worker go after the window: a running conversion is stopped
    runReleaseCallbacks();
    return code;
}
