#pragma once

#include <QList>
#include <QString>

#include "zdialogcontentbase.h"
#include "zglobal.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

// One entry of the sequence dialog: the pre-plan and its time in ms after 00:00:00.000 (-1: none).
struct st_TimeCodeSequenceItemStru
{
    QString preplanGuid;
    qint64 time = -1;
};

// The sequence the dialog edits: name, GUID (empty for a new one) and entries.
struct st_TimeCodeSequenceStru
{
    QString name;
    QString guid;
    QList<st_TimeCodeSequenceItemStru> items;
};

// The sequence dialog's content: the name, and the registered pre-plans of the sequence with
// their times ("hh:mm:ss:zzz", or empty for none; the time cells are edited in place). Below the
// list the operator picks a pre-plan of the library and a time and adds it ("添加"), or removes
// the selected rows ("移除"). Ok refuses an empty name and one another sequence already has (but
// the exempt one). GUI thread only.
class ZV_EXPORT ZTimeCodeListSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZTimeCodeListSetDlg(const QString &exemptName, QWidget *parent = nullptr);

    // param: st_TimeCodeSequenceStru *; shows its name and the entries whose pre-plan exists.
    void setParam(void *param) override;
    // result: st_TimeCodeSequenceStru *; writes the name and appends the listed entries.
    void getParam(void *result) override;
    // The name check; a refusal is shown and keeps the dialog open.
    bool onOk() override;

    QLineEdit *nameEdit() const { return m_name; }
    QTableWidget *table() const { return m_table; }
    QComboBox *preplanBox() const { return m_preplans; }
    QTimeEdit *timeEdit() const { return m_time; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

private:
    // Lists the library's pre-plans ("group-name") in the choice box.
    void fillPreplans();
    void appendRow(const QString &guid, const QString &name, qint64 time);
    void addChosen();
    void removeSelected();

    QString m_exempt;
    QLineEdit *m_name = nullptr;
    QTableWidget *m_table = nullptr;
    QComboBox *m_preplans = nullptr;
    QTimeEdit *m_time = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
};
