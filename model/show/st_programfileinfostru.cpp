#include "model/show/st_programfileinfostru.h"

#include <QBitArray>

#include "base/core/zbinder.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpackseeker.h"
#include "base/core/zpacktextforms.h"
#include "model/effects/zpicturehandletable.h"
#include "base/core/zpointrect.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "base/core/zsafeobjectregistry.h"

namespace stprogramfileinfo {

const QString NullGuid = QStringLiteral("{nullptr_guid}");

// A field's packed value: the text forms of the position and the sound-channel bits, the value
// itself otherwise.
QVariant packedValue(const PointRect &position)
{
    return pointRectToString(position);
}
QVariant packedValue(const QBitArray &channels)
{
    return st_ProgramFileInfoStru::channelsToText(channels);
}
template <class T>
QVariant packedValue(const T &value)
{
    return QVariant(value);
}

// Reads a field from the pack when the key is there.
void unpackField(const ZPackFieldReader &r, const QString &key, PointRect &position)
{
    const QVariant value = r.pack.value(key);
    if (value.isValid())
        position = pointRectFromString(value.toString());
}
void unpackField(const ZPackFieldReader &r, const QString &key, QBitArray &channels)
{
    const QVariant value = r.pack.value(key);
    if (value.isValid())
        channels = st_ProgramFileInfoStru::channelsFromText(value.toString());
}
void unpackField(const ZPackFieldReader &r, const QString &key, float &field)
{
    // The volume is read as a whole number; a stored fraction (also as text, as the project file
    // holds it) is rounded rather than read as silence.
    if (key == QLatin1String("iVolume")) {
        const QVariant volume = r.pack.value(key);
        if (volume.isValid()) {
            bool ok = false;
            const double number = volume.toDouble(&ok);
            field = ok ? float(qRound(number)) : 0.0f;
        }
        return;
    }
    r.read(key, field);
}
template <class T>
void unpackField(const ZPackFieldReader &r, const QString &key, T &field)
{
    r.read(key, field);
}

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

template <class Record, class Visit>
void st_ProgramFileInfoStru::forEachField(Record &r, Visit &&visit)
{
    visit(QStringLiteral("name"), r.name);
    visit(QStringLiteral("guid"), r.guid);
    visit(QStringLiteral("cloneID"), r.cloneID);
    visit(QStringLiteral("offsettime"), r.offsettime);
    visit(QStringLiteral("starttime"), r.starttime);
    visit(QStringLiteral("endtime"), r.endtime);
    visit(QStringLiteral("playtime"), r.playtime);
    visit(QStringLiteral("position"), r.position);
    visit(QStringLiteral("type"), r.type);
    visit(QStringLiteral("angle"), r.angle);
    visit(QStringLiteral("enableaudio"), r.enableaudio);
    visit(QStringLiteral("locked"), r.locked);
    visit(QStringLiteral("loop"), r.loop);
    visit(QStringLiteral("startAlpha"), r.startAlpha);
    visit(QStringLiteral("enableYCStretch"), r.enableYCStretch);
    visit(QStringLiteral("resourceid"), r.resourceid);
    visit(QStringLiteral("playMode"), r.playMode);
    visit(QStringLiteral("endMode"), r.endMode);
    visit(QStringLiteral("nextPlayResourceId"), r.nextPlayResourceId);
    visit(QStringLiteral("fAspect"), r.fAspect);
    visit(QStringLiteral("fBright"), r.fBright);
    visit(QStringLiteral("fSaturation"), r.fSaturation);
    visit(QStringLiteral("fContrast"), r.fContrast);
    visit(QStringLiteral("clipUp"), r.clipUp);
    visit(QStringLiteral("clipDown"), r.clipDown);
    visit(QStringLiteral("clipLeft"), r.clipLeft);
    visit(QStringLiteral("clipRight"), r.clipRight);
    visit(QStringLiteral("clipMode"), r.clipMode);
    visit(QStringLiteral("clipStretch"), r.clipStretch);
    visit(QStringLiteral("vMirror"), r.vMirror);
    visit(QStringLiteral("hMirror"), r.hMirror);
    visit(QStringLiteral("iVolume"), r.iVolume);
    visit(QStringLiteral("fAlpha"), r.fAlpha);
    visit(QStringLiteral("timeInterval"), r.timeInterval);
    visit(QStringLiteral("keepAspect"), r.keepAspect);
    visit(QStringLiteral("transparent"), r.transparent);
    visit(QStringLiteral("width"), r.width);
    visit(QStringLiteral("height"), r.height);
    visit(QStringLiteral("startPage"), r.startPage);
    visit(QStringLiteral("enableSpecifyStartPage"), r.enableSpecifyStartPage);
    visit(QStringLiteral("runtime_iCurrentPage"), r.runtime_iCurrentPage);
    visit(QStringLiteral("playCount"), r.playCount);
    visit(QStringLiteral("continueProgress"), r.continueProgress);
    visit(QStringLiteral("enableTimeCut"), r.enableTimeCut);
    visit(QStringLiteral("lotteryDisplayMode"), r.lotteryDisplayMode);
    visit(QStringLiteral("follow"), r.follow);
    visit(QStringLiteral("bOutputPage"), r.bOutputPage);
    visit(QStringLiteral("iOutPutPixSize"), r.iOutPutPixSize);
    visit(QStringLiteral("lostSigSrcState"), r.lostSigSrcState);
    visit(QStringLiteral("runtime_llCurPos"), r.runtime_llCurPos);
    visit(QStringLiteral("runtime_autoPlay"), r.runtime_autoPlay);
    visit(QStringLiteral("soundCard"), r.soundCard);
    visit(QStringLiteral("soundChannelArray"), r.soundChannelArray);
    visit(QStringLiteral("bTimeCodeSnd"), r.bTimeCodeSnd);
    visit(QStringLiteral("llTimeCodeOffset"), r.llTimeCodeOffset);
    visit(QStringLiteral("bIndependentPlay"), r.bIndependentPlay);
}

void st_ProgramFileInfoStru::pack(ZDataPack &target) const
{
    ZDataPack::ValueMap values;
    forEachField(*this, [&values](const QString &key, const auto &field) {
        values.insert(key, stprogramfileinfo::packedValue(field));
    });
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
    forEachField(*this, [&r](const QString &key, auto &field) { stprogramfileinfo::unpackField(r, key, field); });
    if (!source.value(QStringLiteral("guid")).isValid())
        guid = ZSafeObjectRegistry::createGuid();

    ZDataPack effects = PackSeeker(source).children().whereName(QStringLiteral("Effects")).findOne();
    if (!effects.isValid())
        effects = ZDataPack();
    effects.setName(QStringLiteral("Effects"));
    upgradeStoredEffects(effects);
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
