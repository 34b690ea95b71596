#include "ztipdlg.h"

#include <QMessageBox>

int ZTipDlg::information(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton)
{
    return QMessageBox::information(parent, title, text, QMessageBox::StandardButtons(buttons),
                                    QMessageBox::StandardButton(defaultButton));
}

int ZTipDlg::warning(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton)
{
    return QMessageBox::warning(parent, title, text, QMessageBox::StandardButtons(buttons),
                                QMessageBox::StandardButton(defaultButton));
}

int ZTipDlg::question(QWidget *parent, const QString &title, const QString &text, int buttons, int defaultButton)
{
    return QMessageBox::question(parent, title, text, QMessageBox::StandardButtons(buttons),
                                 QMessageBox::StandardButton(defaultButton));
}
