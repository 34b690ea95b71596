#include "surfaces/dialogs/settings/zscheduledtaskwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "model/project/schedule/st_scheduledtaskrowstru.h"
#include "surfaces/dialogs/settings/zaddtaskitemwidget.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "model/project/schedule/ztaskitemmodel.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

namespace zscheduledtaskwidget {

QPushButton *button(const QString &name, const QString &text, QWidget *parent, QHBoxLayout *row)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    row->addWidget(made);
    return made;
}

// The list dialog of the manager's tasks, modal and without parent.
void runTaskDialog(ZScheduledManager *manager)
{
    auto *content = new ZScheduledTaskWidget;
    ZFrameDialog frame(QCoreApplication::translate("ZScheduledManager", "时间设定"), content, ZFrameDialog::NoButton,
                       nullptr);
    QObject::connect(content, &ZScheduledTaskWidget::onClickClose, &frame, &ZFrameDialog::close);
    QObject::connect(content, &ZScheduledTaskWidget::onClickStart, manager, &ZScheduledManager::onStart);
    QPointer<ZScheduledTaskWidget> guard(content);
    execFrameFor(frame, manager);
    delete guard.data();
}

// Runs the editor in its frame; false when it ended with Cancel. The task is filled from it.
bool editTask(QWidget *parent, st_ScheduledTaskStru *initial, st_ScheduledTaskStru &task)
{
    auto *editor = new ZAddTaskItemWidget;
    ZFrameDialog frame(QObject::tr("定时指令"), editor,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), parent);
    if (initial)
        frame.initDialog(initial);
    const int result = execFrameFor(frame, nullptr, parent);
    if (result == ZFrameDialog::Cancel)
        return false;
    frame.getResult(&task);
    return true;
}

} // namespace zscheduledtaskwidget

ZScheduledTaskWidget::ZScheduledTaskWidget(QWidget *parent)
    : ZDialogContentBase(parent)
{
    using zscheduledtaskwidget::button;
    setObjectName(QStringLiteral("ZScheduledTaskWidget"));
    setWindowTitle(QString());
    resize(653, 475);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setFrameShadow(QFrame::Plain);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { color: black; gridline-color: black; background-color: white;"
        " selection-color: white; selection-background-color: rgb(77, 77, 77);"
        " border: 1px groove grey; border-radius: 0px; padding: 0px; }"
        "QHeaderView::section { font: bold 10pt; color: black; background-color: white;"
        " border: none; border-bottom: 1px solid rgb(144, 144, 144); border-right: 1px solid rgb(144, 144, 144);"
        " min-height: 29px; }"));
    m_model = new ZTaskItemModel(m_table);
    m_table->setModel(m_model);
    layout->addWidget(m_table);

    auto *startRow = new QHBoxLayout;
    m_start = new QCheckBox(tr("启动定时指令表"), this);
    m_start->setObjectName(QStringLiteral("checkBox"));
    startRow->addWidget(m_start);
    startRow->addStretch();
    layout->addLayout(startRow);

    auto *buttons = new QHBoxLayout;
    connect(button(QStringLiteral("pushButton_Edit"), tr("编辑"), this, buttons), &QPushButton::clicked, this,
            &ZScheduledTaskWidget::onModify);
    connect(button(QStringLiteral("pushButton_Add"), tr("添加"), this, buttons), &QPushButton::clicked, this,
            &ZScheduledTaskWidget::onAdd);
    connect(button(QStringLiteral("pushButton_Delete"), tr("删除"), this, buttons), &QPushButton::clicked, this,
            &ZScheduledTaskWidget::onDelete);
    connect(button(QStringLiteral("pushButton_DeleteAll"), tr("删除所有"), this, buttons), &QPushButton::clicked, this,
            &ZScheduledTaskWidget::onDeleteAll);
    connect(button(QStringLiteral("pushButton_Exit"), tr("退出"), this, buttons), &QPushButton::clicked, this,
            &ZScheduledTaskWidget::onClose);
    layout->addLayout(buttons);
    connect(m_start, &QCheckBox::stateChanged, this, &ZScheduledTaskWidget::onStart);

    loadTasks();
}

void ZScheduledTaskWidget::getFixedSize(int &width, int &height)
{
    width = 653;
    height = 475;
}

void ZScheduledTaskWidget::loadTasks()
{
    m_model->clearRows();
    for (const st_ScheduledTaskRowStru &row : ZScheduledManager::instance()->tasks())
        m_model->appendRow(row);
    m_table->setCurrentIndex(QModelIndex());
    showChecking();
}

void ZScheduledTaskWidget::showChecking()
{
    // Ticked only while the checks run: a stored start setting that has not started them shows
    // unticked, and ticking it starts them
    const QSignalBlocker quiet(m_start);
    m_start->setChecked(ZScheduledManager::instance()->isChecking());
}

int ZScheduledTaskWidget::currentRow() const
{
    const QModelIndex index = m_table->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ZScheduledTaskWidget::onStart(int state)
{
    emit onClickStart(state);
}

void ZScheduledTaskWidget::onAdd()
{
    st_ScheduledTaskStru task;
    if (!zscheduledtaskwidget::editTask(this, nullptr, task))
        return;
    st_ScheduledTaskRowStru row;
    row.fromTask(task);
    m_model->appendRow(row);
    ZScheduledManager::instance()->addTask(row);
    showChecking();
}

void ZScheduledTaskWidget::onModify()
{
    const int index = currentRow();
    if (index < 0)
        return;
    st_ScheduledTaskStru initial = m_model->rowAt(index).task;
    st_ScheduledTaskStru task;
    if (!zscheduledtaskwidget::editTask(this, &initial, task))
        return;
    st_ScheduledTaskRowStru row;
    row.fromTask(task);
    m_model->replaceRow(row, index);
    ZScheduledManager::instance()->replaceTask(row, index);
}

void ZScheduledTaskWidget::onDelete()
{
    const int index = currentRow();
    if (index < 0)
        return;
    m_model->removeRowAt(index);
    ZScheduledManager::instance()->removeTask(index);
}

void ZScheduledTaskWidget::onDeleteAll()
{
    for (int i = m_model->rowCount(); i > 0; --i)
        m_model->removeRowAt(0);
    ZScheduledManager::instance()->removeAllTasks();
}

void ZScheduledTaskWidget::onClose()
{
    done(1);
}

void installScheduledTaskDialog()
{
    // The scheduled-command manager runs its list dialog here.
    installScheduledTaskDialogRunner(&zscheduledtaskwidget::runTaskDialog);
}
