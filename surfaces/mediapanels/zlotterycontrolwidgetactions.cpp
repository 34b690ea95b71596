// The panel's reactions: messages, buttons, giving up and the draw record.
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QTextStream>

#include "kinds/items/arttext/cmdlotteryaddone.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotterygiveup.h"
#include "actions/commands/cmdlotterymodechange.h"
#include "kinds/items/arttext/cmdlotteryreset.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "surfaces/mediapanels/zlotterycomboboxmodel.h"
#include "surfaces/mediapanels/zlotterycontrolwidget.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterywinnermodel.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramlotteryitem.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/common/widgets/zfiledialogs.h"

namespace zlotterycontrolwidgetactions {
void runCommand(ZCMD::ZCommandBase *command)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

const QImage &pickStrip(bool stop)
{
    static const QImage start(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_choujiangbtn_dis_nor_hot_pre.png"));
    static const QImage halt(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_tingzhibtn_dis_nor_hot_pre.png"));
    return stop ? halt : start;
}

const QImage &giveUpStrip()
{
    static const QImage strip(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_selchoujiang_dis_nor_hot_pre.png"));
    return strip;
}
} // namespace zlotterycontrolwidgetactions

using namespace zlotterycontrolwidgetactions;

void ZLotteryControlWidget::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::EditFileSelected:
        showLottery(zmsg::read<ZMsg::EditFileSelected>(event));
        break;
    case ZMsg::DrawStateChanged:
        refreshState();
        break;
    case ZMsg::AwardChanged:
        onAwardListChanged();
        break;
    case ZMsg::WinnersChanged:
        refillWinners();
        m_awards->update();
        refreshState();
        break;
    case ZMsg::LotteryModeChanged:
        // Only compared: a queued message may name an item that is gone.
        if (m_programItem && zmsg::read<ZMsg::LotteryModeChanged>(event) == m_programItem.data())
            showDisplayMode();
        break;
    case ZMsg::ItemRemoving:
        if (m_lotteryItem &&
            zmsg::read<ZMsg::ItemRemoving>(event) == static_cast<ZMediaItemBase *>(m_lotteryItem.data()))
            forgetLottery();
        break;
    case ZMsg::ProjectClosed:
        forgetLottery();
        break;
    default:
        QWidget::customEvent(event);
    }
}

void ZLotteryControlWidget::forgetLottery()
{
    m_programItem = nullptr;
    m_lotteryItem = nullptr;
    // The winner table keeps its rows (a copy); the give-up button finds no draw any more.
    pointAwardsAt(nullptr);
    refresh(false);
}

void ZLotteryControlWidget::showLottery(QObject *selected)
{
    m_programItem = qobject_cast<ZProgramLotteryItem *>(selected);
    ZLotteryMediaItem *candidate =
        m_programItem ? dynamic_cast<ZLotteryMediaItem *>(m_programItem->mediaItem()) : nullptr;
    if (candidate == m_lotteryItem.data()) {
        refresh(false);
        return;
    }
    m_lotteryItem = candidate;
    refresh(false);
    m_table->setCurrentIndex(QModelIndex());
    if (!m_lotteryItem) {
        pointAwardsAt(nullptr);
        m_winnerModel->setLotteryItem(nullptr);
        return;
    }
    pointAwardsAt(m_lotteryItem);
    m_awards->setCurrentIndex(m_lotteryItem->currentAwardIndex());
    refillWinners();
    refreshState();
    onAwardChanage();
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *frame = qobject_cast<ZFreeLayoutItem *>(up)) {
            frame->setVisible1(true);
            if (ZFreeLayoutWidget *layout = frame->freeLayoutWidget())
                layout->setCurrentItem(frame);
            break;
        }
    }
}

void ZLotteryControlWidget::pointAwardsAt(ZLotteryMediaItem *item)
{
    // The reset moves the box's row; only the row chosen afterwards may change the award.
    const QSignalBlocker quiet(m_awards);
    m_awardModel->setLotteryItem(item);
}

void ZLotteryControlWidget::refillWinners()
{
    m_table->setCurrentIndex(QModelIndex());
    m_winnerModel->setLotteryItem(m_lotteryItem);
    if (m_winnerModel->rowCount() > 0)
        m_table->setCurrentIndex(m_winnerModel->index(0, 0));
}

void ZLotteryControlWidget::refresh(bool withState)
{
    if (!m_programItem) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    showDisplayMode();
    if (withState)
        refreshState();
}

void ZLotteryControlWidget::showDisplayMode()
{
    if (m_programItem)
        m_showType->setCurrentIndex(m_programItem->lotteryDisplayMode());
}

void ZLotteryControlWidget::onDisplayModeChanged(int mode)
{
    if (m_programItem)
        runCommand(new CmdImpl::ProgramFile::LotteryModeChange(m_programItem, mode));
}

void ZLotteryControlWidget::refreshState()
{
    if (!m_lotteryItem)
        return;
    const int state = m_lotteryItem->drawState();
    const bool running = state != 0;
    const bool showsStop = state == 2 || state == 3;
    m_awards->setEnabled(!running);
    m_pick->setText(showsStop ? tr("停止(F7)") : tr("抽奖(F7)"));
    ZUILIB::setButtonImageWithLayout(m_pick, pickStrip(showsStop), {}, {});
    if (state == 0) {
        onAwardChanage();
        refillWinners();
    } else {
        m_pick->setEnabled(state == 2);
    }
}

