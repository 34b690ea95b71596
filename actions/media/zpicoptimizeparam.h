#pragma once

#include <QString>
#include <functional>

#include "base/core/zglobal.h"

class ZImageMediaItem;

// What a picture optimisation run works on, filled by its command.
struct ZV_EXPORT st_PicOptimizeParamStru
{
    // True: every picture of the library; false: the one picture in item.
    bool allImages = true;
    // False: optimisation off for every picture that has it on (allImages and item unread).
    bool optimise = true;
    int width = 1920;
    int height = 1080;
    ZImageMediaItem *item = nullptr;
};

// The progress dialog of a run, installed by the dialog layer; the commands run it through here.
namespace ZPicOptimizeRun {
// caption: the dialog's caption text instead of its own ("取消优化" for switching off).
using Runner = std::function<void(const st_PicOptimizeParamStru &param, const QString &caption)>;
ZV_EXPORT void setRunner(Runner runner);
// Runs the installed dialog modally; without one the optimiser is asked directly.
ZV_EXPORT void run(const st_PicOptimizeParamStru &param, const QString &caption = QString());
} // namespace ZPicOptimizeRun
