#include "st_programfileinfostru.h"

#include <QBitArray>

#include "zbinder.h"
#include "zpackfieldreader.h"
#include "zpackseeker.h"
#include "zpacktextforms.h"
#include "zpicturehandletable.h"
#include "zpointrect.h"
#include "zsafeobjectregistry.h"

namespace stprogramfileinfo {

const QString NullGuid = QStringLiteral("{nullptr_guid}");

} // namespace stprogramfileinfo

st_ProgramFileInfoStru::st_ProgramFileInfoStru() : cloneID(stprogramfileinfo::NullGuid)
{
    Effects.setName(QStringLiteral("Effects"));
}

QString st_ProgramFileInfoStru::channelsToText(const QBitArray &bits)
{
    return ZPackTextForms::streamedToText(bits);
}

QBitArray st_ProgramFileInfoStru::channelsFromText(const QString &text)
{
    QBitArray bits;
    if (!ZPackTextForms::streamedFromText(text, bits))
        return QBitArray();
    return bits;
}

void st_ProgramFileInfoStru::pack(ZDataPack &target) const
{
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("guid"), guid);
    values.insert(QStringLiteral("cloneID"), cloneID);
    values.insert(QStringLiteral("offsettime"), offsettime);
    values.insert(QStringLiteral("starttime"), starttime);
    values.insert(QStringLiteral("endtime"), endtime);
    values.insert(QStringLiteral("playtime"), playtime);
    values.insert(QStringLiteral("position"), pointRectToString(position));
    values.insert(QStringLiteral("type"), type);
    values.insert(QStringLiteral("angle"), angle);
    values.insert(QStringLiteral("enableaudio"), enableaudio);
    values.insert(QStringLiteral("locked"), locked);
    values.insert(QStringLiteral("loop"), loop);
    values.insert(QStringLiteral("startAlpha"), startAlpha);
    values.insert(QStringLiteral("enableYCStretch"), enableYCStretch);
    values.insert(QStringLiteral("resourceid"), resourceid);
    values.insert(QStringLiteral("playMode"), playMode);
    values.insert(QStringLiteral("endMode"), endMode);
    values.insert(QStringLiteral("nextPlayResourceId"), nextPlayResourceId);
    values.insert(QStringLiteral("fAspect"), fAspect);
    values.insert(QStringLiteral("fBright"), fBright);
    values.insert(QStringLiteral("fSaturation"), fSaturation);
    values.insert(QStringLiteral("fContrast"), fContrast);
    values.insert(QStringLiteral("clipUp"), clipUp);
    values.insert(QStringLiteral("clipDown"), clipDown);
    values.insert(QStringLiteral("clipLeft"), clipLeft);
    values.insert(QStringLiteral("clipRight"), clipRight);
    values.insert(QStringLiteral("clipMode"), clipMode);
    values.insert(QStringLiteral("clipStretch"), clipStretch);
    values.insert(QStringLiteral("vMirror"), vMirror);
    values.insert(QStringLiteral("hMirror"), hMirror);
    values.insert(QStringLiteral("iVolume"), iVolume);
    values.insert(QStringLiteral("fAlpha"), fAlpha);
    values.insert(QStringLiteral("timeInterval"), timeInterval);
    values.insert(QStringLiteral("keepAspect"), keepAspect);
    values.insert(QStringLiteral("transparent"), transparent);
    values.insert(QStringLiteral("width"), width);
    values.insert(QStringLiteral("height"), height);
    values.insert(QStringLiteral("startPage"), startPage);
    values.insert(QStringLiteral("enableSpecifyStartPage"), enableSpecifyStartPage);
    values.insert(QStringLiteral("runtime_iCurrentPage"), runtime_iCurrentPage);
    values.insert(QStringLiteral("playCount"), playCount);
    values.insert(QStringLiteral("continueProgress"), continueProgress);
    values.insert(QStringLiteral("enableTimeCut"), enableTimeCut);
    values.insert(QStringLiteral("lotteryDisplayMode"), lotteryDisplayMode);
    values.insert(QStringLiteral("follow"), follow);
    values.insert(QStringLiteral("bOutputPage"), bOutputPage);
    values.insert(QStringLiteral("iOutPutPixSize"), iOutPutPixSize);
    values.insert(QStringLiteral("lostSigSrcState"), lostSigSrcState);
    values.insert(QStringLiteral("runtime_llCurPos"), runtime_llCurPos);
    values.insert(QStringLiteral("runtime_autoPlay"), runtime_autoPlay);
    values.insert(QStringLiteral("soundCard"), soundCard);
    values.insert(QStringLiteral("soundChannelArray"), channelsToText(soundChannelArray));
    values.insert(QStringLiteral("bTimeCodeSnd"), bTimeCodeSnd);
    values.insert(QStringLiteral("llTimeCodeOffset"), llTimeCodeOffset);
    values.insert(QStringLiteral("bIndependentPlay"), bIndependentPlay);
    target.setValues(values);
    // Picture handles are local to this process: the copy leaves them out.
    ZDataPack effects = Effects.clone();
    ZPictureHandleTable::strip(effects);
    target.appendChild(effects);
}

