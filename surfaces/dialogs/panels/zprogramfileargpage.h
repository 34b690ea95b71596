#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zglobal.h"

class QLabel;
class ZEffectPanelBase;
class ZProgramFileItemBase;
struct ZProgramFileArgPageForm;

// The property page of the selected program file item: lock, layers, place, picture, clip, timing,
// office pages, sound and one header panel per effect. It follows the selection (message 1003)
// and the item's change messages (1274, 1295 to 1298, 1451) and reloads its controls from the
// model; every edit runs a command and changes no control itself beyond its partner. Main thread.
class ZV_EXPORT ZProgramFileArgPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZProgramFileArgPage(QWidget *parent = nullptr);
    ~ZProgramFileArgPage() override;

    ZProgramFileArgPageForm *form() const { return m_form; }
    ZProgramFileItemBase *fileItem() const { return m_file; }
    // What covers the page while no file is selected.
    QLabel *coverLabel() const { return m_cover; }
    bool isUpdating() const { return m_updating; }
    bool isTimelineMode() const { return m_timelineMode; }
    // The kind's header panel, null when none was made.
    ZEffectPanelBase *panelOf(int type) const { return m_panels.value(type, nullptr); }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Nested holders of the loading state: the first sets it, the last clears it.
    void addUpdateUser();
    void removeUpdateUser();

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Placement and picture
    void onBtnLockClicked();
    void onBtnMoveToTopLayerClicked();
    void onBtnMoveToButtonLayerClicked();
    void onBtnMoveUpLayerClicked();
    void onBtnMoveDownLayerClicked();
    void onPositionChange();
    void onRotateAngleChanged();
    void onBtnRestoreRotateClicked();
    void onCheckBoxKeepAspect();
    void onCheckBoxTransparent();
    void onFileAlphaClicked();
    void onOpacityChanged();
    void onPlayFromBeginWhenSwitchClicked();
    void onBrightContrastSatuChagnge();
    void onMirrorChange();
    void onClipChange();
    void onClipModeChange();
    // Timing and office
    void onTimeChange();
    void onTimeCutEffectiveDetector();
    void onCheckBox_enableTimeCutClicked();
    void onBtnAcquireStartTimeClicked();
    void onBtnAcquireEndTimeClicked();
    void onBtnRestoreStartTimeClicked();
    void onBtnRestoreEndTimeClicked();
    void onLineEditBeginTimeChange();
    void onLineEditLengthChange();
    void onComboBoxPlayModeCurIndexChanged(int index);
    void onPlayCountChanged();
    void onComboBoxEndModeCurIndexChanged(int index);
    void onComboBoxJumpResourceNameCurIndexChanged(int index);
    void onBtnPrevPageClicked();
    void onBtnNextPageClicked();
    void onBtnPlayPauseClicked();
    void onLineEditPageChanged();
    void onStartPageChanged();
    void onStartPageSettingModeChanged();
    void onCheckBox_enableOutputPageClicked();
    void onLineEditPixSizeChanged();
    void onComboBoxcmbOfficeDispModelCurIndexChanged(int index);
    void onTimeCodeSendChanged();
    void onTimeCodeEditingFinished();
    // Sound
    void onVolumeChanged();
    void onBtnVolumeClicked();
    void onComboBoxSoundCardCurIndexChanged(int index);
    void onBtnChannelMappingRestoreClicked();
    void onBtnnSoundChannelSetClicked();

private:
    void setupLooks();
    void connectPicture();
    void connectTiming();
    void connectAudio();

    void blockInputSignals(bool block);
    void showFile(ZProgramFileItemBase *file, bool withEffects);
    void reloadFile(bool withEffects);
    void clearPage();
    void refreshEnabling();
    void applyTimelineLocks();
    // The name and every group of rows, then the enabling (not the effect panels).
    void loadGroups();
    void loadName();
    void loadEffectPanels();
    void reloadEffectParams(qint64 flags);
    ZEffectPanelBase *effectPanelFor(int type);
    void loadEffectInto(ZEffectPanelBase *panel);

    void loadGeometry();
    // The file-alpha box and the opacity row alone (what the alpha setting changes)
    void loadOpacity();
    void loadPicture();
    void loadTiming();
    void loadOffice();
    void loadAudio();
    void selectPlayMode(int index);
    void selectEndMode(int index);
    void selectJumpTarget(const QString &resourceId);
    void fillPreplanList();
    void fillSoundCards();
    void runOfficeSetting(const QString &fileGuid, bool specify, int startPage);
    // The clip row of a slider or spin box: its partner, dimension and record field.
    void setClipRange(int pair, int mode, const st_ProgramFileInfoStru &record);

    void onFileMessage(int id, QEvent *event);
    void onEffectMessage(int id, int type);
    // BaseSetting with the record and selector on the current file.
    void runBaseSetting(qint64 selector, const st_ProgramFileInfoStru &record);
    void warn(const QString &title, const QString &text);
    bool isCurrentFileAlive() const;

    ZProgramFileArgPageForm *m_form = nullptr;
    QPointer<ZProgramFileItemBase> m_file;
    bool m_updating = false;
    int m_updateUsers = 0;
    bool m_timelineMode = true;
    bool m_locked = false;
    int m_lastPlayMode = 0;
    qint64 m_lastStart = 0;
    qint64 m_lastEnd = 0;
    QMap<int, ZEffectPanelBase *> m_panels;
    QLabel *m_cover = nullptr;
    QList<QWidget *> m_inputWidgets;
    QObject *m_rectSubscribed = nullptr;
};
