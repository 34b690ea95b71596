#include "base/toolkit/uilib/zbuttoncolor.h"

#include <QPainter>
#include <QVariant>

#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace ZUILIB {

namespace {

const char *const colorProperty = "__color";
const char *const pickProperty = "__colorPick";

void installColorLook(ZToolButton *button)
{
    const QImage strip = sharedImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/icon_bgcolor.png"));
    button->setPainter([button, strip](QPainter &p, int state) {
        const QRect view = p.viewport();
        drawStateImage(p, state, QRectF(view), strip, {});
        p.fillRect(QRect(3, view.height() - 4, view.width() - 6, 3), buttonColor(button));
    });
}

// The colour look (only on a button without one) and, once, the click that opens the dialog.
void makeColorButton(ZToolButton *button)
{
    if (!button->hasLook())
        installColorLook(button);
    if (button->property(pickProperty).toBool())
        return;
    button->setProperty(pickProperty, true);
    QObject::connect(button, &ZToolButton::clicked, button, [button]() {
        ZSubColorDialog dialog;
        dialog.setColor(buttonColor(button));
        dialog.setOptions(dialog.options() | QColorDialog::ShowAlphaChannel);
        if (dialog.exec() == QDialog::Accepted)
            setButtonColor(button, dialog.selectedColor());
    });
}

} // namespace

QColor buttonColor(const ZToolButton *button)
{
    const QVariant value = button->property(colorProperty);
    if (!value.isValid() || !value.canConvert<QColor>())
        return QColor();
    return value.value<QColor>();
}

void setColorButton(ZToolButton *button, const QColor &color)
{
    makeColorButton(button);
    setButtonColor(button, color);
}

void setButtonColor(ZToolButton *button, const QColor &color)
{
    if (!color.isValid())
        return;
    if (!button->hasLook())
        makeColorButton(button);
    if (color == buttonColor(button))
        return;
    button->setProperty(colorProperty, color);
    emit button->colorChanged(color);
    button->update();
}

} // namespace ZUILIB
