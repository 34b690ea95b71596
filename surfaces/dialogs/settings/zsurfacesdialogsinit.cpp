#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

void initSurfacesDialogs()
{
    installPictureProgress();
    installProjectTransferPage();
    installComList();
    installPushStreamForm();
    installPasswordPrompt();
    installScheduledTaskDialog();
}