void st_ProgramFileInfoStru::unpack(const ZDataPack &source)
{
    const st_ProgramFileInfoStru defaults;
    *this = defaults;
    const ZPackFieldReader r{source};
    r.read(QStringLiteral("name"), name);
    r.read(QStringLiteral("guid"), guid);
    if (!source.value(QStringLiteral("guid")).isValid())
        guid = ZSafeObjectRegistry::createGuid();
    r.read(QStringLiteral("cloneID"), cloneID);
    r.read(QStringLiteral("offsettime"), offsettime);
    r.read(QStringLiteral("starttime"), starttime);
    r.read(QStringLiteral("endtime"), endtime);
    r.read(QStringLiteral("playtime"), playtime);
    const QVariant positionValue = source.value(QStringLiteral("position"));
    if (positionValue.isValid())
        position = pointRectFromString(positionValue.toString());
    r.read(QStringLiteral("type"), type);
    r.read(QStringLiteral("angle"), angle);
    r.read(QStringLiteral("enableaudio"), enableaudio);
    r.read(QStringLiteral("locked"), locked);
    r.read(QStringLiteral("loop"), loop);
    r.read(QStringLiteral("startAlpha"), startAlpha);
    r.read(QStringLiteral("enableYCStretch"), enableYCStretch);
    r.read(QStringLiteral("resourceid"), resourceid);
    r.read(QStringLiteral("playMode"), playMode);
    r.read(QStringLiteral("endMode"), endMode);
    r.read(QStringLiteral("nextPlayResourceId"), nextPlayResourceId);
    r.read(QStringLiteral("fAspect"), fAspect);
    r.read(QStringLiteral("fBright"), fBright);
    r.read(QStringLiteral("fSaturation"), fSaturation);
    r.read(QStringLiteral("fContrast"), fContrast);
    r.read(QStringLiteral("clipUp"), clipUp);
    r.read(QStringLiteral("clipDown"), clipDown);
    r.read(QStringLiteral("clipLeft"), clipLeft);
    r.read(QStringLiteral("clipRight"), clipRight);
    r.read(QStringLiteral("clipMode"), clipMode);
    r.read(QStringLiteral("clipStretch"), clipStretch);
    r.read(QStringLiteral("vMirror"), vMirror);
    r.read(QStringLiteral("hMirror"), hMirror);
    // The volume is read as a whole number; a stored fraction (also as text, as the project file
    // holds it) is rounded rather than read as silence.
    const QVariant volume = source.value(QStringLiteral("iVolume"));
    if (volume.isValid()) {
        bool ok = false;
        const double number = volume.toDouble(&ok);
        iVolume = ok ? float(qRound(number)) : 0.0f;
    }
    r.read(QStringLiteral("fAlpha"), fAlpha);
    r.read(QStringLiteral("timeInterval"), timeInterval);
    r.read(QStringLiteral("keepAspect"), keepAspect);
    r.read(QStringLiteral("transparent"), transparent);
    r.read(QStringLiteral("width"), width);
    r.read(QStringLiteral("height"), height);
    r.read(QStringLiteral("startPage"), startPage);
    r.read(QStringLiteral("enableSpecifyStartPage"), enableSpecifyStartPage);
    r.read(QStringLiteral("runtime_iCurrentPage"), runtime_iCurrentPage);
    r.read(QStringLiteral("playCount"), playCount);
    r.read(QStringLiteral("continueProgress"), continueProgress);
    r.read(QStringLiteral("enableTimeCut"), enableTimeCut);
    r.read(QStringLiteral("lotteryDisplayMode"), lotteryDisplayMode);
    r.read(QStringLiteral("follow"), follow);
    r.read(QStringLiteral("bOutputPage"), bOutputPage);
    r.read(QStringLiteral("iOutPutPixSize"), iOutPutPixSize);
    r.read(QStringLiteral("lostSigSrcState"), lostSigSrcState);
    r.read(QStringLiteral("runtime_llCurPos"), runtime_llCurPos);
    r.read(QStringLiteral("runtime_autoPlay"), runtime_autoPlay);
    r.read(QStringLiteral("soundCard"), soundCard);
    const QVariant channels = source.value(QStringLiteral("soundChannelArray"));
    if (channels.isValid())
        soundChannelArray = channelsFromText(channels.toString());
    r.read(QStringLiteral("bTimeCodeSnd"), bTimeCodeSnd);
    r.read(QStringLiteral("llTimeCodeOffset"), llTimeCodeOffset);
    r.read(QStringLiteral("bIndependentPlay"), bIndependentPlay);

    ZDataPack effects = PackSeeker(source).children().whereName(QStringLiteral("Effects")).findOne();
    if (!effects.isValid())
        effects = ZDataPack();
    effects.setName(QStringLiteral("Effects"));
    Effects = effects;
}

