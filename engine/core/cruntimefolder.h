#pragma once

#include <string>

// The engine's private folder for temporary files such as generated pictures:
// "$XDG_RUNTIME_DIR/zorvane-vox", or "<cache>/zorvane-vox/runtime" ($XDG_CACHE_HOME, else
// ~/.cache) when the runtime folder is missing or not private. Never a shared folder such as /tmp.
class CRuntimeFolder
{
public:
    // The folder, created (0700) when missing; empty when no private folder can be had. A folder
    // that is a link, belongs to another user or is open to others is never used. Any thread.
    static std::string path();
    // Whether dir is a real folder of this user that nobody else may enter.
    static bool isPrivate(const std::string &dir);

private:
    // base + "/" + leaf, created when missing; empty unless the result is private.
    static std::string privateChild(const std::string &base, const std::string &leaf);
};
