#pragma once

#include <string>

// The capture URL grammars: "DECKLINK:" device [ "," options ], "DEVICE:" device part
// [ "," options ] and "NDI:" source [ "," address ]. Regular expressions in the ECMAScript grammar,
// searched anywhere in the text.
class CCaptureUrl
{
public:
    struct DeckLinkUrl
    {
        std::string deviceName;
        std::string formatCode;
        std::string videoInput;
        std::string rawFormat;
        std::string audioInput;
    };
    struct DeviceUrl
    {
        // "video=NAME[:audio=NAME]" with ':' inside the names turned into '_', or the part as given
        std::string deviceString;
        std::string videoSize;
        std::string pixelFormat;
        std::string frameRate;
    };
    struct NdiUrl
    {
        // Set only when the URL gives an address after a ','
        bool hasAddress = false;
        std::string name;
        std::string address;
        // All the text after "NDI:"
        std::string target;
    };

    // 0 parsed, -1 not a DECKLINK URL.
    static int parseDeckLinkUrl(const std::string &url, DeckLinkUrl *out);
    // 0 parsed, -1 not a DEVICE URL.
    static int parseDeviceUrl(const std::string &url, DeviceUrl *out);
    // False when the URL is not an NDI URL or its texts cannot be converted.
    static bool parseNdiUrl(const char16_t *url, NdiUrl *out);
};
