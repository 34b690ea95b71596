#pragma once

#include <QLabel>

#include "base/core/zglobal.h"

class QTimer;

// A label that elides a long text, or scrolls it one character every 500 ms. GUI thread only.
class ZV_EXPORT ZTextTicker : public QLabel
{
    Q_OBJECT

public:
    explicit ZTextTicker(QWidget *parent = nullptr);

    void setElidedText(const QString &text);
    void setScrolling(bool on);
    bool isScrolling() const;
    int scrollOffsetValue() const { return scrollOffset; }
    QString elidedTextValue() const { return elidedText; }
    // One step of the scroll timer.
    void advance();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void measure();

    QString fullText;
    QString elidedText;
    int textWidth = 0;
    int scrollOffset = 0;
    QTimer *scrollTimer = nullptr;
};
