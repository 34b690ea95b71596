#pragma once

#include "zdialogcontentbase.h"
#include "zglobal.h"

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
    // result: the caller's QStringList, replaced by folder, file name and full path.
    void getParam(void *result) override;
    // Refuses an empty name or folder with a warning; true closes the frame with Ok.
    bool onOk() override;

public slots:
    // Lets the user pick the folder; the choice is remembered in "ProjectPath".
    void openPath();

private:
    QLineEdit *m_name;
    QLineEdit *m_folder;
};
