#include "surfaces/dialogs/settings/zaddtaskitemwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "model/project/schedule/st_scheduledtaskstru.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"

namespace zaddtaskitemwidget {

constexpr int PrePlanMediaType = MT_PrePlan;

QRadioButton *radio(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setAutoExclusive(false);
    return button;
}

} // namespace zaddtaskitemwidget

ZAddTaskItemWidget::ZAddTaskItemWidget(QWidget *parent)
    : ZDialogContentBase(parent)
{
    using zaddtaskitemwidget::radio;
    setStyleSheet(QStringLiteral("QCheckBox::indicator:disabled { color: #FF0000; background: #444444; }"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    m_content = new QLineEdit(tr("播放预案"), this);
    m_content->setObjectName(QStringLiteral("lineEdit"));
    m_preplan = new QComboBox(this);
    m_preplan->setObjectName(QStringLiteral("comboBox"));
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("timeEdit"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    fields->addWidget(new QLabel(tr("指令内容："), this), 0, 0);
    fields->addWidget(m_content, 0, 1);
    fields->addWidget(new QLabel(tr("预案名称："), this), 1, 0);
    fields->addWidget(m_preplan, 1, 1);
    fields->addWidget(new QLabel(tr("执行时间："), this), 2, 0);
    fields->addWidget(m_time, 2, 1);
    layout->addLayout(fields);

    auto *dates = new QGroupBox(tr("有效日期"), this);
    auto *dateLayout = new QGridLayout(dates);
    m_dateNoLimit = radio(QStringLiteral("radioButton_DateNolimite"), tr("无日期限制"), dates);
    m_dateFixed = radio(QStringLiteral("radioButton_DateFixed"), tr("指定日期"), dates);
    m_startDate = new QDateEdit(dates);
    m_startDate->setObjectName(QStringLiteral("dateEdit_start"));
    m_endDate = new QDateEdit(dates);
    m_endDate->setObjectName(QStringLiteral("dateEdit_end"));
    for (QDateEdit *edit : {m_startDate, m_endDate}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setDate(QDate::currentDate());
    }
    dateLayout->addWidget(m_dateNoLimit, 0, 0);
    dateLayout->addWidget(m_dateFixed, 0, 1);
    dateLayout->addWidget(new QLabel(tr("起始日期："), dates), 1, 0);
    dateLayout->addWidget(m_startDate, 1, 1);
    dateLayout->addWidget(new QLabel(tr("终止日期："), dates), 2, 0);
    dateLayout->addWidget(m_endDate, 2, 1);
    layout->addWidget(dates);

    auto *weeks = new QGroupBox(tr("有效星期"), this);
    auto *weekLayout = new QGridLayout(weeks);
    m_weekNoLimit = radio(QStringLiteral("radioButton_WeeknoLimit"), tr("无星期限制"), weeks);
    m_weekFixed = radio(QStringLiteral("radioButton_WeekFixed"), tr("指定星期"), weeks);
    weekLayout->addWidget(m_weekNoLimit, 0, 0, 1, 2);
    weekLayout->addWidget(m_weekFixed, 0, 2, 1, 2);
    const QStringList days{tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"), tr("星期五"), tr("星期六"), tr("星期日")};
    for (int i = 0; i < days.size(); ++i) {
        auto *box = new QCheckBox(days.at(i), weeks);
        m_weekdays << box;
        weekLayout->addWidget(box, 1 + i / 4, i % 4);
    }
    layout->addWidget(weeks);

    connect(m_dateNoLimit, &QRadioButton::clicked, this, &ZAddTaskItemWidget::onDateNoLimiteRadioButtonClicked);
    connect(m_dateFixed, &QRadioButton::clicked, this, &ZAddTaskItemWidget::onDateFixedRadioButtonClicked);
    connect(m_weekNoLimit, &QRadioButton::clicked, this, &ZAddTaskItemWidget::onWeekNoLimiteRadioButtonClicked);
    connect(m_weekFixed, &QRadioButton::clicked, this, &ZAddTaskItemWidget::onWeekFixedRadioButtonClicked);
    setDateLimit(false);
    setWeekLimit(false);
    m_time->setDateTime(QDateTime::currentDateTime());

    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(zaddtaskitemwidget::PrePlanMediaType))
        m_preplan->addItem(item->name(), item->guid());
    m_preplan->setCurrentIndex(m_preplan->count() ? 0 : -1);
}

void ZAddTaskItemWidget::getFixedSize(int &width, int &height)
{
    width = 397;
    height = 223;
}

void ZAddTaskItemWidget::setDateLimit(bool limited)
{
    m_dateFixed->setChecked(limited);
    m_dateNoLimit->setChecked(!limited);
    m_startDate->setEnabled(limited);
    m_endDate->setEnabled(limited);
}

void ZAddTaskItemWidget::setWeekLimit(bool limited)
{
    m_weekFixed->setChecked(limited);
    m_weekNoLimit->setChecked(!limited);
    for (QCheckBox *box : m_weekdays)
        box->setEnabled(limited);
}

void ZAddTaskItemWidget::onDateNoLimiteRadioButtonClicked(bool checked)
{
    if (checked)
        setDateLimit(false);
}

void ZAddTaskItemWidget::onDateFixedRadioButtonClicked(bool checked)
{
    if (checked)
        setDateLimit(true);
}

void ZAddTaskItemWidget::onWeekNoLimiteRadioButtonClicked(bool checked)
{
    if (checked)
        setWeekLimit(false);
}

void ZAddTaskItemWidget::onWeekFixedRadioButtonClicked(bool checked)
{
    if (checked)
        setWeekLimit(true);
}

void ZAddTaskItemWidget::setParam(void *param)
{
    const auto *task = static_cast<const st_ScheduledTaskStru *>(param);
    if (!task)
        return;
    m_content->setText(task->content);
    // The entry the task was made with, else the first of its name.
    const int chosen = m_preplan->findData(task->resourceId);
    m_preplan->setCurrentIndex(chosen >= 0 ? chosen : m_preplan->findText(task->name));
    m_time->setDateTime(task->execTime);
    if (task->dateLimit) {
        setDateLimit(true);
        m_startDate->setDate(task->startDate);
        m_endDate->setDate(task->endDate);
    } else {
        setDateLimit(false);
    }
    if (task->weekLimit) {
        setWeekLimit(true);
        for (int i = 0; i < m_weekdays.size(); ++i)
            m_weekdays.at(i)->setChecked(task->weekdays[size_t(i)]);
    }
}

void ZAddTaskItemWidget::getParam(void *result)
{
    auto *task = static_cast<st_ScheduledTaskStru *>(result);
    if (!task)
        return;
    task->content = m_content->text();
    task->name = m_preplan->currentText();
    task->execTime = m_time->dateTime();
    if (m_dateFixed->isChecked()) {
        task->dateLimit = true;
        task->startDate = m_startDate->date();
        task->endDate = m_endDate->date();
    }
    if (m_weekFixed->isChecked()) {
        task->weekLimit = true;
        for (int i = 0; i < m_weekdays.size(); ++i)
            task->weekdays[size_t(i)] = m_weekdays.at(i)->isChecked();
    }
    // The chosen entry's pre-plan, also when two pre-plans share its name.
    if (m_preplan->currentIndex() >= 0)
        task->resourceId = m_preplan->currentData().toString();
}
