#pragma once

#include <QList>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

// The editor "定时指令" of one scheduled command: content, pre-plan, time, date and weekday limits.
// setParam and getParam take a st_ScheduledTaskStru. Main thread.
class ZV_EXPORT ZAddTaskItemWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddTaskItemWidget(QWidget *parent = nullptr);

    // 397 x 223.
    void getFixedSize(int &width, int &height) override;
    void setParam(void *param) override;
    void getParam(void *result) override;

    QLineEdit *contentEdit() const { return m_content; }
    QComboBox *preplanBox() const { return m_preplan; }
    QTimeEdit *timeEdit() const { return m_time; }
    QRadioButton *dateFixedButton() const { return m_dateFixed; }
    QRadioButton *weekFixedButton() const { return m_weekFixed; }
    QDateEdit *startDateEdit() const { return m_startDate; }
    QDateEdit *endDateEdit() const { return m_endDate; }
    QList<QCheckBox *> weekdayBoxes() const { return m_weekdays; }

public slots:
    void onDateNoLimiteRadioButtonClicked(bool checked);
    void onDateFixedRadioButtonClicked(bool checked);
    void onWeekNoLimiteRadioButtonClicked(bool checked);
    void onWeekFixedRadioButtonClicked(bool checked);

private:
    void setDateLimit(bool limited);
    void setWeekLimit(bool limited);

    QLineEdit *m_content = nullptr;
    QComboBox *m_preplan = nullptr;
    QTimeEdit *m_time = nullptr;
    QRadioButton *m_dateNoLimit = nullptr;
    QRadioButton *m_dateFixed = nullptr;
    QDateEdit *m_startDate = nullptr;
    QDateEdit *m_endDate = nullptr;
    QRadioButton *m_weekNoLimit = nullptr;
    QRadioButton *m_weekFixed = nullptr;
    QList<QCheckBox *> m_weekdays;
};
