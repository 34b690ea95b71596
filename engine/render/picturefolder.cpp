#include "picturefolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace PictureFolder {

bool scanFolder(const std::string &folder, const std::function<bool(const std::string &path)> &callback)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    const std::string base = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    while (dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!callback(base + entry->d_name))
            break;
    }
    ::closedir(dir);
    return true;
}

bool naturalLess(const std::string &a, const std::string &b)
{
    size_t i = 0;
    size_t j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the numbers' values: skip leading zeros, then the longer run is larger
            size_t ia = i;
            size_t jb = j;
            while (ia < a.size() && a[ia] == '0')
                ++ia;
            while (jb < b.size() && b[jb] == '0')
                ++jb;
            size_t ea = ia;
            size_t eb = jb;
            while (ea < a.size() && isDigit(a[ea]))
                ++ea;
            while (eb < b.size() && isDigit(b[eb]))
                ++eb;
            if (ea - ia != eb - jb)
                return ea - ia < eb - jb;
            const int cmp = a.compare(ia, ea - ia, b, jb, eb - jb);
            if (cmp != 0)
                return cmp < 0;
            // Equal values: fewer leading zeros first, so the order stays strict
            if (ea - i != eb - j)
                return ea - i < eb - j;
            i = ea;
            j = eb;
            continue;
        }
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

bool isFolder(const std::string &path)
{
    struct stat attributes{};
    return !path.empty() && ::stat(path.c_str(), &attributes) == 0 && S_ISDIR(attributes.st_mode);
}

} // namespace PictureFolder
