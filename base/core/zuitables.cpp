#include "base/core/zuitables.h"

const QVector<QColor> g_TemplateColors = {
    QColor(QStringLiteral("#00ffd3")), QColor(QStringLiteral("#2981ef")), QColor(QStringLiteral("#f835fe")),
    QColor(QStringLiteral("#efe35f")), QColor(QStringLiteral("#00deff")), QColor(QStringLiteral("#ff488d")),
    QColor(QStringLiteral("#ffb85c")),
};

const QVector<quint32> g_MergeTestColors = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

const QMap<int, QColor> g_MergeLineColors = {
    {0, QColor(255, 0, 0)},   {1, QColor(255, 125, 0)},   {2, QColor(255, 255, 0)}, {3, QColor(51, 255, 99)},
    {4, QColor(0, 255, 255)}, {5, QColor(0, 0, 255)},     {6, QColor(255, 0, 255)}, {7, QColor(0, 0, 0)},
    {8, QColor(255, 255, 255)}, {9, QColor(125, 125, 125)},
};

const QStringList g_MidiPadPalette = {
    "#000000", "#1E1E1E", "#7F7F7F", "#FFFFFF", "#FF4C4C", "#FF0000", "#590000", "#2A2A2A",
    "#FFBD6C", "#FF5400", "#591D00", "#271B00", "#FFFF4C", "#FFFF00", "#595900", "#191900",
    "#88FF4C", "#54FF00", "#1D5900", "#142B00", "#4CFF4C", "#00FF00", "#005900", "#001900",
    "#4CFF5E", "#00FF19", "#00590D", "#001902", "#4CFF88", "#00FF55", "#00591D", "#001F12",
    "#4CFFB7", "#00FF99", "#005935", "#001912", "#4CC3FF", "#00A9FF", "#004152", "#001019",
    "#4C88FF", "#0055FF", "#001D59", "#00D819", "#4C4CFF", "#0000FF", "#000059", "#000019",
    "#874CFF", "#5400FF", "#190064", "#0F0030", "#FF4CFF", "#FF00FF", "#590059", "#190019",
    "#FF4C87", "#FF0054", "#59001D", "#220013", "#FF1500", "#993500", "#795100", "#436400",
    "#033900", "#005735", "#00547F", "#0000FF", "#00454F", "#2500CC", "#7F7F7F", "#202020",
    "#FF0000", "#BDFF2D", "#AFED06", "#64FF09", "#108B00", "#00FF87", "#00A9FF", "#002AFF",
    "#3F00FF", "#7A00FF", "#B21A7D", "#402100", "#FF4A00", "#88E106", "#72FF15", "#00FF00",
    "#3BFF26", "#59FF71", "#38FFCC", "#5B8AFF", "#3151C6", "#877FE9", "#D31DFF", "#FF005D",
    "#FF7F00", "#B9B000", "#90FF00", "#835D07", "#392B00", "#144C10", "#0D5038", "#15152A",
    "#16205A", "#693C1C", "#A8000A", "#DE513D", "#D86A1C", "#FFE126", "#9FF12F", "#67B50F",
    "#1E1E30", "#DCFF6B", "#80FFBD", "#9A99FF", "#8E66FF", "#404040", "#757575", "#E0FFFF",
    "#A00000", "#350000", "#1AD000", "#074200", "#B9B000", "#3F3100", "#B35F00", "#4B1502",
};

const QStringList g_FontSizes = {"6",  "8",  "9",  "10", "11", "12", "14", "16", "18",
                                 "20", "22", "24", "26", "28", "32", "48", "72"};

const QColor g_ToolTextDisabled(102, 102, 102);
const QColor g_ToolTextPressed(153, 153, 153);
const QColor g_ToolTextHover(255, 255, 255);
const QColor g_ToolTextNormal(171, 175, 178);

namespace {
QString uiTablesMediaIcon(const char *name)
{
    return QStringLiteral(":/mediaitem/Resources/mediaItem/") + QLatin1String(name);
}
} // namespace

