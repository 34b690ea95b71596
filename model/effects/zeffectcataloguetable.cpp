// The effects the program offers: the rows the launcher puts into the effect catalogue and the
// timeline map at start-up (the tests fill the tables from these same rows). The library itself
// never reads this table; it reads g_EffectStringList and g_EffectTimeLineMap.

#include "model/effects/zeffectcataloguetable.h"

namespace zeffectcataloguetable {

RenderEffectParam f(const char *name, float value)
{
    return RenderEffectParam(QString::fromLatin1(name), 0, value);
}

RenderEffectParam b(const char *name, bool value)
{
    return RenderEffectParam(QString::fromLatin1(name), 1, value);
}

RenderEffectParam i(const char *name, int value)
{
    return RenderEffectParam(QString::fromLatin1(name), 2, value);
}

EffectCatalogueEntry row(int type, const char *display, const char *engine, const RenderEffectParams &params)
{
    // Each effect's thumbnail is the sample scene drawn with it, named by its engine name
    const QString engineName = QString::fromLatin1(engine);
    return EffectCatalogueEntry(type, QStringLiteral(":/effects/Resources/effects/%1.png").arg(engineName),
                                QString::fromUtf8(display), engineName, params);
}

RenderEffectParams seniorRgb()
{
    RenderEffectParams params;
    for (int corner = 0; corner < 5; ++corner) {
        for (const char *part : {"_r", "_g", "_b"})
            params.append(RenderEffectParam(QStringLiteral("p%1%2").arg(corner).arg(QLatin1String(part)), 0, 0.0f));
    }
    params.append(i("rgbType", 0));
    return params;
}

} // namespace zeffectcataloguetable

QList<EffectCatalogueEntry> defaultEffectCatalogue()
{
    using namespace zeffectcataloguetable;
    // Parameter order is what the timeline conversions and the panels count on
    return {
        row(1, "抠像", "Matte", {f("r", 0.0f), f("g", 1.0f), f("b", 0.0f), f("range", 0.3f)}),
        row(2, "遮罩", "Cover", {b("reverse", false), RenderEffectParam(QStringLiteral("coverImage"), 3, QString())}),
        row(3, "镜像", "Mirror", {b("bx", true), b("by", false)}),
        row(4, "浮雕", "Emboss", {}),
        row(5, "反色", "Invert", {}),
        row(6, "锐化", "Sharpen", {}),
        row(7, "降噪", "Denoise", {}),
        row(8, "夜视", "NightVision", {}),
        row(9, "马赛克", "Mosaic",
            {f("bottom", 0.25f), f("left", 0.25f), f("width", 0.5f), f("height", 0.5f), f("ph", 0.05f),
             f("pv", 0.05f)}),
        row(10, "边框", "Border",
            {f("border", 0.02f), f("color_r", 1.0f), f("color_g", 0.0f), f("color_b", 0.0f), f("color_a", 1.0f)}),
        row(11, "鱼眼", "Fisheye", {f("centerx", 0.5f), f("centery", 0.5f), f("amount", 1.5f), f("radius", 0.3f)}),
        row(12, "旋涡", "Swirl", {f("cx", 0.5f), f("cy", 0.5f), f("r", 0.3f), f("angle", 180.0f)}),
        row(13, "万花筒", "Kaleidoscope",
            {f("centerx", 0.5f), f("centery", 0.5f), i("angleIn", 60), i("offsetAngle", 0)}),
        row(14, "RGB校色", "Adjust_rgb", {f("r", 0.0f), f("g", 0.0f), f("b", 0.0f)}),
        row(15, "放大", "Magnify",
            {f("size", 0.2f), f("mag", 2.0f), f("centerx", 0.5f), f("centery", 0.5f), f("featheramount", 0.01f)}),
        row(16, "缩放模糊", "Blur_zoom", {f("centerx", 0.5f), f("centery", 0.5f), f("sampleSpeed", 0.3f)}),
        row(17, "旋转模糊", "Blur_radial", {f("centerx", 0.5f), f("centery", 0.5f), f("sampleSpeed", 0.3f)}),
        row(18, "模糊", "Blur", {f("sampleSpeed", 2.0f)}),
        row(19, "闪屏", "Screen_blink",
            {f("r", 1.0f), f("g", 1.0f), f("b", 1.0f), i("period", 50), i("duration", 50), i("gradual", 25)}),
        row(20, "抖动", "Wave", {i("period", 2500), f("x", 0.02f), f("y", 0.02f)}),
        row(21, "自动缩放", "Scale_shake", {i("period", 2500), f("intensity", 0.1f)}),
        row(23, "偏移", "Offset", {f("offx", 0.1f), f("offy", 0.0f), f("blend", 0.5f)}),
        row(24, "羽化", "Feather", {f("feather", 0.1f)}),
        row(25, "色度调整", "Hsla", {f("alpha", 1.0f), f("bright", 0.5f), f("saturation", 0.5f), f("contrast", 0.5f)}),
        row(26, "裁剪", "Clip",
            {b("stretch", false), f("up", 0.0f), f("down", 0.0f), f("left", 0.0f), f("right", 0.0f), i("mode", 1)}),
        row(27, "阴影", "Shadow",
            {f("r", 0.0f), f("g", 0.0f), f("b", 0.0f), f("a", 0.5f), f("size", 1.0f), i("gram", 10), i("angle", 45),
             i("distance", 20)}),
        row(28, "跑马灯", "Horse_race_lamp",
            {i("period", 20), f("borderwidth", 10.0f), b("clockwise", true),
             RenderEffectParam(QStringLiteral("coverImage"), 3, QString()), f("singleLength", 100.0f),
             RenderEffectParam(QStringLiteral("colorList"), 0, QStringLiteral("#ff0000,#00ff00,#0000ff"))}),
        row(29, "高级RGB校色", "Adjust_rgb2", seniorRgb()),
        row(30, "颜色滤镜", "Adjust_rgb3", {f("r", 0.0f), f("g", 0.0f), f("b", 0.0f)}),
        row(31, "循环滚动", "Roll", {i("rollWay", 1), i("period", 20), b("clockwise", true)}),
    };
}

QMap<int, int> defaultEffectTimeLineMap()
{
    return {{26, 4},  {25, 5},  {24, 7},  {10, 8},  {19, 9},  {20, 10}, {21, 11},
            {1, 12},  {14, 13}, {13, 14}, {11, 15}, {12, 16}, {9, 17},  {15, 18},
            {23, 19}, {18, 20}, {16, 21}, {17, 22}, {27, 23}, {29, 24}, {28, 25}};
}

int ZvFillEffectCatalogue()
{
    const int before = int(g_EffectStringList.size() + g_EffectTimeLineMap.size());
    g_EffectStringList = defaultEffectCatalogue();
    g_EffectTimeLineMap = defaultEffectTimeLineMap();
    return before;
}
