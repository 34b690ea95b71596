#pragma once

#include <QPointer>
#include <QWidget>

#include "zglobal.h"
#include "zlotterydata.h"

class QLineEdit;
class ZLotteryMediaItem;

// Editor of a prize draw: the draw's name is edited here; persons and awards are kept as they
// came (their editors are not part of it yet). GUI thread only.
class ZV_EXPORT ZLotteryWidget : public QWidget
{
    Q_OBJECT

public:
    ZLotteryWidget(ZLotteryMediaItem *item, const LotteryData &data, QWidget *parent = nullptr);
    // True (the dialog stays open) when the name is empty, after telling the user so and giving
    // the name field the focus.
    bool checkName();
    // The record with the title taken from the name field.
    LotteryData result() const;
    QLineEdit *nameEdit() const { return m_name; }

private:
    QPointer<ZLotteryMediaItem> m_item;
    LotteryData m_data;
    QLineEdit *m_name;
};
