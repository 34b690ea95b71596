#include "cinputformatregistry.h"

#include <map>
#include <mutex>

namespace {
std::mutex inputFormatRegistryLock;

// Never destroyed: a reader still opening on its own thread while the program exits looks formats
// up after the exit handlers have run (a static map was freed under it)
std::map<std::string, const AVInputFormat *> &inputFormatRegistryMap()
{
    static auto *formats = new std::map<std::string, const AVInputFormat *>;
    return *formats;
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

AVClass CInputFormatRegistry::deviceClass(const char *className, const AVOption *options, AVClassCategory category)
{
    AVClass c{};
    c.class_name = className;
    c.item_name = av_default_item_name;
    c.option = options;
    c.version = LIBAVUTIL_VERSION_INT;
    c.category = category;
    return c;
}

AVInputFormat CInputFormatRegistry::deviceFormat(const char *name, const char *longName, const AVClass *privClass,
                                                 int privDataSize, int (*readHeader)(AVFormatContext *),
                                                 int (*readPacket)(AVFormatContext *, AVPacket *),
                                                 int (*readClose)(AVFormatContext *))
{
    AVInputFormat f{};
    f.name = name;
    f.long_name = longName;
    f.flags = AVFMT_NOFILE;
    f.priv_class = privClass;
    f.priv_data_size = privDataSize;
    f.read_header = readHeader;
    f.read_packet = readPacket;
    f.read_close = readClose;
    return f;
}
