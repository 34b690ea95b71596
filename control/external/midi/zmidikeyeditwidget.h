#pragma once

#include "channel_midi.h"
#include "zdialogcontentbase.h"
#include "zexternalcontroltypes.h"
#include "zglobal.h"
#include "zmidiextrnalcontrolmanager.h"

class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The MIDI mapping page: one tab per catalogue group, a row per action with its key and the
// colours of its pad's statuses. With learning on, the controller's next key is bound to the
// current row's action (a key another action holds is refused with a warning); the clear button
// unbinds the row. Changes take effect at once; closing saves the mapping file when the table
// differs from the one the page opened with, and ends learning. GUI thread only.
class ZV_EXPORT ZMidiKeyEditWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZMidiKeyEditWidget(QWidget *parent = nullptr);
    // Saves a changed table to the default file and ends learning.
    ~ZMidiKeyEditWidget() override;

    // The page in its frame titled "MIDI映射", run modally from the main window.
    static void runDialog(QWidget *parent);

    // Fills the tabs (one per catalogue group) and makes the given one current (0 when out of range).
    void initTabs(int index);

    QTabWidget *tabWidget() const { return m_tabs; }
    QTableWidget *tableWidget() const { return m_table; }
    QPushButton *studyButton() const { return m_study; }
    QPushButton *clearButton() const { return m_clear; }

public slots:
    void onStudyToggled(bool checked);
    // A key learnt from the controller: bound to the current row's action unless another holds it.
    void onChannelStudy(Channel_Midi key);
    void onClearBtnClicked();

private:
    void fillTable(int group);
    // The action of the current row; ECID_None when no row is current.
    ExternalControlID currentAction() const;
    void showBinding(int row, const st_MidiInvokeConfStru &conf);

    ZMidiExtrnalControlManager::Table m_snapshot;
    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_study = nullptr;
    QPushButton *m_clear = nullptr;
};
