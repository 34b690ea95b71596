#include "ccaptureurl.h"

#include "engine/core/ctextconv.h"

#include <string>

namespace {
// The grammars' regular expressions, matched in one pass (a backtracking matcher took seconds
// and deep recursion on long texts). As in ECMAScript, "." stops at a line end.
bool captureUrlLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// "PREFIX(.*)" searched in the text: the rest of the line after the first PREFIX; with toComma,
// "PREFIX(.*),": the first PREFIX whose line holds a ',' after it, up to the line's last ','.
bool captureUrlFind(const std::string &text, const std::string &prefix, bool toComma, std::string *group)
{
    size_t from = 0;
    while ((from = text.find(prefix, from)) != std::string::npos) {
        const size_t start = from + prefix.size();
        size_t end = start;
        while (end < text.size() && !captureUrlLineEnd(text[end]))
            ++end;
        if (!toComma) {
            *group = text.substr(start, end - start);
            return true;
        }
        for (size_t i = end; i > start; --i) {
            if (text[i - 1] == ',') {
                *group = text.substr(start, i - 1 - start);
                return true;
            }
        }
        from = end; // a later PREFIX of the same line has no ',' after it either
    }
    return false;
}

// "NAME=([class]*)" searched in the text: the run of letters, digits and ',' (and '*' when
// asked) after the first NAME=; empty without one.
std::string captureUrlGroup(const std::string &text, const std::string &name, bool star = false)
{
    const size_t found = text.find(name);
    if (found == std::string::npos)
        return std::string();
    const size_t start = found + name.size();
    size_t end = start;
    auto inClass = [star](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ',' || (star && c == '*');
    };
    while (end < text.size() && inClass(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(start, end - start);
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
    if (captureUrlFind(url, "DECKLINK:", true, &group)) {
        result.deviceName = group;
        result.formatCode = captureUrlGroup(url, "format_code=");
        result.videoInput = captureUrlGroup(url, "video_input=");
        result.rawFormat = captureUrlGroup(url, "raw_format=");
        result.audioInput = captureUrlGroup(url, "audio_input=");
    } else if (captureUrlFind(url, "DECKLINK:", false, &group)) {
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
    if (captureUrlFind(url, "DEVICE:", true, &part)) {
        result.videoSize = captureUrlGroup(url, "video_size=", true);
        result.pixelFormat = captureUrlGroup(url, "pixel_format=");
        result.frameRate = captureUrlGroup(url, "framerate=");
        std::string names;
        if (captureUrlFind(part, "video=", false, &names)) {
            // "(.*):audio=(.*)": the names hold no line end, so the split is at the last ":audio="
            std::string video = names;
            std::string audio;
            const size_t split = names.rfind(":audio=");
            if (split != std::string::npos) {
                video = names.substr(0, split);
                audio = names.substr(split + 7);
            }
            result.deviceString = "video=" + captureUrlUnderscores(video);
            if (!audio.empty())
                result.deviceString += ":audio=" + captureUrlUnderscores(audio);
        } else {
            result.deviceString = part;
        }
    } else if (captureUrlFind(url, "DEVICE:", false, &part)) {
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
