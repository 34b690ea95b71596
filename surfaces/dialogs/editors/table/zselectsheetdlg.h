#pragma once

#include <QDialog>

#include "base/core/zglobal.h"

class QLabel;
class QSpinBox;

// Asks which sheet of a workbook to import: "Excel文档有" n "页,选择导入的页数!", a number from 1 to
// n and "确定". Frameless.
class ZV_EXPORT ZSelectSheetDlg : public QDialog
{
    Q_OBJECT

public:
    ZSelectSheetDlg(int sheets, QWidget *parent = nullptr);
    // The chosen sheet, counted from 1.
    int sheetNumber() const;

private:
    QLabel *m_label = nullptr;
    QSpinBox *m_spin = nullptr;
};
