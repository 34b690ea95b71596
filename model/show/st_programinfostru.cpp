#include "model/show/st_programinfostru.h"

#include <QCoreApplication>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"

st_ProgramInfoStru::st_ProgramInfoStru() : name(QCoreApplication::translate("ZProgramItem", "节目1")) {}

void st_ProgramInfoStru::pack(ZDataPack &target) const
{
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("guid"), guid);
    values.insert(QStringLiteral("from"), from);
    values.insert(QStringLiteral("duration"), duration);
    values.insert(QStringLiteral("loop"), loop);
    values.insert(QStringLiteral("enable"), enable);
    values.insert(QStringLiteral("alpha"), alpha);
    values.insert(QStringLiteral("brightness"), brightness);
    values.insert(QStringLiteral("contrast"), contrast);
    values.insert(QStringLiteral("saturation"), saturation);
    values.insert(QStringLiteral("eclosion"), eclosion);
    values.insert(QStringLiteral("volume"), volume);
    values.insert(QStringLiteral("insertOffset"), insertOffset);
    values.insert(QStringLiteral("bIsZeta"), bIsZeta);
    values.insert(QStringLiteral("runtime_bAutoPlay"), runtime_bAutoPlay);
    values.insert(QStringLiteral("runtime_progress"), runtime_progress);
    target.setValues(values);
}

void st_ProgramInfoStru::bind(ZBinder &binder)
{
    binder.bindField(QStringLiteral("name"), &name);
    binder.bindField(QStringLiteral("guid"), &guid);
    binder.bindField(QStringLiteral("runtime_bAutoPlay"), &runtime_bAutoPlay);
    binder.bindField(QStringLiteral("runtime_progress"), &runtime_progress);
    binder.bindField(QStringLiteral("from"), &from);
    binder.bindField(QStringLiteral("duration"), &duration);
    binder.bindField(QStringLiteral("loop"), &loop);
    binder.bindField(QStringLiteral("enable"), &enable);
    binder.bindField(QStringLiteral("alpha"), &alpha);
    binder.bindField(QStringLiteral("brightness"), &brightness);
    binder.bindField(QStringLiteral("contrast"), &contrast);
    binder.bindField(QStringLiteral("saturation"), &saturation);
    binder.bindField(QStringLiteral("eclosion"), &eclosion);
    binder.bindField(QStringLiteral("volume"), &volume);
    binder.bindField(QStringLiteral("insertOffset"), &insertOffset);
    binder.bindField(QStringLiteral("bIsZeta"), &bIsZeta);
}
