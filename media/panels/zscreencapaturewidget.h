#pragma once

#include <QWidget>

#include "st_screenshotmediastru.h"
#include "zglobal.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ZFrameDialog;

// The four integers of "left,top,right,bottom"; text that does not split into four parts, or
// holds a part that is not an integer, gives four zeros.
ZV_EXPORT QList<int> parseCaptureRegion(const QString &text);

// The settings of a screen capture: name, screen index, whole screen or a region of it.
class ZV_EXPORT ZScreenCapatureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZScreenCapatureWidget(QWidget *parent = nullptr);

    // Mode 0 adds, 1 edits the item of the GUID text ("NULL" when adding).
    void setEditTarget(int mode, const QString &itemGuid);
    int editMode() const { return m_mode; }
    QString editGuid() const { return m_guid; }
    // Presets the fields from the record; the record's other fields are kept for toRecord.
    void setRecord(const st_ScreenShotMediaStru &record);
    // The record with the fields as set.
    st_ScreenShotMediaStru toRecord() const;
    // The frame dialog the widget sits in (not owned).
    void setFrameDialog(ZFrameDialog *dialog) { m_dialog = dialog; }
    ZFrameDialog *frameDialog() const { return m_dialog; }

    QLineEdit *nameEdit() const { return m_name; }
    QSpinBox *screenBox() const { return m_screen; }
    QCheckBox *fullScreenBox() const { return m_fullScreen; }
    // Left, top, width, height.
    QSpinBox *regionBox(int index) const { return m_region[index]; }
    QPushButton *captureButton() const { return m_capture; }

    // "捕获": ends the hosting frame with Cancel and lets the operator choose the region on the
    // display of the screen index; the picker's 1631 brings the settings back with it.
    void onBtnCapatureClicked();

private:
    st_ScreenShotMediaStru m_record;
    int m_mode = 0;
    QString m_guid = QStringLiteral("NULL");
    ZFrameDialog *m_dialog = nullptr;
    QLineEdit *m_name;
    QSpinBox *m_screen;
    QCheckBox *m_fullScreen;
    QSpinBox *m_region[4];
    QPushButton *m_capture;
};
