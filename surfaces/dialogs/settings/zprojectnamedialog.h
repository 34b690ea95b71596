#pragma once

#include <QSize>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QLineEdit;

// The new project's name and the folder of its project file. The result is three texts: the
// folder, the file name ("name.Vox") and the full path. GUI thread only.
class ZV_EXPORT ZProjectNameDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZProjectNameDialog();

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *folderBox() const { return m_folder; }
    // The screen-size row (hidden; "1920" and "1080" unless changed).
    QLineEdit *widthBox() const { return m_width; }
    QLineEdit *heightBox() const { return m_height; }
    // The canvas size the last Ok stored.
    QSize canvasSize() const { return m_canvas; }
    // result: the caller's QStringList, replaced by folder, file name and full path.
    void getParam(void *result) override;
    // Refuses an empty name or folder, or a width or height of 0, with a warning; true closes the
    // frame with Ok.
    bool onOk() override;

public slots:
    // Lets the user pick the folder; the choice is remembered in "ProjectPath".
    void openPath();
    // A width over 3840 (a height over 2160) is set back to the last one taken.
    void on_lineEdit_width_textChanged(const QString &text);
    void on_lineEdit_height_textChanged(const QString &text);

private:
    QLineEdit *m_name;
    QLineEdit *m_folder;
    QLineEdit *m_width;
    QLineEdit *m_height;
    int m_rememberedWidth = 1920;
    int m_rememberedHeight = 1080;
    QSize m_canvas{1920, 1080};
};
