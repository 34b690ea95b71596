#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
namespace ZUILIB {
class ZDoubleSlider;
class ZToolButton;
} // namespace ZUILIB

// The MIDI mapping page: binds the catalogue's actions to controller keys (a channel and a note or
// a controller number), chosen in the boxes below the table or learnt from the controller while
// "btnStudy" is checked; per action it sets the value type and range of control-change keys, the
// piano mode and inversion of note keys of switches, the stage mode, and the light colour of each
// status of a note key. A key another action holds is refused with a warning. Every change reaches
// the manager at once; closing saves the mapping file when the table differs from the one the page
// opened with, and ends learning. GUI thread only.
class ZV_EXPORT ZMidiKeyEditWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZMidiKeyEditWidget(QWidget *parent = nullptr);
    // Saves a changed table to the default file and ends learning.
    ~ZMidiKeyEditWidget() override;

    // The page in its frame titled "MIDI映射", run modally from the main window.
    static void runDialog(QWidget *parent);

    // One tab per catalogue category; the given one (0 when out of range) current.
    void fillTabs(int index);
    // The same, under the name the other mapping pages use.
    void initTabs(int index) { fillTabs(index); }

    // The selected action; ECID_None when none is.
    ExternalControlID currentAction() const { return m_actionId; }
    st_MidiInvokeConfStru currentEntry() const { return m_entry; }

    QTabWidget *tabWidget() const { return m_tabs; }
    QTableWidget *tableWidget() const { return m_table; }
    QListWidget *listWidget() const { return m_list; }
    ZUILIB::ZToolButton *studyButton() const { return m_study; }
    ZUILIB::ZToolButton *clearButton() const { return m_clear; }

public slots:
    void on_btnClr_clicked();
    void on_lock_clicked(bool checked);
    void on_inverted_clicked(bool checked);
    void on_tabWidget_currentChanged(int index);
    void on_listWidget_currentRowChanged(int row);
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void onTableScrolled();
    void onClearBtnClicked();
    void onStudyToggled(bool checked);
    void onModeChanged(int index);
    // A key learnt from the controller: taken by the selected action unless another holds it.
    void onChannelStudy(Channel_Midi chno);
    void onSliderMinValueChanged(int val);
    void onSliderMaxValueChanged(int val);
    void on_comboBoxCh_currentIndexChanged(int index);
    void on_comboBoxStatus_currentIndexChanged(int index);
    void on_comboBoxCtrl_currentIndexChanged(int index);
    void on_comboBoxCtrlM_currentIndexChanged(int index);
    void on_comboBoxValueType_currentIndexChanged(int index);

private:
    void buildForm();
    QFrame *addFrame(const QString &name, const QString &label);
    void fillTable(int category, int group);
    void resetEntry();
    void showEntry();
    void showMessageType(int type);
    void showStatusColor(qint64 value);
    QTableWidgetItem *keyCell() const;
    void placeClearButton();
    void hideClearButton();
    // Takes the key for the current entry unless another action holds it (then warns).
    void takeKey(const Channel_Midi &key);
    void warnKeyOccupied(const Channel_Midi &key);
    void store();

    ExternalControlID m_actionId = ECID_None;
    st_MidiInvokeConfStru m_entry;
    ZMidiExtrnalControlManager::Table m_snapshot;
    QTabWidget *m_tabs = nullptr;
    ZUILIB::ZToolButton *m_study = nullptr;
    QListWidget *m_list = nullptr;
    QTableWidget *m_table = nullptr;
    QList<QFrame *> m_frames;
    QFrame *m_frameLight = nullptr;
    QFrame *m_frameMd = nullptr;
    QFrame *m_frameRange = nullptr;
    QComboBox *m_channel = nullptr;
    QLabel *m_tip = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_key = nullptr;
    ZUILIB::ZToolButton *m_lock = nullptr;
    ZUILIB::ZToolButton *m_inverted = nullptr;
    QComboBox *m_status = nullptr;
    ZUILIB::ZToolButton *m_color = nullptr;
    QComboBox *m_valueType = nullptr;
    QLabel *m_left = nullptr;
    QLabel *m_right = nullptr;
    ZUILIB::ZDoubleSlider *m_slider = nullptr;
    ZUILIB::ZToolButton *m_clear = nullptr;
};
