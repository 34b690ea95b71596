#pragma once

#include <QWidget>

#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "base/core/zglobal.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class ZFrameDialog;
namespace ZUILIB {
class ZToolButton;
}

// The four integers of "left,top,right,bottom"; text that does not split into four parts, or
// holds a part that is not an integer, gives four zeros.
ZV_EXPORT QList<int> parseCaptureRegion(const QString &text);

// The settings of a screen capture: name, display, whole display or a region of it typed as X,
// Y, width and height (0 to 9999) or picked on the display with "捕获". GUI thread.
class ZV_EXPORT ZScreenCapatureWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int NameLength = 50;
    static constexpr int LargestField = 9999;

    explicit ZScreenCapatureWidget(QWidget *parent = nullptr);

    // Mode 0 adds, 1 edits the item of the GUID text ("NULL" when adding).
    void setEditTarget(int mode, const QString &itemGuid);
    int editMode() const { return m_mode; }
    QString editGuid() const { return m_guid; }
    // Takes the record and shows it: name, display, region, whole display or not.
    void fromRecord(const st_ScreenShotMediaStru &record);
    void setRecord(const st_ScreenShotMediaStru &record) { fromRecord(record); }
    // The record with the fields as set (a blank name becomes the next free default name; the
    // whole display is 0, 0 and its size).
    st_ScreenShotMediaStru toRecord() const;
    // The frame dialog the widget sits in (not owned).
    void setFrameDialog(ZFrameDialog *dialog) { m_dialog = dialog; }
    ZFrameDialog *frameDialog() const { return m_dialog; }

    // "%1.%2(%3*%4%5)": position + 1, the display's name, its size and "-主屏" on the primary one.
    static QStringList displayItems();
    // The size of display i; empty for an index without a display.
    static QSize displaySize(int index);

    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *screenBox() const { return m_screens; }
    ZUILIB::ZToolButton *fullButton() const { return m_full; }
    ZUILIB::ZToolButton *partButton() const { return m_part; }
    // X, Y, width, height.
    QLineEdit *regionEdit(int index) const { return m_region[index]; }
    QPushButton *captureButton() const { return m_capture; }

    // "捕获": ends the hosting frame with Cancel and lets the operator choose the region on the
    // display of the screen index; the picker's 1631 brings the settings back with it. Without a
    // frame or a display of that index it does nothing.
    void onBtnCapatureClicked();

private:
    void initControls();
    void onScreenChanged(int index);
    int field(int index) const;

    mutable st_ScreenShotMediaStru m_record;
    int m_mode = 0;
    QString m_guid = QStringLiteral("NULL");
    ZFrameDialog *m_dialog = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_screens = nullptr;
    QPushButton *m_capture = nullptr;
    ZUILIB::ZToolButton *m_full = nullptr;
    ZUILIB::ZToolButton *m_part = nullptr;
    QFrame *m_position = nullptr;
    QFrame *m_size = nullptr;
    QLineEdit *m_region[4] = {};
};
