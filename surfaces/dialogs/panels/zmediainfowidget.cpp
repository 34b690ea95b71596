#include "surfaces/dialogs/panels/zmediainfowidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "base/common/widgets/zlabeleditor.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zuitables.h"

using ZUILIB::ZToolButton;

namespace {
const char *const DownArrow = ":/dialog/Resources/dialog/btn_down_dis_nor_hot_pre.png";
const char *const LoopIcon = ":/prePlanInfo/Resources/prePlanInfo/btn_xunhuan_nor.png";
const char *const DefaultThumbnail = ":/groupnavi/Resources/GroupNavi/icon_morenshiping.png";
} // namespace

ZMediaInfoWidget::ZMediaInfoWidget(const st_ProgramFileInfoStru &record, QWidget *parent)
    : QWidget(parent), m_record(record)
{
    setObjectName(QStringLiteral("ZMediaInfoWidget"));
    resize(404, 35);
    setStyleSheet(QStringLiteral("QWidget#ZMediaInfoWidget{\nborder-top:0px;\nborder-bottom:1px solid #FFFFFF;\n"
                                 "border-left:0px;\nborder-right:0px;\n}"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("QFrame#frame{\nborder-top:0px;\nborder-bottom:1px solid #191e2a;\n"
                                        "border-left:0px;\nborder-right:0px;\n}\n\nbackground-color:transparent;"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout_4"));
    row->setSpacing(6);
    row->setContentsMargins(12, 1, 12, 1);
    auto *thumbFrame = new QFrame(frame);
    thumbFrame->setObjectName(QStringLiteral("frame_2"));
    thumbFrame->setFixedWidth(48);
    auto *thumbRow = new QHBoxLayout(thumbFrame);
    thumbRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    thumbRow->setSpacing(0);
    thumbRow->setContentsMargins(0, 0, 0, 0);
    m_thumbnail = new QLabel(thumbFrame);
    m_thumbnail->setObjectName(QStringLiteral("label_thumbnail"));
    m_thumbnail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    thumbRow->addWidget(m_thumbnail);
    thumbRow->addStretch();
    row->addWidget(thumbFrame);
    auto *middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout"));
    middle->setSpacing(0);
    m_name = new QLabel(frame);
    m_name->setObjectName(QStringLiteral("label_name"));
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_name->setMinimumWidth(125);
    middle->addWidget(m_name);
    middle->addStretch();
    m_endMode = new ZToolButton(frame);
    m_endMode->setObjectName(QStringLiteral("pushButton"));
    m_endMode->setFixedSize(80, 20);
    middle->addWidget(m_endMode);
    row->addLayout(middle);
    m_continue = new ZToolButton(frame);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    m_continue->setFixedSize(20, 20);
    ZUILIB::setCheckedImageFiles(m_continue,
                                 QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_selxul_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_noxu_dis_nor_hot_pre.png"));
    row->addWidget(m_continue);
    m_playTime = new QLabel(frame);
    m_playTime->setObjectName(QStringLiteral("label_playTime"));
    m_playTime->setMinimumSize(60, 20);
    m_playTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_playTime);

    // The arrow strip at the right, the text in blue before it, the icon before the text
    ZToolButton *button = m_endMode;
    ZUILIB::setButtonPainter(m_endMode, [button](QPainter &painter, int state) {
        const int width = button->width();
        ZUILIB::drawStateImage(painter, state, QRectF(width - 15, 7, 10, 6),
                               ZUILIB::sharedImage(QString::fromLatin1(DownArrow)), {});
        int x = width - 20;
        if (!button->text().isEmpty()) {
            painter.setPen(QColor(QStringLiteral("#2687fe")));
            QRect bounds;
            painter.drawText(QRect(0, 0, width - 20, 20), Qt::AlignRight | Qt::AlignVCenter, button->text(), &bounds);
            x = bounds.left();
        }
        if (!button->icon().isNull())
            painter.drawPixmap(x - 18, 2, button->icon().pixmap(16, 16));
    });
    connect(m_endMode, &QAbstractButton::clicked, this, &ZMediaInfoWidget::onBtnEndModeGroupClicked);
    connect(m_continue, &QAbstractButton::clicked, this, &ZMediaInfoWidget::onBtnContinueClicked);
}

QString ZMediaInfoWidget::cutBytes(const QString &text, int bytes)
{
    return ZLabelEditor::limitBytes(text, bytes);
}

void ZMediaInfoWidget::setThumbnail(const QPixmap &picture)
{
    m_picture = picture;
    QPixmap shown = picture;
    if (shown.isNull())
        shown = QPixmap(QString::fromLatin1(DefaultThumbnail)).scaled(48, 28);
    else if (shown.width() > 48 || shown.height() > 28)
        shown = shown.scaled(48, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_thumbnail->setFixedWidth(shown.isNull() ? 48 : shown.width());
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setPixmap(shown);
}

void ZMediaInfoWidget::setName(const QString &text, const QString &colour)
{
    m_name->setToolTip(text);
    const QString cut = cutBytes(text, 15);
    m_name->setText(cut == text ? text : cut + QStringLiteral("..."));
    m_name->setStyleSheet(QStringLiteral("color:") + colour + QLatin1Char(';'));
}

void ZMediaInfoWidget::setPlayTime(const QString &text, const QString &colour)
{
    m_playTime->setToolTip(text);
    m_playTime->setText(m_playTime->fontMetrics().elidedText(text, Qt::ElideRight, m_playTime->width()));
    m_playTime->setStyleSheet(QStringLiteral("color:") + colour + QLatin1Char(';'));
}

void ZMediaInfoWidget::setEndMode(int endMode)
{
    if (endMode == 3) {
        ZMediaItemBase *target = m_record.nextPlayResourceId.isEmpty()
                                     ? nullptr
                                     : ZMediaManager::instance()->findItem(m_record.nextPlayResourceId);
        const QString name = target ? target->name() : tr("无");
        m_endMode->setToolTip(tr("切换到:") + name);
        m_endMode->setIcon(QIcon(ZUiTables::prePlanEndModeIcon(3)));
        m_endMode->setText(cutBytes(name, 6));
    } else if (m_record.playMode != 0) {
        m_endMode->setToolTip(ZMediaManager::instance()->endModeName(endMode));
        const QString icon = ZUiTables::prePlanEndModeIcon(endMode);
        m_endMode->setIcon(icon.isEmpty() ? QIcon() : QIcon(icon));
        m_endMode->setText(QString());
    } else {
        m_endMode->setToolTip(tr("循环播放"));
        m_endMode->setIcon(QIcon(QString::fromLatin1(LoopIcon)));
    }
    m_endMode->update();
}

void ZMediaInfoWidget::setContinue(bool on)
{
    m_continue->setChecked(on);
    m_continue->setToolTip(on ? tr("延续上一次的播放进度") : tr("从头开始播放"));
}

void ZMediaInfoWidget::onBtnEndModeGroupClicked()
{
    emit btnEndModeGroupClicked();
}

void ZMediaInfoWidget::onBtnContinueClicked()
{
    const bool checked = m_continue->isChecked();
    setContinue(checked);
    emit btnContinueClicked(checked);
}
