#pragma once

#include <string>
#include <sys/stat.h>

// Local media paths that no reader may open: a FIFO (opening it waits for a writer, for good),
// a device, a socket. Paths that are no local entry (URLs, missing files) are not judged here.
namespace clocalmedia {

// True when the path names an existing local entry other than a regular file or a folder.
inline bool isSpecialFile(const std::string &path)
{
    struct stat attributes{};
    if (path.empty() || ::stat(path.c_str(), &attributes) != 0)
        return false;
    return !S_ISREG(attributes.st_mode) && !S_ISDIR(attributes.st_mode);
}

} // namespace clocalmedia
