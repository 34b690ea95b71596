#include "surfaces/dialogs/media/zpictureopt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int SmallestSide = 20;
}

ZPictureOpt::ZPictureOpt(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZPictureOpt"));
    resize(286, 94);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_caption = new QLabel(tr("最大分辨率"), this);
    m_caption->setObjectName(QStringLiteral("fenLabel"));
    m_caption->setMinimumWidth(100);
    row->addWidget(m_caption);
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("spinBoxWidth"));
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("spinBoxHeight"));
    for (QSpinBox *side : {m_width, m_height}) {
        side->setFixedSize(70, 22);
        side->setRange(0, 9999);
    }
    m_width->setValue(3840);
    m_height->setValue(2160);
    row->addWidget(m_width);
    auto *times = new QLabel(QStringLiteral("*"), this);
    times->setFixedWidth(15);
    times->setAlignment(Qt::AlignCenter);
    row->addWidget(times);
    row->addWidget(m_height);
    row->addStretch();
    column->addLayout(row);
    m_note = new QLabel(tr("低于该分辨率不优化，高于该分辨率将保持比例优化，优化完成自动刷新当前输出，可能出现闪烁"), this);
    m_note->setObjectName(QStringLiteral("inforLabel"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_note);
}

void ZPictureOpt::useTargetTexts()
{
    m_caption->setText(tr("目标分辨率"));
    m_note->setText(tr("优化完成自动刷新当前输出,可能出现闪烁"));
}

void ZPictureOpt::getParam(void *result)
{
    auto *size = static_cast<int *>(result);
    if (!size)
        return;
    size[0] = std::max(SmallestSide, m_width->value());
    size[1] = std::max(SmallestSide, m_height->value());
}
