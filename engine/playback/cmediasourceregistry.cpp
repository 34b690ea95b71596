#include "cmediasourceregistry.h"

#include <map>
#include <mutex>

namespace mediasourceregistry {
std::mutex &lock()
{
    static std::mutex guard;
    return guard;
}
std::map<int32_t, CMediaSourceRegistry::Opener> &openers()
{
    static std::map<int32_t, CMediaSourceRegistry::Opener> table;
    return table;
}
} // namespace mediasourceregistry

void CMediaSourceRegistry::registerOpener(int32_t kind, Opener opener)
{
    std::lock_guard<std::mutex> guard(mediasourceregistry::lock());
    if (opener)
        mediasourceregistry::openers()[kind] = opener;
    else
        mediasourceregistry::openers().erase(kind);
}

CMediaSourceRegistry::Opener CMediaSourceRegistry::opener(int32_t kind)
{
    std::lock_guard<std::mutex> guard(mediasourceregistry::lock());
    auto it = mediasourceregistry::openers().find(kind);
    return it == mediasourceregistry::openers().end() ? nullptr : it->second;
}
