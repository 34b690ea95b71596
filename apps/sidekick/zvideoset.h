#pragma once

#include "transsingle.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

// The body of the parameter dialog: edits a private copy of a task's parameters.
class ZVideoSet : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZVideoSet(QWidget *parent = nullptr);

    // Loads a copy of the record's parameters.
    void setTransParam(const TransSinglePtr &record);
    // Takes over the text fields (ranges repaired, odd sizes raised) and returns the copy.
    TransSinglePtr transParam();

    // Out-of-range text of a number field becomes its fallback.
    void repairField(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *makeCombo(const char *name, const QStringList &items);

    TransSinglePtr m_param;
    QLineEdit *m_path = nullptr;
    QComboBox *m_encode = nullptr;
    QComboBox *m_quality = nullptr;
    QComboBox *m_bitrateMode = nullptr;
    QLineEdit *m_bitrate = nullptr;
    QLabel *m_kbps = nullptr;
    QComboBox *m_fps = nullptr;
    QLineEdit *m_fpsEdit = nullptr;
    QComboBox *m_size = nullptr;
    QFrame *m_customSize = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QComboBox *m_audio = nullptr;
};
