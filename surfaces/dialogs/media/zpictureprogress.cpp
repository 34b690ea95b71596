#include "surfaces/dialogs/media/zpictureprogress.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zpicoptimizedeal.h"
#include "model/media/zpictureoptimize.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/media/zmediatypes.h"

namespace {
const QString KeyPictureGroup = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
constexpr int PictureType = MT_Picture;
constexpr int MissingSource = 6;

ZImageMediaItem *pictureOf(const QString &guid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return registry ? dynamic_cast<ZImageMediaItem *>(registry->find(guid)) : nullptr;
}

} // namespace

void installPictureProgress()
{
    // The commands run this dialog through the command layer's hook
    ZPicOptimizeRun::setRunner([](const st_PicOptimizeParamStru &param, const QString &caption) {
        ZPictureProgress::runDialog(param, caption);
    });
}

ZPictureProgress::ZPictureProgress(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZPictureProgress"));
    resize(549, 64);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setGeometry(1, 3, 531, 23);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar{border:none;border-radius:2px;background:white;}"
                                        "QProgressBar::chunk{background:#02C8AA;border-radius:2px;}"));
    m_label = new QLabel(tr("正在优化"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(20, 30, 51, 21);
    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setGeometry(80, 30, 281, 21);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ZPictureProgress::onTimerOut);
    m_pool.setMaxThreadCount(MaxThreads);
}

ZPictureProgress::~ZPictureProgress()
{
    m_timer->stop();
    // Units still queued go; a running one finishes before the pool does
    m_pool.clear();
    m_pool.waitForDone();
}

void ZPictureProgress::setCancelCaption()
{
    m_label->setText(tr("取消优化"));
}

QString ZPictureProgress::caption() const
{
    return m_label->text();
}

QString ZPictureProgress::pathText() const
{
    return m_pathLabel->text();
}

void ZPictureProgress::setParam(void *param)
{
    const auto *record = static_cast<const st_PicOptimizeParamStru *>(param);
    if (!record)
        return;
    m_count = 0;
    m_failed.clear();
    m_width = 0;
    m_height = 0;
    m_items.clear();
    m_names.clear();
    ZMediaManager *manager = ZMediaManager::instance();
    if (!record->optimise) {
        m_cancelMode = true;
        m_single = false;
        for (ZMediaItemBase *each : manager ? manager->itemsOfTypes(PictureType) : QList<ZMediaItemBase *>()) {
            auto *item = dynamic_cast<ZImageMediaItem *>(each);
            if (item && item->isPictureOpt())
                m_items << item->guid();
        }
        m_expected = m_items.size();
        m_timer->start(TickMs);
        return;
    }
    if (record->allImages) {
        m_single = false;
        m_width = record->width;
        m_height = record->height;
        ZMD5CacheManager *cache = ZMD5CacheManager::instance();
        for (ZMediaItemBase *each : manager ? manager->itemsOfTypes(PictureType) : QList<ZMediaItemBase *>()) {
            auto *item = dynamic_cast<ZImageMediaItem *>(each);
            if (!item || item->sourceState() == MissingSource)
                continue;
            const ZMediaGroup *group = item->parentGroup();
            if (group && group->guid() == KeyPictureGroup)
                continue;
            item->setOptSize(record->width, record->height);
            const QString copy =
                cache ? cache->optimizedImagePath(item->sourcePath(), QSize(record->width, record->height)) : QString();
            if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
                item->setPictureOpt(true);
                continue;
            }
            m_names << QFileInfo(item->sourcePath()).fileName();
            m_items << item->guid();
        }
        m_expected = m_names.size();
        m_timer->start(TickMs);
        for (const QString &guid : m_items) {
            ZImageMediaItem *item = pictureOf(guid);
            auto *deal = new ZPicOptimizeDeal(item->sourcePath(), item->name(), true);
            deal->setSize(m_width, m_height);
            deal->setGuid(guid);
            connect(deal, &ZPicOptimizeDeal::optimizeFinish, this, &ZPictureProgress::onOptimizeDealFinish,
                    Qt::QueuedConnection);
            m_pool.start(deal);
        }
        return;
    }
    m_expected = 1;
    m_single = true;
    m_width = record->width;
    m_height = record->height;
    m_pseudoValue = 0;
    m_timer->start(SingleTickMs);
    ZImageMediaItem *item = record->item;
    if (item && item->sourceState() != MissingSource) {
        m_items << item->guid();
        auto *deal = new ZPicOptimizeDeal(item->sourcePath(), item->name(), true);
        deal->setSize(record->width, record->height);
        deal->setGuid(item->guid());
        connect(deal, &ZPicOptimizeDeal::optimizeFinish, this, &ZPictureProgress::onOptimizeDealFinish,
                Qt::QueuedConnection);
        m_pool.start(deal);
    }
}

