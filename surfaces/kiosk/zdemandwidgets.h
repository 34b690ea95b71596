#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <functional>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The file pickers of the kiosk dialogs. Tests put their own in place; empty functions restore the
// system's file dialogs. GUI thread.
namespace ZDemandChoosers {
// (parent, caption, start path, filter) -> chosen file, empty when cancelled.
using Chooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
ZV_EXPORT void setOpenChooser(const Chooser &chooser);
ZV_EXPORT void setSaveChooser(const Chooser &chooser);
ZV_EXPORT QString openFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
ZV_EXPORT QString saveFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
// The user's desktop folder.
ZV_EXPORT QString desktopFolder();
// The kiosk widgets' style sheet.
ZV_EXPORT void applyKioskStyle(QWidget *widget);
// The extensions of the video media type, in table order.
ZV_EXPORT QStringList videoExtensions();
} // namespace ZDemandChoosers

// The file editor: one video and one cover picture for a kiosk cell, both chosen through pickers;
// confirming needs both. Shown in a frame dialog without buttons; accepts or rejects that frame.
class ZV_EXPORT ZDemandAddFileFrm : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZDemandAddFileFrm(QWidget *parent = nullptr);

    QLineEdit *edtMediaPath = nullptr;
    QLineEdit *edtThumbPath = nullptr;
    QPushButton *btnMediaBrowse = nullptr;
    QPushButton *btnThumbBrowse = nullptr;
    QLabel *lblTips = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // "视频 (*.mp4 *.avi ... )" from the video extension list.
    static QString videoFilter();

private:
    void onMediaBrowse();
    void onThumbBrowse();
    void onConfirm();
};

// A number between a decrease and an increase button, with an optional name, unit suffix and
// range. Out-of-range texts are not announced; the buttons follow the range.
class ZV_EXPORT ZDemandDataHandleButton : public QFrame
{
    Q_OBJECT

public:
    explicit ZDemandDataHandleButton(QWidget *parent = nullptr);

    // Shows the caption label with the text.
    void setName(const QString &text);
    // A case-sensitive regular-expression validator on the field.
    void setValidator(const QString &pattern);
    // Inclusive bounds; from now on only values inside them are announced.
    void setRange(int minimum, int maximum);
    void setSuffix(const QString &text);
    // Digits followed by the suffix; a change of the text runs the change handling.
    void setValue(int value);
    // The number the text reads as (suffix removed in any case; not a number: 0).
    int value() const;

    QLabel *lblName = nullptr;
    QPushButton *btnReduce = nullptr;
    QLineEdit *edtValue = nullptr;
    QPushButton *btnIncrese = nullptr;

signals:
    // A value was entered or stepped to.
    void sigValueChanged(int value);

private:
    void step(int delta);
    void onTextChanged();
    void onEditingFinished();

    QString suffix;
    bool hasRange = false;
    int minimum = 0;
    int maximum = 0;
};

// The edit and delete buttons of one row of the settings dialog's file table.
class ZV_EXPORT ZDemandDataFileHandleFrame : public QFrame
{
    Q_OBJECT

public:
    explicit ZDemandDataFileHandleFrame(QWidget *parent = nullptr);

    int row = -1;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDel = nullptr;

signals:
    void sigModify(int row);
    void sigDelete(int row);
};

// A cover thumbnail of the file table; "#b46764" while it has no picture.
class ZV_EXPORT ZDemandDataFileThumbFrame : public QFrame
{
    Q_OBJECT

public:
    ZDemandDataFileThumbFrame(const QString &path, const QSize &size, QWidget *parent = nullptr);
    // A null image shows the fail colour; any other is scaled to the label.
    void setImage(const QImage &image);

    QString path;
    QLabel *lblThumb = nullptr;
};

// One cell of the settings dialog's grid: the cover of its first file, "#2a2a2b" without a file,
// "#b46764" while the cover is not (or cannot be) loaded, a 4 px "#86aca6" ring when selected.
class ZV_EXPORT ZDemandDataLayoutThumbFrame : public QFrame
{
    Q_OBJECT

public:
    ZDemandDataLayoutThumbFrame(const QString &path, const QSize &size, QWidget *parent = nullptr);

    QString path;
    QImage image;
    bool selected = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
