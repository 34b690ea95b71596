#include "streamurlmask.h"

#include <cctype>

namespace {

std::string maskUrlLower(const std::string &text, size_t count)
{
    std::string out;
    for (size_t i = 0; i < text.size() && i < count; ++i)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return out;
}

// rtmp, rtmps, rtmpt, rtmpe, rtmpte: the application name stays, the key and the query go
std::string maskRtmpKey(const std::string &url)
{
    const size_t hostStart = url.find("://");
    size_t pathStart = hostStart == std::string::npos ? std::string::npos : url.find('/', hostStart + 3);
    std::string head = url;
    const size_t query = url.find('?');
    if (query != std::string::npos)
        head = url.substr(0, query);
    // scheme://host only: nothing secret in the path, but a query may carry one
    if (pathStart == std::string::npos || pathStart >= head.size())
        return query == std::string::npos ? url : head + "?***";
    const size_t lastSlash = head.rfind('/');
    const size_t appEnd = head.find('/', pathStart + 1);
    const size_t cut = appEnd == std::string::npos ? lastSlash : appEnd;
    if (cut + 1 >= head.size() && query == std::string::npos)
        return url;
    return head.substr(0, cut + 1) + "***";
}

// Every query value becomes "***"; the names stay
std::string maskQueryValues(const std::string &url)
{
    const size_t query = url.find('?');
    if (query == std::string::npos)
        return url;
    std::string out = url.substr(0, query + 1);
    size_t at = query + 1;
    while (at <= url.size()) {
        size_t end = url.find('&', at);
        if (end == std::string::npos)
            end = url.size();
        const std::string part = url.substr(at, end - at);
        const size_t equals = part.find('=');
        out += equals == std::string::npos ? part : part.substr(0, equals + 1) + "***";
        if (end < url.size())
            out += '&';
        at = end + 1;
    }
    return out;
}

bool maskUrlEndsToken(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == ']' || c == ')' ||
           c == '>' || c == '<' || c == ',' || c == ';';
}

} // namespace

std::string maskStreamUrl(const std::string &url)
{
    const size_t separator = url.find("://");
    if (separator == std::string::npos || separator == 0)
        return url;
    std::string out = url;
    // user:password@ in the authority
    const size_t authority = separator + 3;
    size_t authorityEnd = out.find_first_of("/?#", authority);
    if (authorityEnd == std::string::npos)
        authorityEnd = out.size();
    const size_t at = out.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at != std::string::npos && at >= authority && at < authorityEnd)
        out.replace(authority, at - authority, "***");
    if (maskUrlLower(out, 4) == "rtmp")
        return maskRtmpKey(out);
    return maskQueryValues(out);
}

std::string maskUrlsInText(const std::string &text)
{
    size_t separator = text.find("://");
    if (separator == std::string::npos)
        return text;
    std::string out;
    size_t copied = 0;
    while (separator != std::string::npos) {
        size_t start = separator;
        while (start > copied && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '+' ||
                                  text[start - 1] == '-' || text[start - 1] == '.'))
            --start;
        size_t end = separator + 3;
        while (end < text.size() && !maskUrlEndsToken(text[end]))
            ++end;
        out += text.substr(copied, start - copied);
        out += start < separator ? maskStreamUrl(text.substr(start, end - start)) : text.substr(start, end - start);
        copied = end;
        separator = text.find("://", end);
    }
    out += text.substr(copied);
    return out;
}
