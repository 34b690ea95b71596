#include "surfaces/mediapanels/zpreplanmedialistitemwidget.h"

#include <QPainter>

#include "model/media/st_preplanmediastru.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zpreplanflows.h"

namespace {
const QString OutputStageGuid = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString PreEditStageGuid = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
const char *const UsingIcons[] = {
    ":/timeline/Resources/timeline/icon_list_chaboyubian.png",
    ":/timeline/Resources/timeline/icon_list_yubian.png",
    ":/timeline/Resources/timeline/icon_list_chaboshuchu.png",
    ":/timeline/Resources/timeline/icon_list_shuchu.png",
};
} // namespace

ZPrePlanMediaListItemWidget::ThirdColumn::ThirdColumn() : m_buttons(new ZButtonGroup(this))
{
    const QStringList tips = {tr("调用"), tr("插播")};
    const QStringList pictures = {QStringLiteral(":/timeline/Resources/timeline/btn_diaoyong_dis_nor_hot_pre.png"),
                                  QStringLiteral(":/timeline/Resources/timeline/btn_chabo_dis_nor_hot_pre.png")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new ZUILIB::ZToolButton(m_buttons);
        button->setFixedSize(18, 18);
        button->setToolTip(tips.at(i));
        button->setIcon(QIcon(pictures.at(i)));
        button->setProperty("buttonID", i);
        m_buttons->addButton(button);
    }
    m_buttons->setFixedSize(51, 30);
    setStyleSheet(QStringLiteral("background:transparent;"));
}

QWidget *ZPrePlanMediaListItemWidget::ThirdColumn::button(int index) const
{
    const QList<ZUILIB::ZToolButton *> all = m_buttons->findChildren<ZUILIB::ZToolButton *>();
    return index >= 0 && index < all.size() ? all.at(index) : nullptr;
}

ZPrePlanMediaListItemWidget::ZPrePlanMediaListItemWidget(const QStringList &texts, ZMediaContainerBase *parent)
    : ZMediaListItemWidget(texts, parent)
{
}

ZPrePlanMediaListItemWidget::~ZPrePlanMediaListItemWidget()
{
    if (m_thirdColumn && !m_thirdColumn->parent())
        delete m_thirdColumn.data();
}

bool ZPrePlanMediaListItemWidget::setMediaNode(ZMediaNode *node)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(node);
    if (!preplan)
        return false;
    m_prePlan = preplan;
    setText(0, preplan->name());
    ZMediaDisplayWidget::setMediaNode(node);
    const st_PreplanMediaStru *record = preplan->preplanRecord();
    onShortCutChanged(record ? record->shortcut : QString());
    connect(preplan, &ZMediaItemBase::thumbnailChangedSignal, this, &ZPrePlanMediaListItemWidget::onItemThumbChanged,
            Qt::UniqueConnection);
    setShow(node->isVisible());
    return false;
}

void ZPrePlanMediaListItemWidget::showShortCut(const QString &text)
{
    setText(1, text);
}

ZPrePlanMediaListItemWidget::ThirdColumn *ZPrePlanMediaListItemWidget::createThirdColumn()
{
    if (m_thirdColumn && !m_thirdColumn->parent())
        delete m_thirdColumn.data();
    auto *strip = new ThirdColumn;
    m_thirdColumn = strip;
    QPointer<ZPrePlanMediaListItemWidget> self(this);
    if (auto *call = qobject_cast<QAbstractButton *>(strip->button(0)))
        connect(call, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->invokeOnCurrentStage(0);
        });
    if (auto *insert = qobject_cast<QAbstractButton *>(strip->button(1))) {
        connect(insert, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->invokeOnCurrentStage(1);
        });
        const st_PreplanMediaStru *record = m_prePlan ? m_prePlan->preplanRecord() : nullptr;
        if (record && record->createType != 0)
            insert->hide();
    }
    return strip;
}

void ZPrePlanMediaListItemWidget::invokeOnCurrentStage(int invokeType)
{
    if (!m_prePlan)
        return;
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage = ZStageManager::instance()->findStage(real ? OutputStageGuid : PreEditStageGuid);
    if (stage)
        ZPrePlanFlows::openPrePlan(m_prePlan, stage, invokeType, false);
}

int ZPrePlanMediaListItemWidget::usingStateBits() const
{
    return m_prePlan ? m_prePlan->usingState() & 0xF : 0;
}

QImage ZPrePlanMediaListItemWidget::usingStateImage(int bits, const QPixmap &thumbnail)
{
    QImage image(103, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QList<int> shown;
    for (int bit = 0; bit < 4; ++bit) {
        if (bits & (1 << bit))
            shown.append(bit);
    }
    QPainter painter(&image);
    const int n = shown.size();
    int x = n > 0 ? (38 - 16 * n) / (n + 1) : 0;
    for (int bit : shown) {
        painter.drawPixmap(x, 8, 16, 16, QPixmap(QString::fromLatin1(UsingIcons[bit])));
        x += 24;
    }
    painter.drawPixmap(QRect(46, 0, 55, 35), thumbnail);
    return image;
}

QImage ZPrePlanMediaListItemWidget::usingStateImage() const
{
    return usingStateImage(usingStateBits(), m_prePlan ? m_prePlan->displayThumbnail() : QPixmap());
}

void ZPrePlanMediaListItemWidget::onItemThumbChanged()
{
    if (m_prePlan)
        setIcon(0, QIcon(QPixmap::fromImage(usingStateImage())));
}

void ZPrePlanMediaListItemWidget::onUsingStateChanged()
{
    onItemThumbChanged();
}

void ZPrePlanMediaListItemWidget::onMediaStateChanged()
{
    if (!m_prePlan)
        return;
    QColor colour(Qt::white);
    for (const ZDataPack &file : m_prePlan->storedFilePacks()) {
        ZMediaItemBase *media = ZMediaManager::instance()->findItem(file.value(QStringLiteral("resourceid")).toString());
        if (media && (media->sourceState() == 6 || media->initState() == 4)) {
            colour = failedColor();
            break;
        }
    }
    for (int column = 0; column < 3; ++column)
        setForeground(column, colour);
    onItemThumbChanged();
}
