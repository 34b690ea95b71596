#include "kinds/items/boxbody/st_boxbodymediastru.h"

#include <QLinearGradient>

#include "base/core/zdatapack.h"

st_BoxBodyMediaStru::st_BoxBodyMediaStru()
{
    QLinearGradient gradient(0, 0, boxWidth, 0);
    gradient.setColorAt(0, QColor(QStringLiteral("#ff5d79")));
    gradient.setColorAt(1, QColor(QStringLiteral("#0fafef")));
    brush = QBrush(gradient);
}

void st_BoxBodyMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZRecordFields::pack(target, *this);
}

void st_BoxBodyMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    ZRecordFields::unpack(source, *this);
}
