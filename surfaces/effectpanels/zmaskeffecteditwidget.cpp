#include "surfaces/effectpanels/zmaskeffecteditwidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "surfaces/effectpanels/zmaskrenderarea.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/common/widgets/zfiledialogs.h"

namespace MaskEffectEditWidget_ {

ZMaskEffectEditWidget::ZMaskEffectEditWidget(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZMaskEffectEditWidget"));
    setWindowTitle(QStringLiteral("ZMaskEffectEditWidget"));
    resize(396, 81);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);

    m_pictureRow = new QFrame(this);
    m_pictureRow->setObjectName(QStringLiteral("frame_selectMaskFile"));
    auto *pictureLine = new QHBoxLayout(m_pictureRow);
    pictureLine->setSpacing(6);
    pictureLine->setContentsMargins(20, 0, 0, 0);
    m_path = new QLineEdit(m_pictureRow);
    m_path->setObjectName(QStringLiteral("lineEdit_maskFilePath"));
    m_path->setMinimumWidth(250);
    auto *choose = new ZUILIB::ZToolButton(m_pictureRow);
    choose->setObjectName(QStringLiteral("button_selectMaskFile"));
    choose->setText(tr("选择文件"));
    choose->setFixedSize(73, 23);
    ZUILIB::setButtonImageFile(choose, QStringLiteral(":/dialog/Resources/dialog/btn_dlianjie_dis_nor_hot_pre.png"));
    pictureLine->addWidget(m_path);
    pictureLine->addWidget(choose);
    pictureLine->addStretch(1);
    m_pictureRow->hide();
    column->addWidget(m_pictureRow);

    m_vertexRow = new QFrame(this);
    m_vertexRow->setObjectName(QStringLiteral("frame_maskVertexInfo"));
    auto *vertexLine = new QHBoxLayout(m_vertexRow);
    vertexLine->setSpacing(6);
    vertexLine->setContentsMargins(20, 0, 0, 0);
    vertexLine->addWidget(new QLabel(tr("顶点数"), m_vertexRow));
    m_count = new QSpinBox(m_vertexRow);
    m_count->setObjectName(QStringLiteral("spinBox_pointNum"));
    m_count->setRange(3, 20);
    m_count->setValue(6);
    m_count->setFocusPolicy(Qt::ClickFocus);
    vertexLine->addWidget(m_count);
    vertexLine->addSpacing(10);
    auto *coordinates = new QLabel(tr("顶点坐标"), m_vertexRow);
    coordinates->setMinimumWidth(60);
    coordinates->setAlignment(Qt::AlignCenter);
    vertexLine->addWidget(coordinates);
    vertexLine->addWidget(new QLabel(QStringLiteral("X"), m_vertexRow));
    m_x = new QLineEdit(m_vertexRow);
    m_x->setObjectName(QStringLiteral("lineEdit_xAxis"));
    m_x->setFixedWidth(50);
    m_x->setAlignment(Qt::AlignCenter);
    m_x->setValidator(new QIntValidator(0, 1920, m_x));
    vertexLine->addWidget(m_x);
    vertexLine->addWidget(new QLabel(QStringLiteral("Y"), m_vertexRow));
    m_y = new QLineEdit(m_vertexRow);
    m_y->setObjectName(QStringLiteral("lineEdit_yAxis"));
    m_y->setFixedWidth(50);
    m_y->setAlignment(Qt::AlignCenter);
    m_y->setValidator(new QIntValidator(0, 1080, m_y));
    vertexLine->addWidget(m_y);
    vertexLine->addStretch(1);
    column->addWidget(m_vertexRow);

    auto *drawingLine = new QHBoxLayout;
    drawingLine->setObjectName(QStringLiteral("horizontalLayout_3"));
    drawingLine->setSpacing(6);
    drawingLine->setContentsMargins(20, 0, 10, 5);
    m_area = new RenderArea(this);
    m_area->setFillRule(Qt::OddEvenFill);
    m_area->setPenColor(Qt::red);
    m_area->setFillColor(Qt::black);
    m_area->setPenWidth(1);
    drawingLine->addWidget(m_area);
    column->addLayout(drawingLine, 1);

    connect(m_area, &RenderArea::currentPointChanged, this, [this](int) { showCurrentPoint(false); });
    connect(m_area, &RenderArea::currentPointPosChanged, this, [this](const QPointF &) {
        showCurrentPoint(true);
        emit maskDataChangedSignal();
    });
    connect(m_area, &RenderArea::pointRemoved, this, [this] {
        {
            const QSignalBlocker bx(m_x);
            const QSignalBlocker by(m_y);
            const QSignalBlocker bc(m_count);
            m_x->clear();
            m_y->clear();
            m_count->setValue(m_area->pointNumber());
        }
        emit maskDataChangedSignal();
    });
    connect(m_count, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZMaskEffectEditWidget::onPointNumChanged);
    connect(m_x, &QLineEdit::textChanged, this, [this](const QString &text) { takeField(true, text); });
    connect(m_y, &QLineEdit::textChanged, this, [this](const QString &text) { takeField(false, text); });
    connect(choose, &QAbstractButton::clicked, this, [this] {
        const QString path =
            ZFileDialogs::openFileName(this, tr("选择遮罩文件"), m_path ? m_path->text() : QString(), QStringLiteral("PNG(*.png)"));
        if (path.isEmpty())
            return;
        setPicturePath(path);
        emit maskDataChangedSignal();
    });
}

void ZMaskEffectEditWidget::showCurrentPoint(bool blocked)
{
    const int index = m_area->currentPoint();
    if (index < 0 || index >= m_area->points().size())
        return;
    const QPointF at = m_area->toReference(m_area->points().at(index));
    const QSignalBlocker bx(blocked ? m_x : nullptr);
    const QSignalBlocker by(blocked ? m_y : nullptr);
    m_x->setText(QString::number(std::lround(at.x())));
    m_y->setText(QString::number(std::lround(at.y())));
}

void ZMaskEffectEditWidget::takeField(bool isX, const QString &text)
{
    const int index = m_area->currentPoint();
    if (index < 0 || index >= m_area->points().size())
        return;
    QPointF at = m_area->toReference(m_area->points().at(index));
    (isX ? at.rx() : at.ry()) = text.toFloat();
    m_area->setPointAt(index, m_area->toWidget(at));
}

void ZMaskEffectEditWidget::setPictureMode(bool on)
{
    m_pictureMode = on;
    m_pictureRow->setVisible(on);
    m_vertexRow->setVisible(!on);
    m_area->setPictureMode(on);
}

void ZMaskEffectEditWidget::setPicturePath(const QString &path)
{
    m_path->setText(path);
    if (m_pictureMode)
        m_area->setPicture(maskImageFromFile(path));
}

QString ZMaskEffectEditWidget::picturePath() const
{
    return m_path->text();
}

void ZMaskEffectEditWidget::setPointCount(int count)
{
    {
        const QSignalBlocker block(m_count);
        m_count->setValue(count);
    }
    if (m_area->pointNumber() != count) {
        m_area->setPointNumber(count);
        m_area->layOutDefaultPolygon();
    }
}

void ZMaskEffectEditWidget::onPointNumChanged(int count)
{
    if (count != m_area->pointNumber()) {
        m_area->setPointNumber(count);
        m_area->setCurrentPoint(-1);
        m_area->layOutDefaultPolygon();
        m_area->update();
    }
    emit maskDataChangedSignal();
}

void ZMaskEffectEditWidget::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(rect(), QColor(32, 38, 52));
    QWidget::paintEvent(event);
}

} // namespace MaskEffectEditWidget_
