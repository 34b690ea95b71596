#include "surfaces/dialogs/editors/table/ztablebuttons.h"

#include <QHBoxLayout>
#include <QPainter>

#include "base/common/widgets/zsubcolordialog.h"

ZCheckButton::ZCheckButton(QWidget *parent)
    : QPushButton(parent)
    , m_checkedColor(0, 160, 233)
    , m_hoverColor(52, 58, 71)
{
    setCheckable(true);
    setMouseTracking(true);
}

QColor ZCheckButton::frameColor() const
{
    if (m_hover)
        return m_hoverColor;
    if (isChecked())
        return m_checkedColor;
    return palette().color(foregroundRole());
}

void ZCheckButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect frame = painter.viewport().adjusted(0, 0, -1, -1);
    if (m_hover || isChecked())
        painter.setPen(QPen(frameColor(), 1));
    painter.drawRect(frame);
}

void ZCheckButton::mouseMoveEvent(QMouseEvent *event)
{
    m_hover = true;
    update();
    QPushButton::mouseMoveEvent(event);
}

void ZCheckButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

ZColorButton::ZColorButton(QWidget *parent) : QWidget(parent)
{
    m_swatch = new QPushButton(this);
    setColor(Qt::white);
    m_more = new QPushButton(QStringLiteral("..."), this);
    connect(m_more, &QPushButton::clicked, this, &ZColorButton::chooseColor);
    m_more->setStyleSheet(QStringLiteral("QPushButton:hover{background-color: rgb(255, 255, 0, 128);}"));
    m_more->setFixedWidth(18);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_swatch);
    layout->addWidget(m_more);
    setFixedSize(40, 20);
    connect(m_swatch, &QPushButton::clicked, this, &ZColorButton::clicked);
}

void ZColorButton::setColor(const QColor &color)
{
    m_color = color;
    m_swatch->setStyleSheet(QStringLiteral("QPushButton{ background-color: rgb(%1,%2,%3,255);}QPushButton:hover{background-color: rgb(255, 255, 0, 128);}")
                                .arg(color.red()).arg(color.green()).arg(color.blue()));
}

void ZColorButton::chooseColor()
{
    ZUILIB::ZSubColorDialog dialog;
    dialog.setColor(m_color);
    if (dialog.exec() != 1)
        return;
    setColor(dialog.selectedColor());
    emit clicked();
}
