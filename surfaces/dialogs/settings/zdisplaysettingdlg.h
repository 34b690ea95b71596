#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QListWidget;
class QStackedWidget;
class ZDisplayProgramSet;
class ZGlobalAudioSet;

// The settings of the display-mode program ("ExeName" "Display"): "程序设置" and "音频设置" in a
// page list at the left, the page at the right. GUI thread only.
class ZV_EXPORT ZDisplaySettingDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZDisplaySettingDlg(QWidget *parent = nullptr);
    ~ZDisplaySettingDlg() override;

    // Makes the row of the page current (0 program, 1 audio).
    void setCurPage(int page);
    // result: the caller's QVariantMap, filled with the program page's and the audio page's changes.
    void getParam(void *result) override;
    QListWidget *pageList() const { return m_list; }
    ZDisplayProgramSet *programPage() const { return m_program; }
    ZGlobalAudioSet *audioPage() const { return m_audio; }

public slots:
    void onSelectPageChanged();

private:
    QListWidget *m_list;
    QStackedWidget *m_stack;
    ZDisplayProgramSet *m_program;
    ZGlobalAudioSet *m_audio;
};
