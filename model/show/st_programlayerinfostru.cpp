#include "model/show/st_programlayerinfostru.h"

#include <QCoreApplication>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"

st_ProgramLayerInfoStru::st_ProgramLayerInfoStru() : name(QCoreApplication::translate("ZProgramItem", "图层1")) {}

void st_ProgramLayerInfoStru::pack(ZDataPack &target) const
{
    target.setValue(QStringLiteral("guid"), guid);
    target.setValue(QStringLiteral("enable"), enable);
    target.setValue(QStringLiteral("mute"), mute);
    target.setValue(QStringLiteral("lock"), lock);
    target.setValue(QStringLiteral("select"), select);
    target.setValue(QStringLiteral("visible"), visible);
    target.setValue(QStringLiteral("name"), name);
    target.setValue(QStringLiteral("height"), height);
}

void st_ProgramLayerInfoStru::unpack(const ZDataPack &source)
{
    guid = source.value(QStringLiteral("guid"), QString()).toString();
    enable = source.value(QStringLiteral("enable"), true).toBool();
    mute = source.value(QStringLiteral("mute"), false).toBool();
    lock = source.value(QStringLiteral("lock"), false).toBool();
    select = source.value(QStringLiteral("select"), false).toBool();
    visible = source.value(QStringLiteral("visible"), true).toBool();
    name = source.value(QStringLiteral("name"), QStringLiteral("layer")).toString();
    const QVariant heightValue = source.value(QStringLiteral("height"), 32);
    bool ok = false;
    const int read = heightValue.toInt(&ok);
    height = ok ? read : 0;
}

void st_ProgramLayerInfoStru::bind(ZBinder &binder)
{
    binder.bindField(QStringLiteral("name"), &name);
    binder.bindField(QStringLiteral("guid"), &guid);
    binder.bindField(QStringLiteral("enable"), &enable);
    binder.bindField(QStringLiteral("mute"), &mute);
    binder.bindField(QStringLiteral("lock"), &lock);
    binder.bindField(QStringLiteral("select"), &select);
    binder.bindField(QStringLiteral("visible"), &visible);
    binder.bindField(QStringLiteral("height"), &height);
}

bool st_ProgramLayerInfoStru::operator==(const st_ProgramLayerInfoStru &other) const
{
    return enable == other.enable && select == other.select && mute == other.mute && lock == other.lock
           && visible == other.visible && guid == other.guid && name == other.name && height == other.height;
}
