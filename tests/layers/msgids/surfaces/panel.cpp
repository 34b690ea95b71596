#include "surfaces/panel.h"

void Panel::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProjectClosed:
        clear();
        break;
    case 1158:
        fill();
        break;
    default:
        break;
    }
}

bool Panel::onMessage(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::ProjectOpened:
    case 2110: {
        switch (mode) {
        case 1203:
            return true;
        }
        return false;
    }
    }
    return false;
}

// Menu ids and other numbers are no message ids
bool Panel::menuVisible(int id)
{
    switch (id) {
    case 1387:
    case 1430:
        return true;
    }
    switch (mode) {
    case 1024:
        return false;
    }
    return false;
}
