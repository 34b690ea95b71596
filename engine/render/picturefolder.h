#pragma once

#include <functional>
#include <string>

// Walking a folder of pictures and the order in which its pictures play.
namespace PictureFolder {
// Calls back with folder + "/" + name for every entry in the order the file system returns them
// ("." and ".." left out) until the callback returns false; false when the folder cannot be read.
bool scanFolder(const std::string &folder, const std::function<bool(const std::string &path)> &callback);
// Play order: runs of digits compare by their value (img2 before img10), everything else by its
// bytes; a common prefix puts the shorter name first.
bool naturalLess(const std::string &a, const std::string &b);
// Whether the path names an existing folder.
bool isFolder(const std::string &path);
} // namespace PictureFolder
