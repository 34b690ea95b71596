#include "surfaces/shell/widgets/zsettingcheckbox.h"

#include <QMap>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

const QImage &sharedPicture(const QString &path)
{
    static QMap<QString, QImage> loaded;
    auto it = loaded.find(path);
    if (it == loaded.end())
        it = loaded.insert(path, QImage(path));
    return *it;
}

ZUILIB::ZToolButton *makeSettingCheckBox(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *check = new ZUILIB::ZToolButton(parent);
    check->setObjectName(objectName);
    check->setText(text);
    ZUILIB::setIndicatorImages(
        check, sharedPicture(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png")),
        sharedPicture(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png")));
    check->setCheckable(true);
    return check;
}
