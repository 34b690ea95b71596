#include "st_subtitlemediastru.h"

#include <QCoreApplication>

#include "zdatapack.h"
#include "zpackfieldreader.h"
#include "zpacktextforms.h"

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
    text = defaults.text;
    r.read(QStringLiteral("text"), text);
    font = r.has(QStringLiteral("font")) ? ZPackTextForms::fontFromText(source.value(QStringLiteral("font")).toString())
                                         : defaults.font;
    frontColor = r.has(QStringLiteral("frontColor"))
                     ? ZPackTextForms::colorFromText(source.value(QStringLiteral("frontColor")).toString())
                     : defaults.frontColor;
    bkColor = r.has(QStringLiteral("bkColor"))
                  ? ZPackTextForms::colorFromText(source.value(QStringLiteral("bkColor")).toString())
                  : defaults.bkColor;
    int *ints[] = {&align, &valign, &displayMode, &areaWidth, &areaHeight, &foldSize, &scrollSpeed, &scrollDirection,
                   &scrollSpace};
    const int defaultInts[] = {defaults.align,     defaults.valign,      defaults.displayMode,
                               defaults.areaWidth, defaults.areaHeight,  defaults.foldSize,
                               defaults.scrollSpeed, defaults.scrollDirection, defaults.scrollSpace};
    const char *keys[] = {"align",    "valign",      "displayMode",     "areaWidth",  "areaHeight",
                          "foldSize", "scrollSpeed", "scrollDirection", "scrollSpace"};
    for (int i = 0; i < 9; ++i) {
        *ints[i] = defaultInts[i];
        r.read(QString::fromLatin1(keys[i]), *ints[i]);
    }
    fold = defaults.fold;
    r.read(QStringLiteral("fold"), fold);
}
