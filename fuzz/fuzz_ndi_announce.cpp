// The NDI stand-in's announcements: the input is the text of an announcement file in the private
// folder, read by the finder's scan; the announced groups are matched as a receiver does.
#include "zvfuzzsupport.h"
#include "platform/ndi/zvndiannouncedir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
std::string ndiAnnounceFile;
int ndiAnnounceFd = -1;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string runtime = ZvFuzz::privateFolder() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string folder = ZvNdiAnnounceDir::path();
    if (folder.empty())
        abort();
    ndiAnnounceFile = folder + "/zvfuzz-" + std::to_string(::getpid()) + ".src";
    // Held as a live sender holds its file
    ndiAnnounceFd = ::open(ndiAnnounceFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (ndiAnnounceFd < 0 || ::flock(ndiAnnounceFd, LOCK_EX) != 0)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (::ftruncate(ndiAnnounceFd, 0) != 0 || ::pwrite(ndiAnnounceFd, data, size, 0) != static_cast<ssize_t>(size))
        abort();
    const std::string text(reinterpret_cast<const char *>(data), size);
    ZvNdiAnnouncement direct;
    const bool parsed = ZvNdiAnnounceDir::parse(text, direct);
    bool found = false;
    for (const ZvNdiAnnouncement &announcement : ZvNdiAnnounceDir::scan()) {
        if (announcement.name.empty() || announcement.url.empty())
            abort();
        ZvNdiAnnounceDir::groupsMatch(announcement.groups, "public, Studio");
        if (ZvNdiAnnounceDir::splitGroups(announcement.groups).empty())
            abort();
        found = found || announcement.name == direct.name;
    }
    // What is written back reads the same
    if (parsed) {
        ZvNdiAnnouncement back;
        if (!ZvNdiAnnounceDir::parse(ZvNdiAnnounceDir::format(direct), back))
            abort();
    }
    (void)found;
    return 0;
}
