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

const QString g_UnknownMediaIcon(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_sunhuaiwenjian.png"));
const QString g_UnknownMediaThumbnail(QStringLiteral("icon_sunhuaiwenjian.png"));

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

QString prePlanEndModeIcon(int endMode)
{
    return g_PrePlanEndModeIcons.value(endMode);
}

} // namespace ZUiTables
