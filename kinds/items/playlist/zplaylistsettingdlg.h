#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class ZMediaGroup;
class ZMediaItemBase;
class ZPlayListEditTreeWidget;
struct st_PlayListParam;

// The content of the play-list dialog: library videos and pictures on the left, the list's
// entries on the right, each playing for a time or a number of passes, the name and the
// time-of-day flag. GUI thread only.
class ZV_EXPORT ZPlayListSettingDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPlayListSettingDlg(QWidget *parent = nullptr);

    // Fills the library tree; a play list passed as a ZMediaItemBase* (null: a new list) gives
    // the name, the flag and the entries whose items still exist.
    void setParam(void *param) override;
    // Appends one entry per play row to the st_PlayListParam given, and sets its name (the next
    // free list name when the field is empty) and flag.
    void getParam(void *result) override;

    bool isMatchingSystemTime() const { return m_matchingSystemTime; }
    QTreeWidget *mediaTree() const;
    QTreeWidget *playTree() const;

public slots:
    void onMoveToRight();
    void onMoveToLeft();
    void onMoveUp();
    void onMoveDown();
    void onNameEdit(const QString &text);
    void onPlayTreeItemClicked(QTreeWidgetItem *item, int column);
    void onItemSelectionChanged();
    void onMediaTreeItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onChkMatchingSystemTime(bool on);
    Q_INVOKABLE void onUpdateCurrentItemData();
    Q_INVOKABLE void onUseSamePlayTime();

protected:
    // Column widths of both trees follow the dialog's width.
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void loadMediaTree();
    void addGroupChildren(QTreeWidgetItem *parentRow, ZMediaGroup *group);
    void addLibraryRow(QTreeWidgetItem *parentRow, ZMediaItemBase *item);
    QTreeWidgetItem *addEntryRow(ZMediaItemBase *item, int playTimeType, int times, qint64 duration);
    void appendMediaEntry(ZMediaItemBase *item);
    void showEntry(QTreeWidgetItem *row);
    void blockEditorSignals(bool on);
    static ZMediaItemBase *rowMedia(const QTreeWidgetItem *row);
    static void setPlayTimeText(QTreeWidgetItem *row);

    bool m_matchingSystemTime = false;
    QLineEdit *m_name = nullptr;
    QLabel *m_tip = nullptr;
    QCheckBox *m_matching = nullptr;
    QTreeWidget *m_mediaTree = nullptr;
    ZPlayListEditTreeWidget *m_playTree = nullptr;
    QWidget *m_editor = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_nameDisplay = nullptr;
    QLabel *m_namePicDisplay = nullptr;
    QRadioButton *m_byTimes = nullptr;
    QRadioButton *m_byTime = nullptr;
    QSpinBox *m_times = nullptr;
    QTimeEdit *m_playTime = nullptr;
    QTimeEdit *m_remainTime = nullptr;
    QCheckBox *m_samePlayTime = nullptr;
};
