#pragma once

#include <QString>

#include "base/core/zglobal.h"

class ZBinder;
class ZDataPack;

// A program's own settings and its run-time play flag and progress.
struct ZV_EXPORT st_ProgramInfoStru
{
    QString guid;
    QString from;
    QString name;
    qint64 duration = 1;
    qint64 runtime_progress = 0;
    bool runtime_bAutoPlay = false;
    bool loop = false;
    bool enable = true;
    int volume = 100;
    float alpha = 1.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    float eclosion = -1.0f;
    qint64 insertOffset = 0;
    bool bIsZeta = false;

    st_ProgramInfoStru();

    // The 16 keys in their fixed order; ordinary attributes on an unbound pack.
    void pack(ZDataPack &pack) const;
    // Binds the 16 fields in binding order. A program reads packs only through its binder.
    void bind(ZBinder &binder);
};
