#pragma once

#include <QMap>
#include <QWidget>

#include "base/core/zmessageids.h"

class ZFreeLayoutItem;
class ZFreeLayoutWidget;
class ZLotteryControlWidget;
class ZMakeVideoPage;
class ZMediaLibWidget;
class ZPrePlanGroupWidget;
class ZProgramEchoContainer;
class ZProgramEditWidget;
class ZProgFileQuickSettingDlg;
class ZProgramFileArgPage;
class ZProgramListWidget;
class ZTimecodeWidget;

// The page of an open project that the launcher gives the main window: a free layout whose panels
// are the media library, the program editing area, the pre-plans, the echo of the output and the
// prize-draw controls. It declares the Window menu's entry of each of its panels.
class PlayPageWidget : public QWidget
{
    Q_OBJECT

public:
    // Window-menu ids of the panels.
    enum PanelId {
        MediaLibraryPanel = ZMenuId::ShowMediaLibPanel,
        PrePlanPanel = ZMenuId::ShowPreplanPanel,
        CanvasPanel = ZMenuId::ShowStagePanel,
        PropertyPanel = ZMenuId::ShowPropertyPanel,
        OutputPanel = ZMenuId::ShowOutputPanel,
        LotteryPanel = ZMenuId::ShowLotteryPanel,
        ProgramLibraryPanel = ZMenuId::ShowProgramLibPanel,
        TimeLinePanel = ZMenuId::ShowTimeLinePanel,
        TimeCodePanel = ZMenuId::ShowTimeCodePanel,
        AudioPanel = ZMenuId::ShowAudioListPanel,
        MakeVideoPanel = ZMenuId::ShowCompositionPanel
    };
    // The free layout's options: limit mouse and relative relayout.
    static constexpr int LayoutOptions = 3;

    explicit PlayPageWidget(QWidget *parent = nullptr);
    ~PlayPageWidget() override;

    ZFreeLayoutWidget *freeLayout() const { return m_freeLayout; }
    // The panel of a Window-menu id; null for ids without one.
    ZFreeLayoutItem *panelOf(int id) const { return m_panels.value(id, nullptr); }
    ZMediaLibWidget *mediaLibrary() const { return m_mediaLib; }
    ZPrePlanGroupWidget *prePlanPanel() const { return m_prePlans; }
    ZProgramEditWidget *programEditArea() const { return m_programEdit; }
    ZProgramEchoContainer *echoPanel() const { return m_echo; }
    ZLotteryControlWidget *lotteryPanel() const { return m_lottery; }
    // The selected program file's settings panel and its program file page.
    ZProgFileQuickSettingDlg *propertyPanel() const { return m_properties; }
    ZProgramFileArgPage *fileArgPage() const;
    // The program libraries (programs and sub-programs, their folders and entries).
    ZProgramListWidget *programLibrary() const { return m_programs; }
    // The time-line window the start-up made, held as the "时间轴" panel; null without one.
    QWidget *timeLine() const { return m_timeLine; }
    // The project's time-code sequences, a tool window made by the Window menu's ShowTimeCodePanel; null
    // before.
    ZTimecodeWidget *timeCodePanel() const { return m_timeCode; }
    // The recording panel "合成" (Window menu ZMenuId::ShowCompositionPanel), hidden at first.
    ZMakeVideoPage *makeVideoPage() const { return m_makeVideo; }

    // The rules and the trigger of a panel's Window-menu entry: shown for the panels the page has,
    // checked while the operator sees part of the panel; the trigger hides a panel in sight, or shows
    // a hidden or covered one in front and makes it current (true when the id is a panel's).
    bool isWindowMenuItemVisible(int id) const;
    bool isWindowMenuItemChecked(int id) const;
    bool onWindowMenuItem(int id);

private:
    void declareMenuEntries();

    ZFreeLayoutWidget *m_freeLayout = nullptr;
    ZMediaLibWidget *m_mediaLib = nullptr;
    ZPrePlanGroupWidget *m_prePlans = nullptr;
    ZProgramEditWidget *m_programEdit = nullptr;
    ZProgramEchoContainer *m_echo = nullptr;
    ZLotteryControlWidget *m_lottery = nullptr;
    ZProgramListWidget *m_programs = nullptr;
    ZProgFileQuickSettingDlg *m_properties = nullptr;
    QWidget *m_timeLine = nullptr;
    ZTimecodeWidget *m_timeCode = nullptr;
    ZMakeVideoPage *m_makeVideo = nullptr;
    QMap<int, ZFreeLayoutItem *> m_panels;
};
