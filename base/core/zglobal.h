#pragma once

// Symbol visibility of the application library's public classes and functions.
#define ZV_EXPORT __attribute__((visibility("default")))
