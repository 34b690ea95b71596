#pragma once

#include <QPointer>

#include "surfaces/effectpanels/zeffectformbody.h"

class QButtonGroup;
class QPushButton;
class QWidget;
namespace ZUILIB {
class ZToolButton;
}

// The running light strip (kind 28): segment length, strip width and speed as whole numbers, the
// running direction ("逆时针" checked is "clockwise" true) and the colour list, "," joined names
// shown as swatches. Swatches are rebuilt when the text or the bound file item changes; at most
// 64 are built from a loaded list, the text itself stays whole. Adding and clearing colours
// store and announce also unbound. Main thread.
class ZV_EXPORT ZMarqueeEffectBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    static constexpr int MaxSwatches = 64;

    explicit ZMarqueeEffectBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;

    ZUILIB::ZToolButton *clockwiseButton() const { return m_radioS; }
    ZUILIB::ZToolButton *counterButton() const { return m_radioN; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *clearButton() const { return m_clear; }
    QWidget *swatchStrip() const { return m_swatches; }
    // The swatches in order.
    QList<QPushButton *> swatches() const;
    // Appends the colour and announces the list, as the add button does after its dialog.
    void addColor(const QColor &color);

private:
    void onDirection();
    void onAdd();
    void onClear();
    void appendSwatch(const QColor &color);
    void removeSwatches();
    void rebuildSwatches(const QString &list);

    ZUILIB::ZToolButton *m_radioS = nullptr;
    ZUILIB::ZToolButton *m_radioN = nullptr;
    QButtonGroup *m_direction = nullptr;
    QWidget *m_swatches = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_clear = nullptr;
    QPointer<QObject> m_keptFile;
    bool m_kept = false;
    QString m_keptList;
};
