#pragma once

#include <QBitArray>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "model/effects/st_covermaskstru.h"
#include "base/core/zdatapack.h"
#include "model/show/zclonedpack.h"
#include "base/core/zglobal.h"

class ZBinder;

// Everything a program knows about one media file placed on it. Copies hold copies of the
// Effects pack.
struct ZV_EXPORT st_ProgramFileInfoStru
{
    st_ProgramFileInfoStru();

    int layerIndex = 0; // index of the file's layer in its program, -1 off a layer; not packed
    int type = 0;
    int width = 0;
    int height = 0;
    float angle = 0.0f;
    float fAspect = 0.0f;
    float iVolume = 100.0f;
    float fAlpha = 1.0f;
    float fBright = 0.0f;
    float fContrast = 0.0f;
    float fSaturation = 0.0f;
    float clipUp = 0.0f;
    float clipDown = 0.0f;
    float clipLeft = 0.0f;
    float clipRight = 0.0f;
    int clipMode = 0;
    bool clipStretch = true;
    bool hMirror = false;
    bool vMirror = false;
    QString name;
    QString guid;
    QString resourceid;
    PointRect position{};
    QString cloneID;
    qint64 starttime = 0;
    qint64 endtime = 0;
    qint64 offsettime = 0;
    qint64 playtime = 0;
    bool runtime_autoPlay = false;
    qint64 runtime_llCurPos = 0;
    bool enableaudio = false;
    bool loop = false;
    bool locked = false;
    bool startAlpha = true;
    bool keepAspect = false;
    bool transparent = true;
    bool bIndependentPlay = false;
    int lostSigSrcState = 0;
    int timeInterval = 10000;
    int startPage = 1;
    bool enableSpecifyStartPage = false;
    int runtime_iCurrentPage = 1;
    int playCount = 1;
    bool continueProgress = false;
    int lotteryDisplayMode = 0;
    bool follow = false;
    bool bOutputPage = false;
    int iOutPutPixSize = 100;
    int endMode = 0;
    int playMode = 0;
    QString nextPlayResourceId;
    bool enableTimeCut = false;
    bool enableYCStretch = true;
    st_CoverMaskStru mask;
    int soundCard = 0;
    QBitArray soundChannelArray;
    bool bTimeCodeSnd = false;
    qint64 llTimeCodeOffset = 0;
    ZClonedPack Effects;

    // Writes the 56 keys in their fixed order (bound keys go to their setters), then appends a
    // copy of the Effects pack.
    void pack(ZDataPack &pack) const;
    // Reads every key; a missing key keeps the constructor's default, a missing "guid" gives a new
    // GUID. The record takes a copy of the pack's "Effects" child (a new one when there is none).
    void unpack(const ZDataPack &pack);
    // Binds the 55 packed fields to the binder's pack, in binding order.
    void bind(ZBinder &binder);

    // Text forms of the sound-channel bits: Base64 of the bit array's data-stream form.
    static QString channelsToText(const QBitArray &bits);
    static QBitArray channelsFromText(const QString &text);

private:
    // The packed fields in their fixed order, each handed to visit as (key, field).
    template <class Record, class Visit>
    static void forEachField(Record &record, Visit &&visit);
};
