#pragma once

namespace ZCMD {

// Forwarding attributes of a command class.
enum RemoteCommandAttribute {
    ToBackup = 0x01,
    ToSlave = 0x02,
    ToDisplay = 0x04,
};

} // namespace ZCMD
