#pragma once

#include <QLabel>
#include <QPointer>

#include "base/core/zglobal.h"

// A label that reports clicks with its key text and shows hover and selection. GUI thread only.
class ZV_EXPORT ZClickedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZClickedLabel(QWidget *parent = nullptr);

    void setKeyText(const QString &text) { keyText = text; }
    QString keyTextValue() const { return keyText; }
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    // The object the label stands for (not owned).
    void setUserObject(QObject *object);
    QObject *userObject() const { return user; }

signals:
    void clicked(QString keyText);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString keyText;
    QPointer<QObject> user;
    bool selected = false;
};
