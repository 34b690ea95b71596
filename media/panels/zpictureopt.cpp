#include "zpictureopt.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

ZPictureOpt::ZPictureOpt(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *grid = new QGridLayout(this);
    m_title = new QLabel(tr("最大分辨率"), this);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    for (QSpinBox *box : {m_width, m_height}) {
        box->setRange(20, 16384);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_height->setObjectName(QStringLiteral("heightBox"));
    m_note = new QLabel(tr("超过此分辨率的图片将被优化"), this);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("×"), this), 0, 2);
    grid->addWidget(m_height, 0, 3);
    grid->addWidget(m_note, 1, 0, 1, 4);
    setFixedSize(360, 90);
}

void ZPictureOpt::setOnePicture(bool one)
{
    m_title->setText(one ? tr("目标分辨率") : tr("最大分辨率"));
    m_note->setText(one ? tr("优化完成自动刷新当前输出,可能出现闪烁") : tr("超过此分辨率的图片将被优化"));
}

void ZPictureOpt::setParam(void *param)
{
    if (const auto *size = static_cast<const QSize *>(param)) {
        m_width->setValue(size->width());
        m_height->setValue(size->height());
    }
}

void ZPictureOpt::getParam(void *result)
{
    if (auto *size = static_cast<QSize *>(result))
        *size = QSize(m_width->value(), m_height->value());
}
