#include "surfaces/menus.h"

bool Menus::onMenuExec(int id)
{
    switch (id) {
    case ZMenuId::SaveProject:
        save();
        break;
    case 263:
        pack();
        break;
    case 12:
        return false;
    }
    return true;
}

bool Menus::isMenuItemChecked(int menuId) const
{
    switch (menuId) {
    case ZMenuId::SizeLarge:
    case 4131:
        return true;
    }
    return false;
}

// Other switches of the menus: kinds, modes and the ids of functions that are no menus
Menus *Menus::createMenu(int kind)
{
    switch (kind) {
    case 2:
    case 1360:
        return nullptr;
    }
    return this;
}

int Menus::refresh(int id)
{
    switch (id) {
    case 1387:
        return 1;
    }
    return 0;
}
