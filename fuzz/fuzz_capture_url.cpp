// The engine's capture and device URLs ("DECKLINK:", "DEVICE:", "NDI:"), as project files and
// remote clients give them.
#include "engine/playback/ccaptureurl.h"
#include "zvfuzzsupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string url(reinterpret_cast<const char *>(data), size);
    CCaptureUrl::DeckLinkUrl deckLink;
    CCaptureUrl::parseDeckLinkUrl(url, &deckLink);
    CCaptureUrl::DeviceUrl device;
    CCaptureUrl::parseDeviceUrl(url, &device);
    // The engine's paths are UTF-16: the bytes as code units, two by two
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    CCaptureUrl::NdiUrl ndi;
    CCaptureUrl::parseNdiUrl(wide.c_str(), &ndi);
    std::u16string ascii(url.begin(), url.end());
    CCaptureUrl::parseNdiUrl(ascii.c_str(), &ndi);
    return 0;
}
