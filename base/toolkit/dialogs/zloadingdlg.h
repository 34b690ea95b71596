#pragma once

#include <QDialog>

#include "base/core/zglobal.h"

class QLabel;
class QMovie;

// The busy overlay of the main window: a frameless translucent window over it, dimmed with black
// at alpha 100, a small animation and one line of text. GUI thread only.
class ZV_EXPORT ZLoadingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZLoadingDlg(QWidget *parent = nullptr);
    ~ZLoadingDlg() override;

    void setText(const QString &text);
    QString text() const;
    // Continues the animation and covers the main window's current geometry.
    void showOverMainWindow();
    // Hides the overlay and pauses the animation.
    void hideOverlay();
    QMovie *animation() const { return movie; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Ui
    {
        QLabel *labelGif = nullptr;
        QLabel *label = nullptr;
    } ui;
    QMovie *movie = nullptr;
    int overlayAlpha = 100;
};
