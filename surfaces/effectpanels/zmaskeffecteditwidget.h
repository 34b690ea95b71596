#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QLineEdit;
class QSpinBox;

namespace MaskEffectEditWidget_ {

class RenderArea;

// The cover mask editor: a polygon drawn in its area with a vertex count and the current point's
// coordinates (polygon mode), or a chosen picture file (picture mode). Main thread.
class ZV_EXPORT ZMaskEffectEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZMaskEffectEditWidget(QWidget *parent = nullptr);

    void setPictureMode(bool on);
    void setPicturePath(const QString &path);
    QString picturePath() const;
    // The spin box shows the count within 3 to 20; the area takes it as given.
    void setPointCount(int count);
    RenderArea *renderArea() const { return m_area; }
    QSpinBox *pointCountBox() const { return m_count; }
    QLineEdit *xField() const { return m_x; }
    QLineEdit *yField() const { return m_y; }

public slots:
    void onPointNumChanged(int count);

signals:
    void maskDataChangedSignal();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCurrentPoint(bool blocked);
    void takeField(bool isX, const QString &text);

    QFrame *m_pictureRow = nullptr;
    QFrame *m_vertexRow = nullptr;
    QLineEdit *m_path = nullptr;
    QSpinBox *m_count = nullptr;
    QLineEdit *m_x = nullptr;
    QLineEdit *m_y = nullptr;
    RenderArea *m_area = nullptr;
    bool m_pictureMode = false;
};

} // namespace MaskEffectEditWidget_
