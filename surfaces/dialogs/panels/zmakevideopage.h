#pragma once

#include <QRect>
#include <QSharedPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ZProduceVideoDlg;
struct st_ProduceVideoStru;

// The play page's "合成" panel: the file name, folder, size and length of a recording of the output
// stage, kept in the project's video-record settings, and the button that runs it. Main thread.
class ZV_EXPORT ZMakeVideoPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZMakeVideoPage(QWidget *parent = nullptr);
    ~ZMakeVideoPage() override;

    // The record of the last run (shared with its dialog).
    QSharedPointer<st_ProduceVideoStru> record() const { return m_record; }
    // Fills the record from the form; false (and a tip) when a value is unusable.
    bool fillRecord();
    // "x,y,w,h" of the output's canvas as a rectangle; false unless four whole numbers with a
    // positive width and height.
    static bool parseRegion(const QString &text, QRect *region);
    // The bounding rectangle of the item selected on the real stage's canvas; null when none is.
    static QRect selectedItemRegion();

    // The region choices: the whole output stage, the rectangle typed as "x,y,w,h", or the
    // rectangle of the item selected on the real stage's canvas (written into the field).
    enum RegionChoice { WholeOutput = 0, TypedRegion = 1, SelectedItem = 2 };

public slots:
    // Fills the record and runs the progress dialog "合成" modally.
    void onBeginRecord();
    // Shows the project's stored settings in the form.
    void refresh();

protected:
    // 1158, 1159: the form shows the settings of the project now loaded.
    void customEvent(QEvent *event) override;

private:
    void store();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_size = nullptr;
    QComboBox *m_region = nullptr;
    QLineEdit *m_position = nullptr;
    QSpinBox *m_seconds = nullptr;
    QCheckBox *m_picture = nullptr;
    QPushButton *m_start = nullptr;
    QSharedPointer<st_ProduceVideoStru> m_record;
    ZProduceVideoDlg *m_dialog = nullptr;
};
