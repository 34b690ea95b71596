#include "coutputregistry.h"

#include <map>
#include <mutex>

namespace coutputregistry {
std::mutex &lock()
{
    static std::mutex guard;
    return guard;
}
std::map<std::string, OutputKindInfo> &kinds()
{
    static std::map<std::string, OutputKindInfo> table;
    return table;
}
} // namespace coutputregistry

void COutputRegistry::registerKind(const std::string &kind, const OutputKindInfo &info)
{
    std::lock_guard<std::mutex> guard(coutputregistry::lock());
    if (info.create)
        coutputregistry::kinds()[kind] = info;
    else
        coutputregistry::kinds().erase(kind);
}

bool COutputRegistry::find(const std::string &kind, OutputKindInfo *info)
{
    std::lock_guard<std::mutex> guard(coutputregistry::lock());
    auto it = coutputregistry::kinds().find(kind);
    if (it == coutputregistry::kinds().end())
        return false;
    if (info)
        *info = it->second;
    return true;
}

std::vector<std::string> COutputRegistry::kinds()
{
    std::lock_guard<std::mutex> guard(coutputregistry::lock());
    std::vector<std::string> names;
    for (const auto &entry : coutputregistry::kinds())
        names.push_back(entry.first);
    return names;
}
