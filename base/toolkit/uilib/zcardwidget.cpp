#include "base/toolkit/uilib/zcardwidget.h"

#include <QGridLayout>
#include <QPainter>

#include "base/toolkit/uilib/zcardinoutportcontrol.h"

namespace ZUILIB {

ZCardWidget::ZCardWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZCardWidget"));
    resize(94, 416);
    setWindowTitle(QStringLiteral("ZCardWidget"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList names{QStringLiteral("pushButton"), QStringLiteral("pushButton_2"), QStringLiteral("pushButton_3"),
                            QStringLiteral("pushButton_4")};
    for (int i = 0; i < 4; ++i) {
        auto *control = new ZCardInOutPortControl(this);
        control->setObjectName(names[i]);
        control->setText(QString::number(i));
        control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        grid->addWidget(control, i, 0);
        connect(control, &ZCardInOutPortControl::onClicked, this, &ZCardWidget::onControlClicked);
        ports[size_t(i)] = control;
    }
}

ZCardInOutPortControl *ZCardWidget::port(int index) const
{
    return index >= 0 && index < 4 ? ports[size_t(index)] : nullptr;
}

bool ZCardWidget::isPortSelected(int index) const
{
    ZCardInOutPortControl *control = port(index);
    return control && control->isSelectedPort();
}

void ZCardWidget::clearSelection()
{
    for (ZCardInOutPortControl *control : ports)
        control->clearSelection();
}

void ZCardWidget::setPortPicture(int index, const QString &path, int kindCount)
{
    if (ZCardInOutPortControl *control = port(index))
        control->setPicture(path, kindCount);
}

void ZCardWidget::setAllPortPictures(const QString &path, int kindCount)
{
    for (ZCardInOutPortControl *control : ports)
        control->setPicture(path, kindCount);
}

void ZCardWidget::setPortSelected(int index, bool selected)
{
    if (ZCardInOutPortControl *control = port(index))
        control->setSelected(selected);
}

void ZCardWidget::setPortKind(int index, int kind)
{
    if (ZCardInOutPortControl *control = port(index))
        control->setKind(kind);
}

void ZCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(80, 81, 84));
}

} // namespace ZUILIB
