#include "surfaces/timeline/effects/ztimeeffecttsetdlg.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectpointsetdlg.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "surfaces/timeline/effects/ztimeline.h"

ZTimeEffecttSetDlg::ZTimeEffecttSetDlg(ZEffectItem *item, int time, QWidget *parent)
    : ZDialogContentBase(parent), m_item(item), m_time(time)
{
    m_snapshot = item->pack().clone();
    int labelWidth = 40;
    for (int i = 0; i < item->lineCount(); ++i) {
        const QRect box = fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter,
                                                     item->line(i)->attribute().name);
        labelWidth = qMax(labelWidth, box.width());
    }
    setFixedSize(labelWidth + 215, item->lineCount() * 48 - 26);
    for (int i = 0; i < item->lineCount(); ++i) {
        const QSharedPointer<ZEffectLine> line = item->line(i);
        const _Attribute attribute = line->attribute();
        const int y = 48 * i;
        auto *label = new QLabel(attribute.name + QStringLiteral(":"), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(0, y, labelWidth, 22);
        auto *box = new QDoubleSpinBox(this);
        setupEffectValueBox(box, attribute);
        box->setGeometry(labelWidth + 15, y, 200, 22);
        box->setValue(line->valueAt(time));
        box->setProperty("__index", i);
        connect(box, &QDoubleSpinBox::editingFinished, this, &ZTimeEffecttSetDlg::onValueEditFinished);
        m_labels.append(label);
        m_boxes.append(box);
    }
}

void ZTimeEffecttSetDlg::onValueEditFinished()
{
    auto *box = qobject_cast<QDoubleSpinBox *>(sender());
    if (box && m_item)
        m_item->setValue(box->property("__index").toInt(), box->value(), false);
}

void ZTimeEffecttSetDlg::onCancel()
{
    // Back into the live packs, which stay where the file's saved data holds them
    if (!m_item)
        return;
    const int count = qMin(m_snapshot.childCount(), m_item->lineCount());
    for (int i = 0; i < count; ++i) {
        const ZDataPack stored = m_snapshot.child(i);
        ZDataPack live = m_item->line(i)->pack();
        for (const char *key : {"max", "min", "points"})
            live.setValue(QString::fromLatin1(key), stored.value(QString::fromLatin1(key)));
    }
}

int ZTimeEffecttSetDlg::edit(ZEffectItem *item, QWidget *parent)
{
    if (!item)
        return ZFrameDialog::Cancel;
    ZProgramFileItemBase *file = item->fileItem();
    ZTimeLine *scale = file && file->program() ? file->program()->timeLine() : nullptr;
    auto *content = new ZTimeEffecttSetDlg(item, scale ? scale->pointTime() : 0);
    ZFrameDialog frame(QCoreApplication::translate("ZTimeEffecttSetDlg", "属性"), content,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), parent);
    return execFrameFor(frame, item, parent);
}
