#include "streamurlmask.h"

#include <cctype>

std::string maskStreamUrl(const std::string &url)
{
    std::string scheme;
    for (size_t i = 0; i < url.size() && i < 4; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme != "rtmp")
        return url;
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
    // The application name stays; everything after it is the key
    const size_t appEnd = head.find('/', pathStart + 1);
    const size_t cut = appEnd == std::string::npos ? lastSlash : appEnd;
    if (cut + 1 >= head.size() && query == std::string::npos)
        return url;
    return head.substr(0, cut + 1) + "***";
}
