#pragma once

#include <QPair>

#include "model/rects/zrenderrectbase.h"

// A frame, mask or grid overlay: a render rectangle whose source is an engine frame object, with
// text labels by id.
class ZV_EXPORT ZRenderRectFrame : public ZRenderRectBase
{
    Q_OBJECT

public:
    using ZRenderRectBase::ZRenderRectBase;
    ~ZRenderRectFrame() override;

    // Each does nothing unless the source is an engine frame object.
    void addFrameText(int id, const QString &text, int pixelSize, quint32 textColor, quint32 backColor, int layout1,
                      int layout2, bool flag);
    void updateFrameText(int id, const QString &text, int pixelSize);
    void removeFrameText(int id);
    void setFrameTextVisible(int id, bool visible);
    QString frameText(int id) const { return m_labels.value(id).text; }
    int frameTextSize(int id) const { return m_labels.value(id).pixelSize; }
    bool frameTextFlag(int id) const { return m_labels.value(id).flag; }
    // The label's place in the frame as given: (horizontal, vertical) alignment.
    QPair<int, int> frameTextAlign(int id) const { return m_labels.value(id).align; }
    void setFrameTextFlag(int id, bool flag);
    IZorvaneFrame *frameObject() const;

private:
    struct Label
    {
        QString text;
        int pixelSize = 0;
        bool flag = false;
        QPair<int, int> align;
    };
    QMap<int, Label> m_labels;
};