void ZLotteryControlWidget::onAwardChanage()
{
    if (!m_lotteryItem)
        return;
    m_awardModel->refresh();
    const int row = m_awards->currentIndex();
    const int remaining =
        row < 0 ? 0 : m_awardModel->index(row, 0).data(ZLotteryComboBoxModel::RemainingRole).toInt();
    const bool candidates = m_lotteryItem->hasCandidates();
    const bool canDraw = remaining > 0 && candidates;
    m_pick->setEnabled(canDraw);
    m_info->setVisible(!canDraw);
    if (!canDraw)
        m_info->setText(candidates ? tr("该奖项已全部抽完") : tr("无可参与人员"));
    m_awards->update();
}

void ZLotteryControlWidget::onAwardListChanged()
{
    if (!m_lotteryItem)
        return;
    pointAwardsAt(m_lotteryItem);
    m_awards->update();
    const QString current = m_lotteryItem->currentAward();
    int row = 0;
    for (int i = 0; i < m_awardModel->rowCount(); ++i) {
        if (m_awardModel->index(i, 0).data(ZLotteryComboBoxModel::NameRole).toString() == current) {
            row = i;
            break;
        }
    }
    const int before = m_awards->currentIndex();
    m_awards->setCurrentIndex(m_awardModel->rowCount() > 0 ? row : -1);
    // A row the box already showed gives no signal, but a missing award still becomes row 0's.
    if (m_awards->currentIndex() == before)
        on_awards_currentIndexChanged(before);
    onAwardChanage();
}

void ZLotteryControlWidget::on_pick_clicked()
{
    if (m_lotteryItem)
        m_lotteryItem->toggleDraw();
}

void ZLotteryControlWidget::on_reset_clicked()
{
    if (!m_programItem || !m_lotteryItem)
        return;
    const auto answer = ZTipDlg::warning(this, tr("提示"), tr("重置后所有抽奖纪录作废，是否继续重置抽奖？"),
                                         ZTipDlg::Yes | ZTipDlg::No, ZTipDlg::No);
    if (answer == ZTipDlg::Yes && m_lotteryItem)
        runCommand(new CmdImpl::Media::LotteryReset(m_lotteryItem));
}

void ZLotteryControlWidget::on_addOne_clicked()
{
    if (m_programItem && m_lotteryItem)
        runCommand(new CmdImpl::Media::LotteryAddOne(m_lotteryItem));
}

void ZLotteryControlWidget::on_awards_currentIndexChanged(int index)
{
    if (!m_lotteryItem || index == -1)
        return;
    const QString award = m_awardModel->index(index, 0).data(ZLotteryComboBoxModel::NameRole).toString();
    runCommand(new CmdImpl::Media::LotteryChangeAward(m_lotteryItem, award));
}

void ZLotteryControlWidget::on_tableView_currentRowChanged(int current, int previous)
{
    if (previous != -1)
        m_table->setIndexWidget(m_winnerModel->index(previous, 2), nullptr);
    if (current == -1)
        return;
    auto *holder = new QWidget;
    holder->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 0, 0);
    auto *giveUp = new ZUILIB::ZToolButton(holder);
    giveUp->setObjectName(QStringLiteral("giveUp"));
    giveUp->setText(tr("放弃"));
    const bool english = ZConfiger::instance()->getConfigString(QStringLiteral("Language")) == QLatin1String("en");
    giveUp->setFixedSize(english ? 40 : 30, 14);
    QFont small = giveUp->font();
    small.setPixelSize(11);
    giveUp->setFont(small);
    ZUILIB::setButtonImageWithLayout(giveUp, giveUpStrip(), {}, {});
    row->addWidget(giveUp);
    row->addStretch();
    connect(giveUp, &QPushButton::clicked, this, [this, current] { giveUpWinner(current); });
    m_table->setIndexWidget(m_winnerModel->index(current, 2), holder);
}

void ZLotteryControlWidget::giveUpWinner(int row)
{
    if (!m_lotteryItem)
        return;
    const auto answer = ZTipDlg::warning(
        this, tr("提示"), tr("弃奖后，该中奖纪录作废， 名额可重新抽取，\n但中奖人不能参与后续抽奖，是否继续弃奖?"),
        ZTipDlg::Yes | ZTipDlg::No, ZTipDlg::Yes);
    if (answer != ZTipDlg::Yes || !m_lotteryItem)
        return;
    const int shown = m_winnerModel->rowCount() - 1 - row;
    const QString person = m_winnerModel->index(shown, 0).data(ZLotteryWinnerModel::PictureRole).toString();
    runCommand(new CmdImpl::Media::LotteryGiveup(m_lotteryItem, person));
    zmsg::post<ZMsg::DrawStateChanged>(nullptr, nullptr, true);
}

void ZLotteryControlWidget::exportDrawRecord()
{
    if (!m_programItem)
        return;
    const QString folder = ZFileDialogs::existingDirectory(this, tr("设置保存路径"), QString());
    if (!folder.isEmpty())
        writeDrawRecord(folder);
}

QString ZLotteryControlWidget::writeDrawRecord(const QString &folder)
{
    if (!m_programItem || !m_lotteryItem)
        return QString();
    const QString path = QDir(folder).filePath(QStringLiteral("抽奖纪录")
                                               + QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd hh-mm-ss"))
                                               + QStringLiteral(".txt"));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        QString heading;
        for (const LotteryWinner &winner : m_lotteryItem->winnerList(true)) {
            if (winner.award != heading) {
                if (!heading.isEmpty())
                    out << "\r\n\r\n";
                heading = winner.award;
                out << heading << "\r\n" << QString(26, QLatin1Char('-')) << "\r\n";
            }
            out << ZLotteryWinnerModel::personName(winner.person);
            if (winner.givenUp)
                out << tr("(已放弃)");
            out << "\r\n";
        }
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return path;
    }
    qWarning().noquote() << "The draw record could not be written:" << path << file.errorString();
    ZTipDlg::warning(this, tr("提示"), tr("抽奖纪录无法写入：%1").arg(QDir::toNativeSeparators(path)));
    return QString();
}
