#include "kinds/bridge/zofficepropertydialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int WordType = MT_Word;
constexpr int PdfType = MT_PDF;
constexpr int CaptionWidth = 61;

QFrame *makeRow(QWidget *parent, const char *name, QHBoxLayout *&layout)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QLatin1String(name));
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel *caption(const QString &text, QWidget *parent, int width = 0)
{
    auto *label = new QLabel(text, parent);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

ZUILIB::ZToolButton *toolButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(true);
    return button;
}
} // namespace

ZOfficePropertyDialog::ZOfficePropertyDialog(ZOfficeMedia *item, QWidget *parent)
    : ZDialogContentBase(parent), m_item(item)
{
    setObjectName(QStringLiteral("ZOfficePropertyDialog"));
    resize(329, 223);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(13);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *row = nullptr;
    QFrame *turnRow = makeRow(this, "aaa", row);
    row->addWidget(caption(tr("自动播放："), turnRow, CaptionWidth));
    m_autoPlay = toolButton("autoPlay", tr("是"), turnRow);
    m_autoPlay->setFixedWidth(51);
    row->addWidget(m_autoPlay);
    row->addWidget(caption(tr("间隔"), turnRow));
    m_interval = new QSpinBox(turnRow);
    m_interval->setObjectName(QStringLiteral("spaceTime"));
    m_interval->setRange(1, 10000);
    m_interval->setValue(10);
    row->addWidget(m_interval);
    row->addWidget(caption(tr("秒"), turnRow));
    row->addStretch();
    column->addWidget(turnRow);

    m_invertRow = makeRow(this, "invertPane", row);
    row->addWidget(caption(tr("反色："), m_invertRow, CaptionWidth));
    m_invert = toolButton("invert", tr("是"), m_invertRow);
    row->addWidget(m_invert);
    row->addStretch();
    column->addWidget(m_invertRow);

    m_modeRow = makeRow(this, "pptMode", row);
    row->addWidget(caption(tr("播放优先："), m_modeRow, CaptionWidth));
    m_captureMode = toolButton("captureMode", tr("动画模式"), m_modeRow);
    m_imageMode = toolButton("imageMode", tr("图片模式"), m_modeRow);
    m_captureMode->setFixedWidth(82);
    m_imageMode->setFixedWidth(82);
    row->addWidget(m_captureMode);
    row->addWidget(m_imageMode);
    row->addStretch();
    column->addWidget(m_modeRow);

    m_pixRow = makeRow(this, "pixpane", row);
    row->addWidget(caption(tr("分辨率："), m_pixRow, CaptionWidth));
    m_pix = new QComboBox(m_pixRow);
    m_pix->setObjectName(QStringLiteral("pix"));
    m_pix->setFixedSize(236, 22);
    row->addWidget(m_pix);
    row->addStretch();
    column->addWidget(m_pixRow);

    m_customRow = makeRow(this, "frame_custom", row);
    m_customRow->setFixedHeight(28);
    row->setContentsMargins(75, 0, 0, 0);
    row->setSpacing(11);
    m_width = new QSpinBox(m_customRow);
    m_width->setObjectName(QStringLiteral("spinBoxW"));
    m_height = new QSpinBox(m_customRow);
    m_height->setObjectName(QStringLiteral("spinBoxH"));
    for (QSpinBox *side : {m_width, m_height}) {
        side->setRange(100, 15360);
        side->setFixedSize(88, 22);
    }
    m_width->setValue(3840);
    m_height->setValue(2160);
    row->addWidget(caption(QStringLiteral("W"), m_customRow));
    row->addWidget(m_width);
    row->addWidget(caption(QStringLiteral("H"), m_customRow));
    row->addWidget(m_height);
    row->addStretch();
    column->addWidget(m_customRow);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("label"));
    QFont noteFont(QStringLiteral("微软雅黑"));
    noteFont.setPointSize(10);
    m_note->setFont(noteFont);
    m_note->setStyleSheet(QStringLiteral("color: #999999;"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    column->addStretch();

    ZUILIB::setCheckBoxStyle(m_autoPlay);
    ZUILIB::setRadioStyle(m_captureMode);
    ZUILIB::setRadioStyle(m_imageMode);
    if (item) {
        m_interval->setValue(item->timeInterval() / 1000);
        m_autoPlay->setChecked(item->autoPlay());
    }
    if (ZConfiger::instance()->getConfigString(QStringLiteral("Language")) == QLatin1String("en")) {
        m_captureMode->setFixedWidth(120);
        m_imageMode->setFixedWidth(120);
    }
    const int type = item ? item->mediaType() : 0;
    if (type == WordType || type == PdfType) {
        m_modeRow->hide();
        m_pixRow->hide();
        m_customRow->hide();
        m_note->hide();
        setFixedHeight(80);
        ZUILIB::setCheckBoxStyle(m_invert);
        m_invert->setChecked(item->inverted());
        return;
    }
    m_invertRow->hide();
    // The template is translated once; each dialog fills in the mode in force
    static const QString noteTemplate =
        tr("注1：当前模式为%1模式！\n注2：优先动画模式时，若打开失败，自动尝试图片模式！");
    auto *show = qobject_cast<ZPowerPointMediaItem *>(item);
    const bool animating = show && show->playMode() == 1;
    m_note->setText(noteTemplate.arg((animating ? m_captureMode : m_imageMode)->text()));
    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    modes->addButton(m_captureMode);
    modes->addButton(m_imageMode);
    connect(modes, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *, bool) { updateModeRows(); });
    (show && show->preferredPlayMode() == 1 ? m_captureMode : m_imageMode)->setChecked(true);
    fillResolutionList();
    updateModeRows();
}

void ZOfficePropertyDialog::updateModeRows()
{
    const bool animation = m_captureMode->isChecked();
    m_pixRow->setVisible(animation);
    m_customRow->setVisible(animation && m_pix->count() > 0 && m_pix->currentIndex() == m_pix->count() - 1);
}

void ZOfficePropertyDialog::fillResolutionList()
{
    m_customRow->hide();
    QSize size;
    if (m_pix->count() > 0)
        size = resolution();
    else if (auto *show = qobject_cast<ZPowerPointMediaItem *>(m_item))
        // A deck not yet captured has no capture size: the size asked for last, else the default
        size = show->captureSize().isEmpty() ? show->renderSize() : show->captureSize();
    if (size.isEmpty())
        size = QSize(m_width->value(), m_height->value());
    m_pix->blockSignals(true);
    m_pix->clear();
    for (const QSize &standard : g_OfficeResolutions)
        m_pix->addItem(QStringLiteral("%1 x %2").arg(standard.width()).arg(standard.height()));
    m_pix->addItem(tr("自定义"));
    const int listed = g_OfficeResolutions.indexOf(size);
    if (listed >= 0) {
        m_pix->setCurrentIndex(listed);
    } else {
        m_customRow->show();
        m_width->setValue(size.width());
        m_height->setValue(size.height());
        m_pix->setCurrentIndex(m_pix->count() - 1);
    }
    m_pix->blockSignals(false);
    connect(m_pix, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_customRow->setVisible(index == m_pix->count() - 1);
    });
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
    const QString text = m_pix->currentText();
    if (text == tr("自定义"))
        return QSize(m_width->value(), m_height->value());
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() < 2)
        return QSize(m_width->value(), m_height->value());
    return QSize(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
}
