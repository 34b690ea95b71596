#pragma once

#include <string>

// The URL as it may appear in logs, traces and status texts: user and password
// ("rtsp://user:password@host") become "***"; for stream URLs ("rtmp...") the last path part (the
// stream key) and the query are replaced by "***"; for other network URLs the query values are.
// Paths and device names are returned unchanged.
std::string maskStreamUrl(const std::string &url);

// The text with every URL in it ("scheme://" up to a blank, quote or bracket) masked as above.
std::string maskUrlsInText(const std::string &text);
