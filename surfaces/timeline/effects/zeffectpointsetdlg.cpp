#include "surfaces/timeline/effects/zeffectpointsetdlg.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QWriteLocker>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

void setupEffectValueBox(QDoubleSpinBox *box, const _Attribute &attribute)
{
    box->setMinimum((attribute.bounds & 1) ? attribute.min : -999999999);
    box->setMaximum((attribute.bounds & 2) ? attribute.max : 999999999);
    box->setSuffix(attribute.suffix());
    box->setDecimals(attribute.integer ? 0 : 2);
}

ZEffectPointSetDlg::ZEffectPointSetDlg(ZEffectLine *line, ZEffectLine::Pos point, QWidget *parent)
    : ZDialogContentBase(parent), m_line(line), m_point(point)
{
    setObjectName(QStringLiteral("ZEffectPointSetDlg"));
    resize(266, 117);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(26);
    const auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(tr(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    m_labelTime = label("labelTime", "时间:");
    grid->addWidget(m_labelTime, 0, 0, 1, 2);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setFixedWidth(200);
    m_time->setSizePolicy(QSizePolicy::Expanding, m_time->sizePolicy().verticalPolicy());
    m_time->setDisplayFormat(QStringLiteral("H:mm:ss.zzz"));
    grid->addWidget(m_time, 0, 2);
    m_labelValue = label("labelValue", "值:");
    grid->addWidget(m_labelValue, 2, 0, 1, 2);
    m_value = new QDoubleSpinBox(this);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setFixedWidth(200);
    grid->addWidget(m_value, 2, 2);
    m_labelPoint = label("lablePoint", "点类型:");
    grid->addWidget(m_labelPoint, 3, 1);
    m_pointType = new ZUILIB::ZToolButton(this);
    m_pointType->setObjectName(QStringLiteral("pointType"));
    m_pointType->setText(tr("平滑"));
    grid->addWidget(m_pointType, 3, 2);

    m_openTime = point->time;
    m_openType = point->pointType;
    m_openValue = point->value;
    m_time->setTime(QTime(0, 0).addMSecs(qMax(0, point->time)));
    ZUILIB::setCheckBoxStyle(m_pointType);
    m_pointType->setCheckable(true);
    m_pointType->setChecked(point->pointType == ZEffectPoint::PointSmooth);
    const _Attribute attribute = line->attribute();
    setupEffectValueBox(m_value, attribute);
    m_value->setValue(point->value);
    setWindowTitle(attribute.name);
    QMetaObject::connectSlotsByName(this);
}

void ZEffectPointSetDlg::on_time_timeChanged(const QTime &time)
{
    if (!m_line || !m_line->holds(m_point))
        return;
    {
        QWriteLocker locker(&m_line->lock());
        m_point->time = QTime(0, 0).msecsTo(time);
    }
    m_line->sortPoints();
}

void ZEffectPointSetDlg::on_value_valueChanged(double value)
{
    if (!m_line || !m_line->holds(m_point))
        return;
    {
        QWriteLocker locker(&m_line->lock());
        m_line->setTimeValue(m_point, m_point->time, value);
    }
    emit m_line->lineChanged();
}

void ZEffectPointSetDlg::on_pointType_toggled(bool on)
{
    if (!m_line || !m_line->holds(m_point))
        return;
    {
        QWriteLocker locker(&m_line->lock());
        m_line->setPointType(m_point, on ? ZEffectPoint::PointSmooth : ZEffectPoint::PointLinear);
    }
    emit m_line->lineChanged();
}

void ZEffectPointSetDlg::onCancel()
{
    // A key frame that went with a reload has nothing to put back
    if (!m_line || !m_line->holds(m_point))
        return;
    {
        QWriteLocker locker(&m_line->lock());
        m_line->setTimeValue(m_point, m_openTime, m_openValue);
    }
    m_line->sortPoints();
    {
        QWriteLocker locker(&m_line->lock());
        m_line->setPointType(m_point, m_openType);
    }
    emit m_line->lineChanged();
}
