#pragma once

#include "engine/playback/playbacktypes.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// Helpers of the media file object: names, paths, times and play-property arithmetic.
namespace filerender {

constexpr int32_t kNoDevice = static_cast<int32_t>(0x80000000u);
constexpr int64_t kLead = 3000;
constexpr int64_t kOpenWaitMs = 5000;

// The PLAYER_STATE name ("PS_PLAYING", ...), "PS_UNKNOWN" outside the range.
const char *stateName(int32_t state);
// ASCII letters lowered.
std::u16string lower(const std::u16string &text);
bool endsWith(const std::u16string &text, const char16_t *suffix);
bool pathExists(const std::u16string &path, bool *isFolder = nullptr);
std::string narrow(const std::u16string &text);
// Steady milliseconds (wraps).
uint32_t tickNow();
// Frees the texts of a FILE_INFO filled by the probe.
void freeFileInfo(FILE_INFO *info);
bool samePlayProperty(const PLAY_PROPERTY &a, const PLAY_PROPERTY &b);
// start + length without overflow.
int64_t endOf(int64_t start, int64_t length);
// The smallest positive value, 0 when none.
int64_t smallestPositive(std::initializer_list<int64_t> values);

} // namespace filerender
