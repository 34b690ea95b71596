#include "base/toolkit/uilib/zcheckboxlooks.h"

#include <QCheckBox>

namespace ZUILIB {

void setSwitchLook(QCheckBox *box)
{
    box->setStyleSheet(QStringLiteral(
        "QCheckBox{background:transparent;}QCheckBox::indicator{width:32px;height:16px;}"
        "QCheckBox::indicator:checked{image:url(:/timecode/Resources/timecode/icon_openxu.png);}"
        "QCheckBox::indicator:unchecked{image:url(:/timecode/Resources/timecode/icon_closexu.png);}"));
}

void setCheckBoxLook(QCheckBox *box)
{
    box->setStyleSheet(QStringLiteral(
        "QCheckBox{color:#eeeeee;background:transparent;spacing:6px;}"
        "QCheckBox::indicator{width:12px;height:12px;border:1px solid #c0c4cc;background:#2a2a2b;}"
        "QCheckBox::indicator:hover{border-color:#ffffff;}"
        "QCheckBox::indicator:checked{border-color:#2687fe;background:#2687fe;"
        "image:url(:/menu/Resources/menu/icon_gouxuan.png);}"
        "QCheckBox::indicator:disabled{border-color:#5a5d63;background:#232325;}"));
}

} // namespace ZUILIB
