#include "cruntimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

bool CRuntimeFolder::isPrivate(const std::string &dir)
{
    struct stat st;
    return !dir.empty() && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0077) == 0;
}

std::string CRuntimeFolder::privateChild(const std::string &base, const std::string &leaf)
{
    if (base.empty() || base[0] != '/')
        return std::string();
    const std::string dir = base + "/" + leaf;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return isPrivate(dir) ? dir : std::string();
}

std::string CRuntimeFolder::path()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && isPrivate(runtime)) {
        const std::string dir = privateChild(runtime, "zorvane-vox");
        if (!dir.empty())
            return dir;
    }
    std::string cache;
    if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        cache = xdg;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        cache = std::string(home) + "/.cache";
    if (cache.empty())
        return std::string();
    ::mkdir(cache.c_str(), 0700);
    // The cache folder may be shared with other programs, the folder inside it is ours alone
    const std::string own = privateChild(cache, "zorvane-vox");
    return own.empty() ? std::string() : privateChild(own, "runtime");
}