const QMap<int, QString> g_MediaTypeIcons = {
    {0, uiTablesMediaIcon("icon_sunhuaiwenjian.png")},
    {0x2, uiTablesMediaIcon("icon_mp3_bokong.png")},
    {0x8, uiTablesMediaIcon("icon_jietusucaida.png")},
    {0x10, uiTablesMediaIcon("icon_txt_bokong.png")},
    {0x20, uiTablesMediaIcon("icon_caijika_bokong.png")},
    {0x40, uiTablesMediaIcon("icon_ppt_bokong.png")},
    {0x80, uiTablesMediaIcon("icon_webvideo_bokong.png")},
    {0x100, uiTablesMediaIcon("icon_zijiemu_bokong.png")},
    {0x400, uiTablesMediaIcon("icon_bofangliebiaoda.png")},
    {0x800, uiTablesMediaIcon("icon_clockda2.png")},
    {0x2000, uiTablesMediaIcon("icon_ppt_bokong.png")},
    {0x4000, uiTablesMediaIcon("icon_ppt_bokong.png")},
    {0x8000, uiTablesMediaIcon("icon_ppt_bokong.png")},
    {0x20000, uiTablesMediaIcon("icon_zijiemu_bokong.png")},
    {0x40000, uiTablesMediaIcon("icon_countdownda.png")},
    {0x80000, uiTablesMediaIcon("icon_tableda.png")},
    {0x100000, uiTablesMediaIcon("icon_weatherda.png")},
    {0x200000, uiTablesMediaIcon("icon_clockda.png")},
    {0x400000, uiTablesMediaIcon("icon_countdownda2.png")},
    {0x800000, uiTablesMediaIcon("iconToolsNDIB.png")},
    {0x1000000, uiTablesMediaIcon("icon_tools_choujiang.png")},
    {0x4000000, uiTablesMediaIcon("icon_pingmu.png")},
    {0x8000000, uiTablesMediaIcon("icon_huancaizi.png")},
    {0x20000000, uiTablesMediaIcon("icon_boxBodyB.png")},
    {0x40000000, uiTablesMediaIcon("icon_SpoutNormalB.png")},
};

const QMap<int, QString> g_MediaTypeThumbnailNames = {
    {0, QStringLiteral("icon_sunhuaiwenjian.png")},
    {0x2, QStringLiteral("icon_mp3_bokong.png")},
    {0x8, QStringLiteral("icon_jietusucaida.png")},
    {0x10, QStringLiteral("icon_txt_bokong.png")},
    {0x20, QStringLiteral("icon_caijika_bokong.png")},
    {0x40, QStringLiteral("icon_ppt_bokong.png")},
    {0x80, QStringLiteral("icon_webvideo_bokong.png")},
    {0x800, QStringLiteral("icon_clockda2.png")},
    {0x1000, QStringLiteral("icon_webset.png")},
    {0x2000, QStringLiteral("icon_ppt_bokong.png")},
    {0x4000, QStringLiteral("icon_ppt_bokong.png")},
    {0x8000, QStringLiteral("icon_ppt_bokong.png")},
    {0x40000, QStringLiteral("icon_countdownda.png")},
    {0x80000, QStringLiteral("icon_tableda.png")},
    {0x100000, QStringLiteral("icon_weatherda.png")},
    {0x200000, QStringLiteral("icon_clockda.png")},
    {0x400000, QStringLiteral("icon_countdownda2.png")},
    {0x800000, QStringLiteral("iconToolsNDIB.png")},
    {0x1000000, QStringLiteral("icon_tools_choujiang.png")},
    {0x4000000, QStringLiteral("icon_pingmu.png")},
    {0x8000000, QStringLiteral("icon_huancaizi.png")},
    {0x20000000, QStringLiteral("icon_boxBodyB.png")},
    {0x40000000, QStringLiteral("icon_SpoutNormalB.png")},
};

const QMap<int, QString> g_PrePlanEndModeIcons = {
    {0, QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png")},
    {1, QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png")},
    {2, QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png")},
    {3, QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png")},
};

namespace ZUiTables {

QColor templatePreviewColor(const QString &templateName, int index)
{
    if (index < 0)
        return QColor();
    const int period = templateName == QStringLiteral("三分屏") ? 2 : g_TemplateColors.size();
    return g_TemplateColors.at(index % period);
}

bool mergeTestFill(int choice, quint32 *argb)
{
    if (choice < 0 || choice >= g_MergeTestColors.size())
        return false;
    if (argb)
        *argb = g_MergeTestColors.at(choice);
    return choice > 0;
}

int mergeLineColorIndex(int red, int green, int blue)
{
    for (auto it = g_MergeLineColors.cbegin(); it != g_MergeLineColors.cend(); ++it) {
        if (it.value().red() == red && it.value().green() == green && it.value().blue() == blue)
            return it.key();
    }
    return -1;
}

QStringList midiPadPalette(int kind)
{
    if (kind == 0)
        return g_MidiPadPalette;
    if (kind == 1) {
        QStringList dark;
        for (int i = 0; i < 128; ++i)
            dark.append(QStringLiteral("#242425"));
        return dark;
    }
    return QStringList();
}

QColor toolTextColor(bool enabled, bool pressed, bool hovered)
{
    if (!enabled)
        return g_ToolTextDisabled;
    if (pressed)
        return g_ToolTextPressed;
    if (hovered)
        return g_ToolTextHover;
    return g_ToolTextNormal;
}

QString thumbnailFileOfType(int type, const QString &installFolder)
{
    return installFolder + QStringLiteral("/thumbnail/") + g_MediaTypeThumbnailNames.value(type);
}

QString prePlanEndModeIcon(int endMode)
{
    return g_PrePlanEndModeIcons.value(endMode);
}

} // namespace ZUiTables
