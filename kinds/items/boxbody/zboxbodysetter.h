#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>

#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "base/core/zglobal.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class ZGradientCreator;
namespace ZUILIB {
class ZToolButton;
}

// The settings panel of an LED cabinet picture: the controls on the left edit a working record of
// the panel's own, the preview on the right shows the picture as the media item draws it. The
// caller loads the item's record with setInfo and reads getInfo on Ok or Apply; the item itself is
// never touched here. GUI thread only.
class ZV_EXPORT ZBoxBodySetter : public QWidget
{
    Q_OBJECT

public:
    explicit ZBoxBodySetter(QWidget *parent = nullptr);
    ~ZBoxBodySetter() override;

    // Copies the record in and loads every control from it (once, right after construction).
    void setInfo(const st_BoxBodyMediaStru &info);
    // The working record, owned by the panel; the caller copies it.
    st_BoxBodyMediaStru *getInfo() const { return m_info.get(); }

    // The rectangle of the preview that a picture of the size is drawn in (centred, scaled down
    // to fit the preview less 10 pixels each side, never enlarged).
    static QRect targetRect(const QSize &preview, int boxWidth, int boxHeight);
    // The rectangle the last paint used.
    QRect previewRect() const { return m_previewRect; }
    // The picture of the working record drawn for the preview at the last paint (target size).
    QImage previewImage() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Form;

    void buildForm();
    void connectControls();
    void showFillRows(int mode);
    void updateRadiusRange();
    void rebuildBrush();
    // The record changed: the preview is drawn again at its next paint.
    void changed();
    void paintPreview();
    // A colour dialog started at white; invalid when cancelled.
    QColor pickColour();
    void pickInto(QPushButton *button, QColor st_BoxBodyMediaStru::*field);
    void addSwatch(const QColor &colour);
    void clearSwatches();
    static void showColour(QPushButton *button, const QColor &colour);

    std::shared_ptr<st_BoxBodyMediaStru> m_info;
    Form *m_form;
    QRect m_previewRect;
    QImage m_preview;
    bool m_previewStale = true;
};