void ZPictureProgress::finish()
{
    m_timer->stop();
    if (!m_failed.isEmpty())
        ZLogMsgManage::instance()->error(
            2, tr("%1 张图片未能优化（无法读取或副本无法写入）：%2").arg(m_failed.size()).arg(m_failed.join(QStringLiteral("; "))));
    updateButtonMask(ZFrameDialog::Ok);
    done(ZFrameDialog::Ok);
}

void ZPictureProgress::onTimerOut()
{
    if (m_cancelMode) {
        ZPictureOptimize *optimizer = ZPictureOptimize::instance();
        for (const QString &guid : m_items) {
            if (ZImageMediaItem *item = pictureOf(guid))
                optimizer->cancelOptimize(item);
            ++m_count;
            m_bar->setValue(m_count * 100 / m_expected);
        }
        finish();
        return;
    }
    if (m_single) {
        if (m_pseudoValue <= 100)
            m_pseudoValue += 10;
        m_bar->setValue(qMin(m_pseudoValue, 100));
        return;
    }
    if (m_expected == 0) {
        finish();
        return;
    }
    m_bar->setValue(m_count * 100 / m_expected);
    m_pathLabel->setText(m_count < m_names.size() ? m_names.at(m_count) : QString());
    if (m_count == m_expected) {
        m_bar->setValue(100);
        m_pathLabel->clear();
        finish();
    }
}

void ZPictureProgress::onOptimizeDealFinish(const QStringList &result)
{
    ++m_count;
    if (result.size() == 4) {
        if (ZImageMediaItem *item = pictureOf(result.at(3))) {
            item->info().width = result.at(1).toInt();
            item->info().height = result.at(2).toInt();
            item->setPictureOpt(true);
        }
    } else if (ZImageMediaItem *item = pictureOf(result.value(result.size() - 1))) {
        // Only a picture that needs no copy is left as it is on purpose: one that needed a copy
        // and got none could not be read or its copy not be written
        if (ZPictureOptimize::instance()->needsOptimization(item->sourcePath(), m_width, m_height))
            m_failed << QDir::toNativeSeparators(item->sourcePath());
    }
    if (m_count == m_expected) {
        m_bar->setValue(100);
        if (m_failed.isEmpty()) {
            m_label->setText(tr("优化完成"));
        } else {
            m_label->setText(tr("%1 张图片未能优化").arg(m_failed.size()));
            m_label->adjustSize();
        }
        m_pathLabel->clear();
        finish();
    }
}

void ZPictureProgress::onCancel()
{
    m_timer->stop();
    m_pool.clear();
    m_pool.waitForDone(CancelWaitMs);
}

void ZPictureProgress::onClose()
{
    m_timer->stop();
}

void ZPictureProgress::runDialog(const st_PicOptimizeParamStru &param, const QString &caption)
{
    auto *content = new ZPictureProgress;
    if (!caption.isEmpty())
        content->setCancelCaption();
    ZFrameDialog dialog(tr("素材优化"), content, ZFrameDialog::Ok | ZFrameDialog::Cancel);
    dialog.updateButtonMask(ZFrameDialog::Cancel);
    st_PicOptimizeParamStru copy = param;
    dialog.initDialog(&copy);
    execFrameFor(dialog, nullptr);
    // The dialog ends by itself: pictures that were not optimised are told once it is gone
    const QStringList failed = content->failedPictures();
    if (!failed.isEmpty())
        ZTipDlg::warning(nullptr, tr("素材优化"),
                         tr("%1 张图片未能优化（无法读取或副本无法写入）：").arg(failed.size()) + QLatin1Char('\n')
                             + failed.join(QLatin1Char('\n')));
}
