#pragma once

namespace ZConfigKey {
inline constexpr char EnableZAR[] = "enableZAR";
inline constexpr char Interval[] = "Interval";
} // namespace ZConfigKey

namespace ZUserKey {
inline constexpr char ProjectPath[] = "ProjectPath";
} // namespace ZUserKey
