#include "surfaces/mediapanels/zvideosetwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/media/st_mediainfostru.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "model/media/zmediaitembase.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
// Stored mode per box position
const int kModes[] = {2, 0, 1};
} // namespace

ZVideoSetWidget::ZVideoSetWidget(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZVideoSetWidget"));
    resize(334, 71);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);

    auto *first = new QFrame(this);
    first->setObjectName(QStringLiteral("frame_1"));
    first->setFrameShape(QFrame::StyledPanel);
    first->setFrameShadow(QFrame::Raised);
    first->setFixedHeight(32);
    auto *firstRow = new QHBoxLayout(first);
    firstRow->setObjectName(QStringLiteral("horizontalLayout_32"));
    firstRow->setSpacing(6);
    firstRow->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("反交错："), first);
    label->setObjectName(QStringLiteral("label_1"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMaximumWidth(1000);
    m_mode = new ZComboBox(first);
    m_mode->setObjectName(QStringLiteral("deMode"));
    m_mode->addItems({tr("自动"), tr("上场"), tr("下场")});
    m_mode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_mode->setFixedWidth(200);
    m_mode->setMinimumHeight(22);
    m_mode->setFocusPolicy(Qt::ClickFocus);
    m_mode->setStyleSheet(QStringLiteral(".ZComboBox{min-width:200px; max-width:200px;}"));
    m_mode->setMinimumContentsLength(180);
    firstRow->addWidget(label);
    firstRow->addWidget(m_mode);
    firstRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto *second = new QFrame(this);
    second->setObjectName(QStringLiteral("frame"));
    second->setFrameShape(QFrame::StyledPanel);
    second->setFrameShadow(QFrame::Raised);
    second->setStyleSheet(QStringLiteral("border:none"));
    second->setMinimumHeight(25);
    auto *secondRow = new QHBoxLayout(second);
    secondRow->setObjectName(QStringLiteral("horizontalLayout"));
    secondRow->setSpacing(0);
    secondRow->setContentsMargins(0, 0, 0, 0);
    m_hdr = new ZUILIB::ZToolButton(second);
    m_hdr->setObjectName(QStringLiteral("Chk_hdrConvertToSdr"));
    m_hdr->setText(tr("HDR转SDR"));
    m_hdr->setMinimumWidth(100);
    ZUILIB::setCheckBoxStyle(m_hdr);
    secondRow->addWidget(m_hdr);
    secondRow->addSpacerItem(new QSpacerItem(186, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    column->addWidget(first);
    column->addWidget(second);
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

ZVideoSetWidget::~ZVideoSetWidget() = default;

void ZVideoSetWidget::setParam(void *param)
{
    const auto *item = static_cast<const ZMediaItemBase *>(param);
    if (!item)
        return;
    for (int position = 0; position < 3; ++position) {
        if (kModes[position] == item->interlacedMode())
            m_mode->setCurrentIndex(position);
    }
    m_hdr->setChecked(item->isHdrToSdr());
}

void ZVideoSetWidget::getParam(void *result)
{
    auto *record = static_cast<st_MediaInfoStru *>(result);
    if (!record)
        return;
    const int position = m_mode->currentIndex();
    if (position >= 0 && position < 3)
        record->interLacedMode = kModes[position];
    record->bHdrToSdr = m_hdr->isChecked();
}
