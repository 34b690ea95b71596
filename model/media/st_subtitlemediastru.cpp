#include "model/media/st_subtitlemediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"

st_SubtitleMediaStru::st_SubtitleMediaStru() : text(QCoreApplication::translate("ZSubtitleMedia", "请输入内容"))
{
    font.setFamily(QCoreApplication::translate("ZSubtitleMedia", "微软雅黑"));
    font.setPointSize(40);
}

void st_SubtitleMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZRecordFields::pack(target, *this);
}

void st_SubtitleMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    ZRecordFields::unpack(source, *this);
}
