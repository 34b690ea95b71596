#pragma once

#include <QLabel>

#include "base/core/zglobal.h"

// A picture cover laid over a panel or tile; shown and hidden at once, even inside a long
// operation on the main thread. GUI thread only.
class ZV_EXPORT ZMaskWindget : public QLabel
{
    Q_OBJECT

public:
    explicit ZMaskWindget(QWidget *parent = nullptr);

    void setVisible(bool visible) override;
    Q_INVOKABLE void hide();
};
