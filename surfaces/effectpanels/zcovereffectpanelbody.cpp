#include "surfaces/effectpanels/zcovereffectpanelbody.h"

#include <QComboBox>

#include "base/toolkit/widgets/zcombobox.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/show/st_programfileinfostru.h"
#include "surfaces/effectpanels/zmaskeffecteditwidget.h"
#include "surfaces/effectpanels/zmaskrenderarea.h"
#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

constexpr int CustomShape = 9;
constexpr int CustomLayer = 10;
const QSize ReferenceFrame(1920, 1080);
} // namespace

ZCoverEffectPanelBody::ZCoverEffectPanelBody(QWidget *parent) : ZEffectPanelBody(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("选择："), this));
    m_shapes = new ZComboBox(this);
    m_shapes->setObjectName(QStringLiteral("cmbCoverMode"));
    const QString pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");
    const std::pair<const char *, const char *> shapes[] = {
        {"花", "icon_hua.png"},          {"菱形", "icon_lengxin.png"},   {"三角形", "icon_sanxiaoxin.png"},
        {"六边形", "icon_liubianxin.png"}, {"椭圆形", "icon_tuoyuan.png"}, {"五角星", "icon_wujiaoxin.png"},
        {"心形", "icon_xinxing.png"},     {"圆角矩形", "icon_yuanjiao.png"}, {"圆形", "icon_yuan.png"},
        {"自定义形状", nullptr},          {"自定义图层", nullptr}};
    for (const auto &shape : shapes)
        m_shapes->addItem(shape.second ? QIcon(pictures + QLatin1String(shape.second)) : QIcon(), tr(shape.first));
    m_reverse = new ZUILIB::ZToolButton(this);
    m_reverse->setObjectName(QStringLiteral("checkBox_coverReverse"));
    m_reverse->setText(tr("反向"));
    ZUILIB::setCheckBoxStyle(m_reverse);
    ZUILIB::setIndicatorImages(m_reverse, QImage(pictures + QStringLiteral("btn_notcheck_dis_nor_hot_pre.png")),
                               QImage(pictures + QStringLiteral("btn_check_dis_nor_hot_pre.png")));
    m_reverse->setCheckable(true);
    row->addWidget(m_shapes, 1);
    row->addWidget(m_reverse);
    column->addLayout(row);
    m_editor = new MaskEffectEditWidget_::ZMaskEffectEditWidget(this);
    m_editor->setObjectName(QStringLiteral("maskCustomWidget"));
    m_editor->setFixedHeight(220);
    m_editor->hide();
    column->addWidget(m_editor);
    connect(m_shapes, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZCoverEffectPanelBody::onCoverModeChanged);
    connect(m_reverse, &QAbstractButton::clicked, this, [this](bool checked) {
        setRenderEffectParamValue(m_params, QStringLiteral("reverse"), checked);
        if (ZProgramFileItemBase *file = fileItem()) {
            st_CoverMaskStru mask = file->fileInfo()->mask;
            mask.reversed = checked;
            file->storeCoverMask(mask);
            emit paramChanged();
        }
    });
    connect(m_editor, &MaskEffectEditWidget_::ZMaskEffectEditWidget::maskDataChangedSignal, this, [this] {
        ZProgramFileItemBase *file = fileItem();
        if (file && (file->fileInfo()->mask.kind == 10 || file->fileInfo()->mask.kind == 11))
            applyCoverMask();
    });
}

void ZCoverEffectPanelBody::onCoverModeChanged()
{
    const int index = m_shapes->currentIndex();
    if (index == CustomShape || index == CustomLayer) {
        m_editor->show();
        m_editor->setPictureMode(index == CustomLayer);
    } else {
        m_editor->hide();
    }
    applyCoverMask();
}

void ZCoverEffectPanelBody::applyCoverMask()
{
    st_CoverMaskStru mask;
    mask.kind = m_shapes->currentIndex() + 1;
    mask.reversed = m_reverse->isChecked();
    if (mask.kind == 10) {
        mask.points = m_editor->renderArea()->referencePoints();
        mask.size = ReferenceFrame;
    } else if (mask.kind == 11) {
        mask.path = m_editor->picturePath();
    }
    ZProgramFileItemBase *file = fileItem();
    if (!file)
        return;
    file->storeCoverMask(mask);
    emit paramChanged();
}

void ZCoverEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    bool reverse = false;
    for (const RenderEffectParam &param : params) {
        if (param.name == QLatin1String("reverse")) {
            reverse = param.value.toBool();
            break;
        }
    }
    {
        const QSignalBlocker block(m_reverse);
        m_reverse->setChecked(reverse);
    }
    ZEffectPanelBody::loadParams(params);
    ZProgramFileItemBase *file = fileItem();
    if (!file)
        return;
    const st_CoverMaskStru mask = file->fileInfo()->mask;
    const QSignalBlocker shapesBlock(m_shapes);
    const QSignalBlocker editorBlock(m_editor);
    m_editor->setVisible(mask.kind == 10 || mask.kind == 11);
    m_shapes->setCurrentIndex(mask.kind - 1);
    m_editor->renderArea()->setReversed(mask.reversed);
    m_editor->setPictureMode(mask.kind == 11);
    if (mask.kind == 10) {
        m_editor->setPointCount(int(mask.points.size()));
        m_editor->renderArea()->setReferencePoints(mask.size, mask.points);
    } else if (mask.kind == 11) {
        m_editor->setPicturePath(mask.path);
    }
}
