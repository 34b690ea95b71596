#include "zvndiannouncedir.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvndiannouncedir {
bool privateFolder(const std::string &dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0)
        return false;
    // A folder in a shared place must be our own and closed to others
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

std::string trimmed(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string lowered(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace zvndiannouncedir

std::string ZvNdiAnnounceDir::path()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string dir = std::string(runtime) + "/zvndi";
        if (zvndiannouncedir::privateFolder(dir))
            return dir;
    }
    std::string dir = "/tmp/zvndi-" + std::to_string(::getuid());
    return zvndiannouncedir::privateFolder(dir) ? dir : std::string();
}

std::vector<ZvNdiAnnouncement> ZvNdiAnnounceDir::scan()
{
    std::vector<ZvNdiAnnouncement> result;
    const std::string dir = path();
    if (dir.empty())
        return result;
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return result;
    std::vector<std::string> names;
    while (dirent *entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || name.size() < 5 || name.compare(name.size() - 4, 4, ".src") != 0)
            continue;
        names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());

    for (const std::string &name : names) {
        const std::string file = dir + "/" + name;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat owner;
        if (::fstat(fd, &owner) != 0 || owner.st_uid != ::getuid() || !S_ISREG(owner.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            // Nobody holds it: its sender ended without withdrawing
            ::unlink(file.c_str());
            ::close(fd);
            continue;
        }
        char buffer[4096];
        std::string text;
        ssize_t got;
        while (text.size() < sizeof buffer && (got = ::read(fd, buffer, sizeof buffer - text.size())) > 0)
            text.append(buffer, static_cast<size_t>(got));
        ::close(fd);
        ZvNdiAnnouncement announcement;
        if (!parse(text, announcement))
            continue;
        announcement.file = name;
        result.push_back(announcement);
    }
    return result;
}

std::string ZvNdiAnnounceDir::machineName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || !host[0])
        return "LOCALHOST";
    std::string name = host;
    for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> ZvNdiAnnounceDir::splitGroups(const std::string &groups)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= groups.size()) {
        size_t comma = groups.find(',', start);
        if (comma == std::string::npos)
            comma = groups.size();
        const std::string group = zvndiannouncedir::lowered(zvndiannouncedir::trimmed(groups.substr(start, comma - start)));
        if (!group.empty())
            result.push_back(group);
        start = comma + 1;
    }
    if (result.empty())
        result.push_back("public");
    return result;
}

bool ZvNdiAnnounceDir::groupsMatch(const std::string &a, const std::string &b)
{
    const std::vector<std::string> left = splitGroups(a);
    const std::vector<std::string> right = splitGroups(b);
    for (const std::string &g : left)
        if (std::find(right.begin(), right.end(), g) != right.end())
            return true;
    return false;
}

std::string ZvNdiAnnounceDir::format(const ZvNdiAnnouncement &announcement)
{
    auto oneLine = [](std::string s) {
        std::replace(s.begin(), s.end(), '\n', ' ');
        std::replace(s.begin(), s.end(), '\r', ' ');
        return s;
    };
    return "name=" + oneLine(announcement.name) + "\nurl=" + oneLine(announcement.url) + "\ngroups="
           + oneLine(announcement.groups) + "\n";
}

bool ZvNdiAnnounceDir::parse(const std::string &text, ZvNdiAnnouncement &announcement)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            const std::string key = line.substr(0, eq);
            const std::string value = line.substr(eq + 1);
            if (key == "name")
                announcement.name = value;
            else if (key == "url")
                announcement.url = value;
            else if (key == "groups")
                announcement.groups = value;
        }
        start = end + 1;
    }
    return !announcement.name.empty() && !announcement.url.empty();
}

int ZvNdiAnnounceDir::publish(const ZvNdiAnnouncement &announcement, std::string *file)
{
    const std::string dir = path();
    if (dir.empty())
        return -1;
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char base[96];
    // Fixed-width time first, so that file names sort in announcement order
    std::snprintf(base, sizeof base, "%016llx-%d-%u", static_cast<unsigned long long>(now.tv_sec) * 1000000000ull
                  + static_cast<unsigned long long>(now.tv_nsec), static_cast<int>(::getpid()), counter++);
    const std::string temp = dir + "/." + base + ".tmp";
    const std::string target = dir + "/" + base + ".src";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Locked before it becomes visible, so a reader never takes a live file for a stale one
    const std::string text = format(announcement);
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
        || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return -1;
    }
    *file = target;
    return fd;
}
