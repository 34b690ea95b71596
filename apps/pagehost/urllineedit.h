#pragma once

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QUrl>

class QLineEdit;
class TabWidget;
namespace ZUILIB {
class ZToolButton;
}

// A line edit in a frame: a widget at its left, a clear button and a fixed hint at its right.
// Input goes to the inner edit. Main thread.
class ExLineEdit : public QFrame
{
public:
    explicit ExLineEdit(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    void setLeftWidget(QWidget *widget);
    QWidget *leftWidget() const { return m_leftWidget; }
    ZUILIB::ZToolButton *clearButton() const { return m_clearButton; }
    QLabel *hintLabel() const { return m_hint; }
    QSize sizeHint() const override;
    // The style's line-edit contents rectangle of the frame.
    QRect contentsRectangle() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery property) const override;
    bool event(QEvent *event) override;

private:
    void updateGeometries();

    QLineEdit *m_lineEdit;
    QWidget *m_leftWidget = nullptr;
    ZUILIB::ZToolButton *m_clearButton;
    QLabel *m_hint;
};

// The site icon, dragged out to hand the current address on.
class UrlIconLabel : public QLabel
{
public:
    explicit UrlIconLabel(QWidget *parent = nullptr);
    void setTabWidget(TabWidget *tabs) { m_tabs = tabs; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TabWidget *m_tabs = nullptr;
    QPoint m_pressPos;
};

// The page window's address field: the current tab's address and icon, the load progress as a
// tint while it has no focus.
class UrlLineEdit : public ExLineEdit
{
    Q_OBJECT

public:
    explicit UrlLineEdit(QWidget *parent = nullptr);
    // Follows the container from now on; set once.
    void setTabWidget(TabWidget *tabs);
    int progress() const { return m_progress; }
    UrlIconLabel *iconLabel() const { return m_iconLabel; }
    // The width the tint covers at the progress.
    static int tintWidth(int contentsWidth, int progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void webViewUrlChanged(const QUrl &url);
    void webViewIconChanged(const QIcon &icon);
    void setProgress(int progess);

private:
    TabWidget *m_tabs = nullptr;
    UrlIconLabel *m_iconLabel;
    int m_progress = 0;
};
