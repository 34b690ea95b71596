#include "cinputformatregistry.h"

#include <map>
#include <mutex>

namespace {
std::mutex inputFormatRegistryLock;

std::map<std::string, const AVInputFormat *> &inputFormatRegistryMap()
{
    static std::map<std::string, const AVInputFormat *> formats;
    return formats;
}
} // namespace

void CInputFormatRegistry::add(const std::string &name, const AVInputFormat *format)
{
    std::lock_guard<std::mutex> guard(inputFormatRegistryLock);
    if (format)
        inputFormatRegistryMap()[name] = format;
    else
        inputFormatRegistryMap().erase(name);
}

const AVInputFormat *CInputFormatRegistry::find(const std::string &name)
{
    std::lock_guard<std::mutex> guard(inputFormatRegistryLock);
    const auto it = inputFormatRegistryMap().find(name);
    return it == inputFormatRegistryMap().end() ? nullptr : it->second;
}
