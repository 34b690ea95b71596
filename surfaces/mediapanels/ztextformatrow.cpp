#include "surfaces/mediapanels/ztextformatrow.h"

#include <QBrush>
#include <QComboBox>
#include <QFontComboBox>
#include <QCoreApplication>
#include <QFont>

#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace ztextformatrow {

void fontBoxes(QWidget *parent, const QString &itemStyle, QFontComboBox *&font, QComboBox *&size)
{
    font = new QFontComboBox(parent);
    font->setObjectName(QStringLiteral("fontComboBox"));
    font->setEditable(false);
    font->setFixedWidth(100);
    size = new QComboBox(parent);
    size->setObjectName(QStringLiteral("cbFontSize"));
    size->setEditable(true);
    size->setFixedWidth(80);
    size->setStyleSheet(itemStyle);
}

ZUILIB::ZColorSelectBtn *colourButton(QWidget *parent, const QString &name)
{
    auto *button = new ZUILIB::ZColorSelectBtn(parent);
    button->setObjectName(name);
    button->setMinimumSize(26, 22);
    return button;
}

ZUILIB::ZToolButton *styleButton(QWidget *parent, const QString &name, Style style)
{
    static const char *const tips[] = {
        QT_TRANSLATE_NOOP("ZTextFormatRow", "<html><head/><body><p><span style=\" font-weight:600;\">加粗"
                                            "</span></p><p>将文字加粗。</p></body></html>"),
        QT_TRANSLATE_NOOP("ZTextFormatRow", "<html><head/><body><p><span style=\" font-weight:600;\">"
                                            "倾斜</span></p><p>将文字变为斜体。</p></body></html>"),
        QT_TRANSLATE_NOOP("ZTextFormatRow", "<html><head/><body><p><span style=\" font-weight:600;"
                                            "\">下划线</span></p><p>给文字加下划线。</p></body>"
                                            "</html>")};
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(26, 22);
    button->setToolTip(QCoreApplication::translate("ZTextFormatRow", tips[style]));
    return button;
}

bool apply(const QObject *clicked, const Buttons &row, QTextCharFormat &format,
           const std::function<QColor(const QColor &start)> &pick)
{
    if (!clicked)
        return false;
    if (clicked == row.textColor || clicked == row.backColor) {
        const bool text = clicked == row.textColor;
        const QColor colour = pick(text ? format.foreground().color() : format.background().color());
        if (!colour.isValid())
            return true;
        if (text) {
            format.setForeground(QBrush(colour));
            row.textColor->setColor(colour);
        } else {
            format.setBackground(QBrush(colour));
            row.backColor->setColor(colour);
        }
    } else if (clicked == row.bold) {
        format.setFontWeight(row.bold->isChecked() ? 75 : 50);
    } else if (clicked == row.italic) {
        format.setFontItalic(row.italic->isChecked());
    } else if (clicked == row.underline) {
        QFont font = format.font();
        font.setUnderline(row.underline->isChecked());
        format.setFont(font);
    } else {
        return false;
    }
    return true;
}

} // namespace ztextformatrow
