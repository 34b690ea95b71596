#pragma once

#include <QMap>
#include <QWidget>

#include "model/stage/st_monitorinfostru.h"

class QTableWidget;
class ZMonitorItem;

// Body of the "NDI发送" dialog: one row per output monitor with its NDI resolution, frame rate and
// send switch. Only collects the choices; the monitor manager applies them. Main thread.
class ZV_EXPORT ZMonitorNDISettingPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZMonitorNDISettingPanel(QWidget *parent = nullptr);
    ~ZMonitorNDISettingPanel() override;

    // A copy of the choices, by monitor.
    QMap<ZMonitorItem *, st_MonitorNDIConfig> settings() const { return m_settings; }
    QTableWidget *table() const { return m_table; }

    // The offered resolutions ("1920*1080" ... "800*600") and frame rates ("1" ... "30").
    static const QStringList &resolutions();
    static const QStringList &frameRates();

private:
    void fillTable();

    QTableWidget *m_table = nullptr;
    QMap<ZMonitorItem *, st_MonitorNDIConfig> m_settings;
};
