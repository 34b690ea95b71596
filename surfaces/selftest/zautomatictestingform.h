#pragma once

#include <QHash>
#include <QString>

#include "surfaces/selftest/zautomatictestingdlg.h"

class QLabel;

// The widgets of the self-test dialog, by their object names.
struct ZAutomaticTestingDlg::Form
{
    static constexpr int GroupCount = 6;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QFrame *headers[GroupCount] = {};
    ZUILIB::ZToolButton *collapse[GroupCount] = {};
    QCheckBox *allBoxes[GroupCount] = {};
    QLabel *labels[GroupCount] = {};
    QFrame *boxes[GroupCount] = {};
    QToolButton *btnSelectAlll = nullptr;
    QPushButton *btnAddPath = nullptr;
    QLineEdit *lineMediaPath = nullptr;
    QLabel *timeSet_2 = nullptr;
    QSpinBox *timeSet = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *pushButtonClearLog = nullptr;
    QTextBrowser *outText = nullptr;
    QCheckBox *checkBoxTools = nullptr;
    // Every check box of the groups by object name.
    QHash<QString, QCheckBox *> checks;
};

namespace selftestform {

// One registry row: the check box's object name and its label.
struct RegistryRow
{
    const char *box;
    const char *label;
};
// The 51 operations in index order.
extern const RegistryRow kRegistry[51];
// The label of a check box of the groups ("小工具" for the tools option).
QString labelOf(const QString &box);

} // namespace selftestform
