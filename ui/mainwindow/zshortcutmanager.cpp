#include "zshortcutmanager.h"

ZShortCutManager::ZShortCutManager()
{
    autoRelease = true;
}
