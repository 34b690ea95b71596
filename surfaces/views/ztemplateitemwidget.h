#pragma once

#include <QList>
#include <QWidget>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QPainter;
namespace ZUILIB {
class ZToolButton;
}

// One card of the start page's template row: the outline of the template's screens above, the
// name and the delete button below. A release on the picture or the name bar posts 1152 with the
// template's name. Main thread only.
class ZV_EXPORT ZTemplateItemWidget : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QFrame *frame_2 = nullptr;
        QLabel *label_thumb = nullptr;
        QFrame *frame = nullptr;
        QLabel *label_name = nullptr;
        ZUILIB::ZToolButton *btn_delete = nullptr;
    };

    explicit ZTemplateItemWidget(QWidget *parent = nullptr);
    ~ZTemplateItemWidget() override;

    // Shows the template of the name; an unknown name changes nothing.
    void setTemplate(const QString &name);
    QString templateName() const { return m_templateName; }
    const QList<PointRect> &screenRects() const { return m_screenRects; }
    const Ui &ui() const { return *m_ui; }

    // The seven fill colours of the screens, in order.
    static const QList<QColor> &thumbnailPalette();
    // Draws the thumbnail into a w x h area: the blank project's name, else the screens scaled to
    // fit and centred; nothing when the screens span no width or no height.
    void paintThumbnail(QPainter &painter, const QSize &area) const;

public slots:
    // Asks, then deletes the template through the template manager.
    void onDeleteTemplate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui *m_ui;
    QString m_templateName;
    QList<PointRect> m_screenRects;
};
