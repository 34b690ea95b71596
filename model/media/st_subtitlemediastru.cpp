#include "model/media/st_subtitlemediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpacktextforms.h"

st_SubtitleMediaStru::st_SubtitleMediaStru() : text(QCoreApplication::translate("ZSubtitleMedia", "请输入内容"))
{
    font.setFamily(QCoreApplication::translate("ZSubtitleMedia", "微软雅黑"));
    font.setPointSize(40);
}

void st_SubtitleMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("text"), text);
    values.insert(QStringLiteral("font"), ZPackTextForms::fontToText(font));
    values.insert(QStringLiteral("frontColor"), ZPackTextForms::colorToText(frontColor));
    values.insert(QStringLiteral("bkColor"), ZPackTextForms::colorToText(bkColor));
    values.insert(QStringLiteral("align"), align);
    values.insert(QStringLiteral("valign"), valign);
    values.insert(QStringLiteral("displayMode"), displayMode);
    values.insert(QStringLiteral("fold"), fold);
    values.insert(QStringLiteral("areaWidth"), areaWidth);
    values.insert(QStringLiteral("areaHeight"), areaHeight);
    values.insert(QStringLiteral("foldSize"), foldSize);
    values.insert(QStringLiteral("scrollSpeed"), scrollSpeed);
    values.insert(QStringLiteral("scrollDirection"), scrollDirection);
    values.insert(QStringLiteral("scrollSpace"), scrollSpace);
    target.setValues(values);
}

void st_SubtitleMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    const st_SubtitleMediaStru defaults;
    const ZPackFieldReader r{source};
    r.readOr(QStringLiteral("text"), text, defaults.text);
    font = r.has(QStringLiteral("font")) ? ZPackTextForms::fontFromText(source.value(QStringLiteral("font")).toString())
                                         : defaults.font;
    frontColor = r.has(QStringLiteral("frontColor"))
                     ? ZPackTextForms::colorFromText(source.value(QStringLiteral("frontColor")).toString())
                     : defaults.frontColor;
    bkColor = r.has(QStringLiteral("bkColor"))
                  ? ZPackTextForms::colorFromText(source.value(QStringLiteral("bkColor")).toString())
                  : defaults.bkColor;
    r.readOr(QStringLiteral("align"), align, defaults.align);
    r.readOr(QStringLiteral("valign"), valign, defaults.valign);
    r.readOr(QStringLiteral("displayMode"), displayMode, defaults.displayMode);
    r.readOr(QStringLiteral("areaWidth"), areaWidth, defaults.areaWidth);
    r.readOr(QStringLiteral("areaHeight"), areaHeight, defaults.areaHeight);
    r.readOr(QStringLiteral("foldSize"), foldSize, defaults.foldSize);
    r.readOr(QStringLiteral("scrollSpeed"), scrollSpeed, defaults.scrollSpeed);
    r.readOr(QStringLiteral("scrollDirection"), scrollDirection, defaults.scrollDirection);
    r.readOr(QStringLiteral("scrollSpace"), scrollSpace, defaults.scrollSpace);
    r.readOr(QStringLiteral("fold"), fold, defaults.fold);
}
