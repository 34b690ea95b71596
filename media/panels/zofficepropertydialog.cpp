#include "zofficepropertydialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

#include "zofficemedia.h"
#include "zpowerpointmediaitem.h"

namespace {
constexpr int PropertyWordType = 0x2000;
constexpr int PropertyPdfType = 0x4000;
} // namespace

ZOfficePropertyDialog::ZOfficePropertyDialog(ZOfficeMedia *item, QWidget *parent)
    : ZDialogContentBase(parent), m_autoPlay(new QCheckBox(tr("是"), this)), m_interval(new QSpinBox(this)),
      m_invert(new QCheckBox(tr("是"), this)), m_captureMode(new QRadioButton(tr("动画模式"), this)),
      m_imageMode(new QRadioButton(tr("图片模式"), this)), m_width(new QSpinBox(this)), m_height(new QSpinBox(this))
{
    setObjectName(QStringLiteral("ZOfficePropertyDialog"));
    m_autoPlay->setObjectName(QStringLiteral("autoPlay"));
    m_interval->setObjectName(QStringLiteral("spaceTime"));
    m_invert->setObjectName(QStringLiteral("invert"));
    m_captureMode->setObjectName(QStringLiteral("captureMode"));
    m_imageMode->setObjectName(QStringLiteral("imageMode"));
    m_width->setObjectName(QStringLiteral("spinBoxW"));
    m_height->setObjectName(QStringLiteral("spinBoxH"));
    m_interval->setRange(1, 10000);
    for (QSpinBox *side : {m_width, m_height})
        side->setRange(100, 15360);

    auto *form = new QFormLayout(this);
    auto *turning = new QHBoxLayout;
    turning->addWidget(m_autoPlay);
    turning->addWidget(m_interval);
    form->addRow(tr("自动播放："), turning);
    const int type = item ? item->mediaType() : 0;
    const bool document = type == PropertyWordType || type == PropertyPdfType;
    if (document) {
        form->addRow(tr("反色："), m_invert);
        m_captureMode->hide();
        m_imageMode->hide();
        m_width->hide();
        m_height->hide();
    } else {
        m_invert->hide();
        auto *modes = new QHBoxLayout;
        modes->addWidget(m_captureMode);
        modes->addWidget(m_imageMode);
        form->addRow(tr("播放优先："), modes);
        auto *size = new QHBoxLayout;
        size->addWidget(m_width);
        size->addWidget(m_height);
        form->addRow(tr("分辨率："), size);
    }
    resize(329, document ? 80 : 223);
    if (!item)
        return;
    m_autoPlay->setChecked(item->isAutoTurn());
    m_interval->setValue(item->turnInterval() / 1000);
    m_invert->setChecked(item->isInverted());
    if (auto *show = qobject_cast<ZPowerPointMediaItem *>(item)) {
        (show->preferredPlayMode() == 1 ? m_captureMode : m_imageMode)->setChecked(true);
        const QSize size = show->renderSize().isValid() ? show->renderSize() : QSize(3840, 2160);
        m_width->setValue(size.width());
        m_height->setValue(size.height());
    }
}

bool ZOfficePropertyDialog::isAutoPlay() const
{
    return m_autoPlay->isChecked();
}

int ZOfficePropertyDialog::timeInterval() const
{
    return m_interval->value() * 1000;
}

bool ZOfficePropertyDialog::isInverted() const
{
    return m_invert->isChecked();
}

int ZOfficePropertyDialog::preferredMode() const
{
    return m_captureMode->isChecked() ? 1 : 2;
}

QSize ZOfficePropertyDialog::resolution() const
{
    return QSize(m_width->value(), m_height->value());
}
