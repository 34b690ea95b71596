#include "base/common/widgets/zsubcolordialog.h"

#include <QLabel>
#include <QPushButton>

namespace ZUILIB {

ZSubColorDialog::ZSubColorDialog(QWidget *parent)
    : QColorDialog(parent)
{
    setOptions(options() | QColorDialog::ShowAlphaChannel);
    // Only Qt's English texts are replaced; a translated Qt keeps its own
    const QList<QPair<QString, QString>> texts{
        {QStringLiteral("OK"), tr("确定")},
        {QStringLiteral("Cancel"), tr("取消")},
        {QStringLiteral("&Pick Screen Color"), tr("获取屏幕颜色(&P)")},
        {QStringLiteral("&Add to Custom Colors"), tr("添加到自定义颜色(&A)")},
    };
    for (QPushButton *button : findChildren<QPushButton *>()) {
        for (const auto &text : texts) {
            if (button->text() == text.first) {
                button->setText(text.second);
                break;
            }
        }
    }
    setStyleSheet(QStringLiteral("QPushButton{background:#505566;}"
                                 "QPushButton:disabled{background:#666666;}"
                                 "QPushButton:hover{background:#2687FE;}"
                                 "QPushButton:pressed{background:#1666C9;}"));
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("Alpha通道"))) {
            label->setText(tr("透明度(&A)："));
            label->setToolTip(tr("0表示透明，255为不透明"));
        }
    }
    setWindowTitle(tr("选择颜色"));
}

void ZSubColorDialog::setColor(const QColor &color)
{
    initialColor = color;
    setCurrentColor(color);
}

QColor ZSubColorDialog::selectedColor() const
{
    QColor color = currentColor();
    if (color.alpha() == 0 && initialColor.alpha() == 0 && color != initialColor)
        color.setAlpha(255);
    return color;
}

} // namespace ZUILIB
