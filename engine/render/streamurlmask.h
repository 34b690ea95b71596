#pragma once

#include <string>

// The URL as it may appear in logs and traces: for stream URLs ("rtmp...") the last path part
// (the stream key) and the query are replaced by "***"; other URLs are returned unchanged.
std::string maskStreamUrl(const std::string &url);
