#pragma once

#include <QPointer>

#include <QVector>

#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QDoubleSpinBox;
class QLabel;
class ZEffectItem;

// One value box per line of a time effect, showing the line's value at the given time; an edited
// value becomes a key frame at the program's pointer. Cancel reloads the item from the pack it
// had at opening. Run in a ZFrameDialog titled "属性" with Ok and Cancel. GUI thread.
class ZV_EXPORT ZTimeEffecttSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZTimeEffecttSetDlg(ZEffectItem *item, int time, QWidget *parent = nullptr);

    void onCancel() override;

    // Runs the dialog for the item at its program's pointer, in a frame titled "属性" with Ok and
    // Cancel; the frame's result (ZFrameDialog::Ok after Ok).
    static int edit(ZEffectItem *item, QWidget *parent);

    QDoubleSpinBox *valueBox(int index) const { return m_boxes.value(index); }
    QLabel *label(int index) const { return m_labels.value(index); }

private slots:
    void onValueEditFinished();

private:
    QPointer<ZEffectItem> m_item; // null once the effect goes (switched off by a peer)
    int m_time = 0;
    ZDataPack m_snapshot;
    QVector<QLabel *> m_labels;
    QVector<QDoubleSpinBox *> m_boxes;
};
