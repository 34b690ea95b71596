#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QVBoxLayout;
#include "model/show/zprogramitem.h"
namespace ZUILIB {
class ZToolButton;
}

// The frame of one program on the play-progress page: a header (hidden) with the program's name,
// fold, remove, stop and play/pause, and the file area holding the program's rows, which the page
// places. GUI thread.
class ZV_EXPORT ZWrapProgramWidget : public QWidget
{
    Q_OBJECT

public:
    // The program must be alive.
    ZWrapProgramWidget(ZProgramItem *program, QWidget *parent = nullptr);

    // Inserts the row into the file area at the index (appended past the end).
    void insertFileWidget(int index, QWidget *widget);
    // Takes the row out of the file area; the row is not deleted.
    void removeFileWidget(QWidget *widget);
    int fileWidgetCount() const;
    QWidget *fileWidgetAt(int index) const;
    ZProgramItem *program() const { return m_program.data(); }
    ZUILIB::ZToolButton *playPauseButton() const { return m_playPause; }

private:
    QPointer<ZProgramItem> m_program;
    QFrame *m_header = nullptr;
    QFrame *m_files = nullptr;
    QVBoxLayout *m_fileLayout = nullptr;
    ZUILIB::ZToolButton *m_playPause = nullptr;
};
