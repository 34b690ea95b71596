#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "base/core/zglobal.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class ZDmxSpinBox;
namespace ZUILIB {
class ZToolButton;
}

// The DMX mapping page: binds the general and pre-plan actions to DMX channels, typed in the
// channel box or learnt from the console while the study button is on, and chooses the mode of
// the actions that allow it. Changes reach the DMX manager at once; closing saves the mapping file
// when the table differs from the one the page opened with. GUI thread only.
class ZV_EXPORT ZDmxKeyEditWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZDmxKeyEditWidget(QWidget *parent = nullptr);
    // Saves the table when it changed; ends learning.
    ~ZDmxKeyEditWidget() override;

    // Opens the page in its frame dialog "DMX映射" over the parent, modally; deletes it afterwards.
    static void runDialog(QWidget *parent);

    // One tab per catalogue group except the effect parameters; the given one (else 0) current.
    void initTabs(int index);

    QTabWidget *tabWidget() const { return m_tabs; }
    QTableWidget *tableWidget() const { return m_table; }
    QListWidget *listWidget() const { return m_list; }
    ZDmxSpinBox *channelBox() const { return m_channel; }
    ZUILIB::ZToolButton *studyButton() const { return m_study; }
    ZUILIB::ZToolButton *clearButton() const { return m_clear; }

public slots:
    void on_tabWidget_currentChanged(int index);
    void on_listWidget_currentRowChanged(int row);
    void on_sbCh_valueChanged(int val);
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void onTableScrolled();
    void onClearBtnClicked();
    void onModeChanged(int index);
    void onStudyToggled(bool checked);
    void onChannelStudy(int chno);

private:
    void buildForm();
    void fillSubGroupList(int group, int row);
    void fillTable(int group, int subGroup);
    int currentGroup() const;
    QTableWidgetItem *currentKeyCell() const;
    void placeClearButton(QTableWidgetItem *cell);
    void hideClearButton();
    void showChannel(QTableWidgetItem *cell, int chno);
    void refreshChannelBox(QTableWidgetItem *cell);
    void resetChannelBox();
    // Binds the channel to the current row's action; learnt tells where it came from.
    void bindChannel(int chno, bool learnt);

    ZDmxManager::Table m_snapshot;
    QTabWidget *m_tabs = nullptr;
    ZUILIB::ZToolButton *m_study = nullptr;
    QListWidget *m_list = nullptr;
    QTableWidget *m_table = nullptr;
    ZDmxSpinBox *m_channel = nullptr;
    QLabel *m_tip = nullptr;
    QLabel *m_groupTip = nullptr;
    ZUILIB::ZToolButton *m_clear = nullptr;
    QTableWidgetItem *m_clearItem = nullptr;
};
