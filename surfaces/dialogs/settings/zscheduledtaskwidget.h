#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QCheckBox;
class QPushButton;
class QTableView;
class ZTaskItemModel;

// The list dialog "时间设定" of the scheduled commands: the task table, the start check box and the
// edit, add, delete, delete-all and exit buttons. Every change goes to the model and to the
// scheduled-command manager at once, in the same order. Main thread.
class ZV_EXPORT ZScheduledTaskWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZScheduledTaskWidget(QWidget *parent = nullptr);

    // 653 x 475.
    void getFixedSize(int &width, int &height) override;
    // Refills the model from the manager's tasks and clears the current index.
    void loadTasks();
    // The start box follows whether the scheduler checks.
    void showChecking();

    QTableView *tableView() const { return m_table; }
    ZTaskItemModel *model() const { return m_model; }
    QCheckBox *startBox() const { return m_start; }

signals:
    void onClickClose();
    void onClickStart(int state);

public slots:
    void onStart(int state);
    void onAdd();
    void onModify();
    void onDelete();
    void onDeleteAll();
    void onClose() override;

private:
    int currentRow() const;

    QTableView *m_table = nullptr;
    ZTaskItemModel *m_model = nullptr;
    QCheckBox *m_start = nullptr;
};
