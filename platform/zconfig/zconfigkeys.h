#pragma once

// The names of settings that one place writes and others read, each declared once so that the
// writer and its readers cannot name different keys. ZConfigKey names keys of the configuration
// store (ZConfiger), ZUserKey keys of the per-user store (ZFileIniManager); a key of one store is
// not seen in the other, and scripts/check_config_keys.py refuses a name used with the wrong one.

namespace ZConfigKey {
// Tiq on the outputs: the menu "Tiq" switches it, its check mark shows it, the output windows
// draw it and a master pushes it to its hosts
inline constexpr char EnableZAR[] = "enableZAR";
// "默认开启Tiq" on the connection page: Tiq is switched on at start
inline constexpr char DefaultEnableZAR[] = "defaultEnableZAR";
// Picture optimisation on or off; its target size is the optimiser's own
inline constexpr char ImageOptimize[] = "ImageOptimize";
// The render size of a new PowerPoint; -1 x -1 ("默认") or missing: the size of the screen
// holding the point (1, 1)
inline constexpr char PPTDefaultResolution[] = "PPTDefaultResolution";
// The serial link to the Zeta device: the index of its rate in zetaBaudRates
inline constexpr char LyraBaudRateWithZeta[] = "LyraBaudRateWithZeta";
} // namespace ZConfigKey

namespace ZUserKey {
// The folder of the last new project: proposed for the next one and for recordings
inline constexpr char ProjectPath[] = "ProjectPath";
// The user's language: an int for some readers (1 English), a text for others ("zh_cn")
inline constexpr char Language[] = "Language";
} // namespace ZUserKey

namespace ZConfigValues {
// The rates the connection page lists for the Zeta device's serial link, in its order
inline constexpr int ZetaBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr int ZetaBaudRateCount = int(sizeof(ZetaBaudRates) / sizeof(ZetaBaudRates[0]));
// 115200
inline constexpr int DefaultZetaBaudRateIndex = ZetaBaudRateCount - 1;

// The index of the list a stored "LyraBaudRateWithZeta" stands for: itself when it is one, the
// index of the rate when a file of an older version holds a rate of the list, else -1.
inline constexpr int zetaBaudRateIndex(int stored)
{
    if (stored >= 0 && stored < ZetaBaudRateCount)
        return stored;
    for (int i = 0; i < ZetaBaudRateCount; ++i) {
        if (ZetaBaudRates[i] == stored)
            return i;
    }
    return -1;
}

// The baud rate a stored "LyraBaudRateWithZeta" stands for; 0 (which no serial link takes) for a
// value that stands for none.
inline constexpr int zetaBaudRate(int stored)
{
    const int index = zetaBaudRateIndex(stored);
    return index < 0 ? 0 : ZetaBaudRates[index];
}
} // namespace ZConfigValues
