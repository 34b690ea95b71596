#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include "base/core/zglobal.h"

class ZPowerControl;

// The settings that open the console and text-command channels to the outside.
namespace ZVideoConsoleSettings {
// "ConsoleShutdownEnable": a console may shut the computer down.
ZV_EXPORT bool shutdownEnabled();
// "ConsoleKeysEnable": a console may press keys.
ZV_EXPORT bool keysEnabled();
// "TextCommandPeers": the addresses text commands are taken from (comma, semicolon or blank
// separated); empty: none.
ZV_EXPORT QList<QHostAddress> textCommandPeers();
// "ConsoleUdpPort" (5000) and "TextCommandUdpPort" (3040); 0 binds a free port.
ZV_EXPORT int consolePort();
ZV_EXPORT int textCommandPort();
// The power control of the shutdown command; null: the system's (logind). Not owned.
ZV_EXPORT ZPowerControl *powerControl();
ZV_EXPORT void setPowerControl(ZPowerControl *control);
} // namespace ZVideoConsoleSettings
