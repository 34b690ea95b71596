#pragma once

#include <QPointer>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "surfaces/timeline/effects/zeffectline.h"
#include "base/core/zglobal.h"

class QDoubleSpinBox;
class QLabel;
class QTime;
class QTimeEdit;
namespace ZUILIB {
class ZToolButton;
}

// Edits one key frame by numbers: time (from the item's start), value and smoothness. Every edit
// applies at once; Cancel puts back what the key frame had at opening. Run in a ZFrameDialog with
// Ok and Cancel; its window title is the attribute's name. GUI thread.
class ZV_EXPORT ZEffectPointSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    // Edits stop once the key frame has left the line (a reload of its points).
    ZEffectPointSetDlg(ZEffectLine *line, ZEffectLine::Pos point, QWidget *parent = nullptr);

    void onCancel() override;

    QTimeEdit *timeEdit() const { return m_time; }
    QDoubleSpinBox *valueBox() const { return m_value; }
    ZUILIB::ZToolButton *pointTypeButton() const { return m_pointType; }

private slots:
    void on_time_timeChanged(const QTime &time);
    void on_value_valueChanged(double value);
    void on_pointType_toggled(bool on);

private:
    QPointer<ZEffectLine> m_line; // null once the line goes (its effect switched off)
    ZEffectLine::Pos m_point;
    int m_openTime = 0;
    int m_openType = 0;
    double m_openValue = 0;
    QLabel *m_labelTime = nullptr;
    QTimeEdit *m_time = nullptr;
    QLabel *m_labelValue = nullptr;
    QDoubleSpinBox *m_value = nullptr;
    QLabel *m_labelPoint = nullptr;
    ZUILIB::ZToolButton *m_pointType = nullptr;
};

// A value box for an attribute: its given bounds (else ±999999999), its unit as suffix, no
// decimals for an integer attribute, else two.
ZV_EXPORT void setupEffectValueBox(QDoubleSpinBox *box, const _Attribute &attribute);
