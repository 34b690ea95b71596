#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets share: quiet logs, a Qt application object and a file holding the input.
namespace ZvFuzz {

// Drops Qt's and FFmpeg's log lines (a fatal message still aborts).
void quietLogs();
// A QApplication on the offscreen platform with private XDG folders; made once.
void ensureApplication();
// A private folder for this process (under $TMPDIR), made once.
const std::string &privateFolder();
// A path naming an in-memory file that holds exactly these bytes; valid until the next call.
std::string memoryFile(const uint8_t *data, size_t size);

} // namespace ZvFuzz
