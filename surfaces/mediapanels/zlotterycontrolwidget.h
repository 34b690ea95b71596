#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
// Complete types for the guarded pointers' accessors
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/show/zprogramlotteryitem.h"

class QComboBox;
class QLabel;
class QPushButton;
class ZLotteryComboBoxModel;
class ZLotteryWinnerModel;
class ZTableWidget;

namespace ZUILIB {
class ZToolButton;
}

// The operator's panel of the prize draw selected on the stage: display mode, current award,
// start and stop, one more place, reset, giving up winners and exporting the draw record. Every
// change runs a command; the panel follows the draw through messages. Main thread only.
class ZV_EXPORT ZLotteryControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZLotteryControlWidget(QWidget *parent = nullptr);
    ~ZLotteryControlWidget() override;

    // Disabled without a program item; else enabled, showing its display mode, and with
    // withState the draw state as well.
    void refresh(bool withState);
    // The pick button and the award box by the draw state; nothing without a draw.
    void refreshState();
    // Enables the pick button when the current award has places and candidates remain; else
    // shows why not.
    void onAwardChanage();
    // Asks for a folder and writes the draw record there.
    void exportDrawRecord();
    // Writes the draw record into the folder; the file's path, or empty when there is no program
    // item or the file cannot be written (then reported to the user and logged).
    QString writeDrawRecord(const QString &folder);
    // Asks, then gives up the winner shown in the table row and posts 1622.
    void giveUpWinner(int row);

    ZProgramLotteryItem *programItem() const { return m_programItem; }
    ZLotteryMediaItem *lotteryItem() const { return m_lotteryItem; }
    ZLotteryComboBoxModel *awardModel() const { return m_awardModel; }
    ZLotteryWinnerModel *winnerModel() const { return m_winnerModel; }

public slots:
    void on_pick_clicked();
    void on_reset_clicked();
    void on_addOne_clicked();
    void on_awards_currentIndexChanged(int index);
    void on_tableView_currentRowChanged(int current, int previous);

protected:
    void customEvent(QEvent *event) override;

private:
    void buildForm();
    void initButton();
    void initTable();
    void showLottery(QObject *selected);
    void pointAwardsAt(ZLotteryMediaItem *item);
    void refillWinners();
    void forgetLottery();
    void showDisplayMode();
    void onDisplayModeChanged(int mode);
    void onAwardListChanged();

    QPointer<ZProgramLotteryItem> m_programItem;
    QPointer<ZLotteryMediaItem> m_lotteryItem;
    ZLotteryComboBoxModel *m_awardModel = nullptr;
    ZLotteryWinnerModel *m_winnerModel = nullptr;
    QComboBox *m_showType = nullptr;
    QComboBox *m_awards = nullptr;
    ZUILIB::ZToolButton *m_pick = nullptr;
    QLabel *m_info = nullptr;
    ZUILIB::ZToolButton *m_addOne = nullptr;
    ZUILIB::ZToolButton *m_reset = nullptr;
    ZTableWidget *m_table = nullptr;
    ZUILIB::ZToolButton *m_export = nullptr;
};
