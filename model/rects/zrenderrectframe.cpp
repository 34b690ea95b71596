#include "model/rects/zrenderrectframe.h"

#include <QFont>
#include <QFontMetrics>

#include "engine/core/izorvaneframe.h"

namespace zrenderrectframe {

// Box of a label: text width + 20 by line height + 10, measured in Arial at the pixel size.
QSize labelBox(const QString &text, int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, pixelSize));
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text) + 20, metrics.height() + 10);
}

} // namespace zrenderrectframe

ZRenderRectFrame::~ZRenderRectFrame() = default;

IZorvaneFrame *ZRenderRectFrame::frameObject() const
{
    return dynamic_cast<IZorvaneFrame *>(info().srcObj);
}

void ZRenderRectFrame::addFrameText(int id, const QString &text, int pixelSize, quint32 textColor, quint32 backColor,
                                    int layout1, int layout2, bool flag)
{
    IZorvaneFrame *frame = frameObject();
    if (!frame || m_labels.contains(id))
        return;
    const QSize box = zrenderrectframe::labelBox(text, pixelSize);
    const std::u16string name = text.toStdU16String();
    frame->AddItem(name.c_str(), pixelSize, qint32(textColor), qint32(backColor), box.width(), box.height(),
                   flag ? 1 : 0, layout1, layout2);
    m_labels.insert(id, Label{text, pixelSize, flag, {layout1, layout2}});
}

void ZRenderRectFrame::updateFrameText(int id, const QString &text, int pixelSize)
{
    IZorvaneFrame *frame = frameObject();
    if (!frame || !m_labels.contains(id))
        return;
    Label &label = m_labels[id];
    const std::u16string oldName = label.text.toStdU16String();
    const std::u16string newName = text.toStdU16String();
    frame->SetItemText(oldName.c_str(), newName.c_str());
    const QSize box = zrenderrectframe::labelBox(text, pixelSize);
    frame->SetItemSize(newName.c_str(), box.width(), box.height());
    frame->SetItemFontSize(newName.c_str(), pixelSize);
    label.text = text;
    label.pixelSize = pixelSize;
}

void ZRenderRectFrame::removeFrameText(int id)
{
    IZorvaneFrame *frame = frameObject();
    if (!frame || !m_labels.contains(id))
        return;
    const std::u16string name = m_labels.value(id).text.toStdU16String();
    frame->RemoveItem(name.c_str());
    m_labels.remove(id);
}

void ZRenderRectFrame::setFrameTextVisible(int id, bool visible)
{
    IZorvaneFrame *frame = frameObject();
    if (!frame || !m_labels.contains(id))
        return;
    const std::u16string name = m_labels.value(id).text.toStdU16String();
    frame->SetItemVisible(name.c_str(), visible ? 1 : 0);
}

void ZRenderRectFrame::setFrameTextFlag(int id, bool flag)
{
    if (!m_labels.contains(id))
        return;
    m_labels[id].flag = flag;
    setFrameTextVisible(id, flag);
}
