#include "ccaptureurl.h"

#include "ctextconv.h"

#include <regex>

namespace {
std::string captureUrlGroup(const std::string &text, const char *pattern)
{
    std::smatch match;
    const std::regex expression(pattern, std::regex::ECMAScript);
    if (std::regex_search(text, match, expression) && match.size() > 1)
        return match[1].str();
    return std::string();
}

bool captureUrlFind(const std::string &text, const char *pattern, std::string *group)
{
    std::smatch match;
    const std::regex expression(pattern, std::regex::ECMAScript);
    if (!std::regex_search(text, match, expression))
        return false;
    *group = match.size() > 1 ? match[1].str() : std::string();
    return true;
}

std::string captureUrlUnderscores(std::string name)
{
    for (char &c : name)
        if (c == ':')
            c = '_';
    return name;
}

std::u16string captureUrlTrim(const std::u16string &text)
{
    const char16_t *blanks = u" \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::u16string::npos)
        return std::u16string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool captureUrlUtf8(const std::u16string &text, std::string *out)
{
    // Lone surrogates cannot become UTF-8
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    *out = CTextConv::toUtf8(text);
    return out->size() <= 1023;
}
} // namespace

int CCaptureUrl::parseDeckLinkUrl(const std::string &url, DeckLinkUrl *out)
{
    DeckLinkUrl result;
    std::string group;
    if (captureUrlFind(url, "DECKLINK:(.*),", &group)) {
        result.deviceName = group;
        result.formatCode = captureUrlGroup(url, "format_code=([0-9,a-z,A-Z]*)");
        result.videoInput = captureUrlGroup(url, "video_input=([0-9,a-z,A-Z]*)");
        result.rawFormat = captureUrlGroup(url, "raw_format=([0-9,a-z,A-Z]*)");
        result.audioInput = captureUrlGroup(url, "audio_input=([0-9,a-z,A-Z]*)");
    } else if (captureUrlFind(url, "DECKLINK:(.*)", &group)) {
        result.deviceName = group;
    } else {
        return -1;
    }
    if (out)
        *out = result;
    return 0;
}

int CCaptureUrl::parseDeviceUrl(const std::string &url, DeviceUrl *out)
{
    DeviceUrl result;
    std::string part;
    if (captureUrlFind(url, "DEVICE:(.*),", &part)) {
        result.videoSize = captureUrlGroup(url, "video_size=([0-9,a-z,A-Z,\\*]*)");
        result.pixelFormat = captureUrlGroup(url, "pixel_format=([0-9,a-z,A-Z]*)");
        result.frameRate = captureUrlGroup(url, "framerate=([0-9,a-z,A-Z]*)");
        std::string names;
        if (captureUrlFind(part, "video=(.*)", &names)) {
            std::string video = names;
            std::string audio;
            std::smatch match;
            const std::regex split("(.*):audio=(.*)", std::regex::ECMAScript);
            if (std::regex_search(names, match, split)) {
                video = match[1].str();
                audio = match[2].str();
            }
            result.deviceString = "video=" + captureUrlUnderscores(video);
            if (!audio.empty())
                result.deviceString += ":audio=" + captureUrlUnderscores(audio);
        } else {
            result.deviceString = part;
        }
    } else if (captureUrlFind(url, "DEVICE:(.*)", &part)) {
        result.deviceString = part;
    } else {
        return -1;
    }
    if (out)
        *out = result;
    return 0;
}

bool CCaptureUrl::parseNdiUrl(const char16_t *url, NdiUrl *out)
{
    if (!url || !out)
        return false;
    const std::u16string text(url);
    static const std::u16string prefix = u"NDI:";
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::u16string rest = text.substr(prefix.size());
    NdiUrl result;
    const size_t comma = rest.rfind(u',');
    if (comma != std::u16string::npos) {
        if (!captureUrlUtf8(captureUrlTrim(rest.substr(0, comma)), &result.name) ||
            !captureUrlUtf8(captureUrlTrim(rest.substr(comma + 1)), &result.address))
            return false;
        result.hasAddress = true;
    }
    if (!captureUrlUtf8(rest, &result.target))
        return false;
    *out = result;
    return true;
}
