#pragma once

#include <QDateTime>
#include <QSet>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zlogmsgmanage.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The log panel: the log's in-memory entries as a table, filtered by level, module and text.
class ZV_EXPORT ZLogMsgDisPlayDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    // Shows the entries of the given log (the application's log without one).
    explicit ZLogMsgDisPlayDlg(QWidget *parent = nullptr, ZLogMsgManage *log = nullptr);
    ~ZLogMsgDisPlayDlg() override;

    int levelMask() const { return m_levelMask; }
    int moduleMask() const { return m_moduleMask; }
    // Whether the entry passes the level, module and search filters.
    bool passes(const ZLogMsgInfoPtr &entry) const;
    // The entry shown in the row; null for a row without one.
    ZLogMsgInfoPtr entryOfRow(int row) const;

public slots:
    void onLevelComboBoxChanaged(int index);
    void onOptComboBoxChanaged(int index);
    void onTextChanged(const QString &text);
    void onDeleteLog();

protected:
    void customEvent(QEvent *event) override;

private:
    void buildLayout();
    void addMsgInfoItem(const ZLogMsgInfoPtr &entry);
    void removeMsgInfoItem(const ZLogMsgInfoPtr &entry);
    void updateItemShow();

    ZLogMsgManage *m_log = nullptr;
    QComboBox *cmb_level = nullptr;
    QComboBox *cmb_type = nullptr;
    QPushButton *btn_del = nullptr;
    QLineEdit *lineEdit_search = nullptr;
    QTableWidget *tableWidget = nullptr;
    int m_levelMask = -1;
    int m_moduleMask = -1;
    QDateTime m_lastRowTime;
    // Entries that have a row; an entry announced twice gets one row
    QSet<const ZLogMsgInfo_Stru *> m_rowEntries;
};
