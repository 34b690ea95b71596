#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/core/zglobal.h"

// One setting a V4L2 capture device offers (brightness, contrast, white balance ...).
struct ZV_EXPORT ZCaptureControl
{
    enum Kind { Integer, Boolean, Menu, Button };
    quint32 id = 0;
    Kind kind = Integer;
    QString name;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    int defaultValue = 0;
    int value = 0;
    // Menu entries by value from minimum to maximum; an empty text is a value the driver skips
    QStringList entries;
};

// The settings a device node offers, with their current values; empty when the node cannot be
// opened, is no V4L2 device or offers none. Disabled and read-only settings are left out.
ZV_EXPORT QList<ZCaptureControl> readCaptureControls(const QString &node, bool *opened = nullptr);
// Sets one setting on the node; false when the node or the driver refuses it.
ZV_EXPORT bool writeCaptureControl(const QString &node, quint32 id, int value);

// The settings page of a capture device, in place of the driver's own property pages: one row per
// setting (a slider, a check box, a list or a button), each change handed to the writer at once,
// and "恢复默认" that sets every setting back to its default. Main thread.
class ZV_EXPORT ZCaptureControlsDialog : public QDialog
{
    Q_OBJECT

public:
    using Writer = std::function<bool(quint32 id, int value)>;
    ZCaptureControlsDialog(const QString &caption, const QList<ZCaptureControl> &controls, Writer writer,
                           QWidget *parent = nullptr);
    // The values as last written (or read), by setting id.
    int value(quint32 id) const;

private:
    void write(int row, int value);

    QList<ZCaptureControl> m_controls;
    Writer m_writer;
    QList<std::function<void(int)>> m_showers;
};
