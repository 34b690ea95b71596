#include "zwebsocketmanager.h"

ZWebSocketManager::ZWebSocketManager()
{
    autoRelease = true;
}
