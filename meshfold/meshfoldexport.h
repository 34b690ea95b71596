#pragma once

// The library's classes keep default visibility: the application links them by name.
#define MESHFOLD_EXPORT __attribute__((visibility("default")))
