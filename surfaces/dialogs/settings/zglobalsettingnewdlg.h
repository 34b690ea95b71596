#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QListWidget;
class QStackedWidget;
class ZBackupSetting;
class ZGlobalAudioSet;
class ZGlobalConnectSetting;
class ZGlobalDmxSet;
class ZGlobalMidiSet;
class ZGlobalOfficeSet;
class ZGlobalOscSet;
class ZGlobalProgramSet;
class ZGlobalSetGeneralSetPage;
class ZGlobalSetDecodeSet;

// The system settings: a list of pages at the left, the page at the right.
// GUI thread only.
class ZV_EXPORT ZGlobalSettingNewDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZGlobalSettingNewDlg();

    // Makes the row of the page current (0 general ... 2 connection ... 9 OSC).
    void setCurPage(int page);
    int curPage() const;
    // result: the caller's QVariantMap, filled with the changed settings of the built pages.
    void getParam(void *result) override;
    // Refuses Ok with a message, on the connection page, while its input is not whole.
    bool onOk() override;
    QListWidget *pageList() const { return m_list; }
    ZGlobalSetGeneralSetPage *generalPage() const { return m_general; }
    ZGlobalConnectSetting *connectPage() const { return m_connect; }
    ZGlobalSetDecodeSet *decodePage() const { return m_decode; }
    ZBackupSetting *backupPage() const { return m_backup; }
    ZGlobalAudioSet *audioPage() const { return m_audio; }
    ZGlobalOfficeSet *officePage() const { return m_office; }
    ZGlobalProgramSet *programPage() const { return m_program; }
    ZGlobalMidiSet *midiPage() const { return m_midi; }
    ZGlobalDmxSet *dmxPage() const { return m_dmx; }
    ZGlobalOscSet *oscPage() const { return m_osc; }

public slots:
    void onSelectPageChanged();

private:
    QListWidget *m_list;
    QStackedWidget *m_stack;
    ZGlobalSetGeneralSetPage *m_general;
    ZGlobalSetDecodeSet *m_decode;
    ZGlobalConnectSetting *m_connect;
    ZBackupSetting *m_backup;
    ZGlobalAudioSet *m_audio;
    ZGlobalOfficeSet *m_office;
    ZGlobalProgramSet *m_program;
    ZGlobalMidiSet *m_midi;
    ZGlobalDmxSet *m_dmx;
    ZGlobalOscSet *m_osc;
};
