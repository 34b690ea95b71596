#pragma once

#define ZORVANERES_EXPORT __attribute__((visibility("default")))

// The application's pictures and style sheets as Qt resources.
namespace ZorvaneRes {
// Registers the resources; safe to call more than once.
ZORVANERES_EXPORT void init();
} // namespace ZorvaneRes
