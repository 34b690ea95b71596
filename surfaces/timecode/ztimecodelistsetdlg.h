#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class ZMediaGroup;
class ZMediaItemBase;
class ZPlayListEditTreeWidget;
namespace ZUILIB {
class ZToolButton;
}

// One entry of the sequence dialog: the pre-plan's GUID and its time in ms after 00:00:00.000
// (-1: none).
struct st_TimeCodeSequenceItemStru
{
    QString resourceId;
    qint64 time = -1;
};

// The sequence the dialog edits: name, GUID (empty for a new one) and entries in display order.
struct st_TimeCodeSequenceStru
{
    QString name;
    QString guid;
    QList<st_TimeCodeSequenceItemStru> items;
};

// The time cell of a play row: "--:--:--:---" until it holds a time, then a time editor. GUI thread.
class ZV_EXPORT ZTimeCodeTimeEditWidegt : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimeCodeTimeEditWidegt(QWidget *parent = nullptr);

    // -1 shows the placeholder; any other value (its low 32 bits as a time of day) the editor.
    void setTime(qint64 ms);
    // The stored time, -1 for none.
    qint64 time() const { return m_time; }
    QTimeEdit *timeEdit() const { return m_edit; }
    QLabel *placeholder() const { return m_label; }

public slots:
    // Stores the editor's time.
    void timeChange();
    // Takes the keyboard focus from the editor.
    void timeEditClearFocus();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showEditor(bool shown);

    QFrame *m_frame = nullptr;
    QTimeEdit *m_edit = nullptr;
    QLabel *m_label = nullptr;
    qint64 m_time = -1;
};

// The sequence dialog's content: the name, the library's pre-plans as a tree (left) and the play
// list with one time cell per row (right); times are typed in the cells or imported from a text
// file. Ok refuses a blank name and one another sequence has (but the initial one). GUI thread.
class ZV_EXPORT ZTimeCodeListSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZTimeCodeListSetDlg(const QString &initialName, QWidget *parent = nullptr);

    // param: st_TimeCodeSequenceStru * or null; fills the pre-plan tree, then shows the record.
    void setParam(void *param) override;
    // result: st_TimeCodeSequenceStru *; the name as typed and the rows whose pre-plan still lives.
    void getParam(void *result) override;
    // The name checks; a refusal is shown and keeps the dialog open.
    bool onOk() override;

    QLineEdit *nameEdit() const { return m_name; }
    QLabel *tip() const { return m_tip; }
    QTreeWidget *mediaTree() const { return m_mediaTree; }
    QTreeWidget *playTree() const;
    // The time cell of a play row; null outside the rows.
    ZTimeCodeTimeEditWidegt *timeCell(int row) const;
    // Gives the times of the file's lines to the play rows from the top; false when unreadable.
    bool importTimes(const QString &path);

public slots:
    void onMoveToRight();
    void onMoveToLeft();
    void onMoveUp();
    void onMoveDown();
    void onNameEdit(const QString &text);
    void onMediaTreeItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onPlayTreeItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onImportClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A press in a time cell makes its row current.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMediaTree();
    void fillGroup(ZMediaGroup *group, QTreeWidgetItem *parent);
    void addPlayRow(ZMediaItemBase *preplan, qint64 time, int index = -1);
    ZTimeCodeTimeEditWidegt *makeTimeCell(qint64 time);
    ZUILIB::ZToolButton *moveButton(const QString &name, const QString &text);

    QString m_initialName;
    QLineEdit *m_name = nullptr;
    QLabel *m_tip = nullptr;
    QTreeWidget *m_mediaTree = nullptr;
    ZPlayListEditTreeWidget *m_playTree = nullptr;
    ZUILIB::ZToolButton *m_import = nullptr;
};

namespace ztimecodelistsetdlg {
// The times of an import file's text, one per line with a tab field holding exactly three ":".
ZV_EXPORT QList<qint64> importedTimes(const QString &text);
} // namespace ztimecodelistsetdlg