void st_ProgramFileInfoStru::bind(ZBinder &binder)
{
    binder.bindField(QStringLiteral("name"), &name);
    binder.bindField(QStringLiteral("guid"), &guid);
    binder.bindField(QStringLiteral("cloneID"), &cloneID);
    binder.bindField(QStringLiteral("offsettime"), &offsettime);
    binder.bindField(QStringLiteral("starttime"), &starttime);
    binder.bindField(QStringLiteral("endtime"), &endtime);
    binder.bindField(QStringLiteral("playtime"), &playtime);
    PointRect *positionField = &position;
    binder.bindProperty(
        QStringLiteral("position"), [positionField]() { return QVariant(pointRectToString(*positionField)); },
        [positionField](const QVariant &value) { *positionField = pointRectFromString(value.toString()); });
    binder.bindField(QStringLiteral("type"), &type);
    binder.bindField(QStringLiteral("angle"), &angle);
    binder.bindField(QStringLiteral("enableaudio"), &enableaudio);
    binder.bindField(QStringLiteral("locked"), &locked);
    binder.bindField(QStringLiteral("loop"), &loop);
    binder.bindField(QStringLiteral("startAlpha"), &startAlpha);
    binder.bindField(QStringLiteral("enableYCStretch"), &enableYCStretch);
    binder.bindField(QStringLiteral("resourceid"), &resourceid);
    binder.bindField(QStringLiteral("playMode"), &playMode);
    binder.bindField(QStringLiteral("endMode"), &endMode);
    binder.bindField(QStringLiteral("nextPlayResourceId"), &nextPlayResourceId);
    binder.bindField(QStringLiteral("fAspect"), &fAspect);
    binder.bindField(QStringLiteral("iVolume"), &iVolume);
    binder.bindField(QStringLiteral("fAlpha"), &fAlpha);
    binder.bindField(QStringLiteral("timeInterval"), &timeInterval);
    binder.bindField(QStringLiteral("keepAspect"), &keepAspect);
    binder.bindField(QStringLiteral("transparent"), &transparent);
    binder.bindField(QStringLiteral("width"), &width);
    binder.bindField(QStringLiteral("height"), &height);
    binder.bindField(QStringLiteral("startPage"), &startPage);
    binder.bindField(QStringLiteral("enableSpecifyStartPage"), &enableSpecifyStartPage);
    binder.bindField(QStringLiteral("playCount"), &playCount);
    binder.bindField(QStringLiteral("continueProgress"), &continueProgress);
    binder.bindField(QStringLiteral("enableTimeCut"), &enableTimeCut);
    binder.bindField(QStringLiteral("lotteryDisplayMode"), &lotteryDisplayMode);
    binder.bindField(QStringLiteral("follow"), &follow);
    binder.bindField(QStringLiteral("bOutputPage"), &bOutputPage);
    binder.bindField(QStringLiteral("iOutPutPixSize"), &iOutPutPixSize);
    binder.bindField(QStringLiteral("lostSigSrcState"), &lostSigSrcState);
    binder.bindField(QStringLiteral("soundCard"), &soundCard);
    QBitArray *channelsField = &soundChannelArray;
    binder.bindProperty(
        QStringLiteral("soundChannelArray"),
        [channelsField]() { return QVariant(channelsToText(*channelsField).toLatin1()); },
        [channelsField](const QVariant &value) { *channelsField = channelsFromText(value.toString()); });
    binder.bindField(QStringLiteral("bTimeCodeSnd"), &bTimeCodeSnd);
    binder.bindField(QStringLiteral("llTimeCodeOffset"), &llTimeCodeOffset);
    binder.bindField(QStringLiteral("runtime_llCurPos"), &runtime_llCurPos);
    binder.bindField(QStringLiteral("runtime_autoPlay"), &runtime_autoPlay);
    binder.bindField(QStringLiteral("fBright"), &fBright);
    binder.bindField(QStringLiteral("fSaturation"), &fSaturation);
    binder.bindField(QStringLiteral("fContrast"), &fContrast);
    binder.bindField(QStringLiteral("clipUp"), &clipUp);
    binder.bindField(QStringLiteral("clipDown"), &clipDown);
    binder.bindField(QStringLiteral("clipLeft"), &clipLeft);
    binder.bindField(QStringLiteral("clipRight"), &clipRight);
    binder.bindField(QStringLiteral("clipMode"), &clipMode);
    binder.bindField(QStringLiteral("clipStretch"), &clipStretch);
    binder.bindField(QStringLiteral("vMirror"), &vMirror);
    binder.bindField(QStringLiteral("hMirror"), &hMirror);
    binder.bindField(QStringLiteral("bIndependentPlay"), &bIndependentPlay);
}
