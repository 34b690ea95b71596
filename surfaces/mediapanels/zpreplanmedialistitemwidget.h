#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "surfaces/mediapanels/zmedialistitemwidget.h"

class ZButtonGroup;
class ZPrePlanMediaItem;

// A row of the pre-plan list: the pre-plan's name over its using-state picture, its shortcut and
// the "调用"/"插播" strip; red while one of its files is missing or failed. GUI thread only.
class ZV_EXPORT ZPrePlanMediaListItemWidget : public ZMediaListItemWidget
{
    Q_OBJECT

public:
    // The strip of the row's "操作" column: "调用" (call) and "插播" (insert).
    class ZV_EXPORT ThirdColumn : public QWidget
    {
    public:
        ThirdColumn();
        ZButtonGroup *buttons() const { return m_buttons; }
        QWidget *button(int index) const;

    private:
        ZButtonGroup *m_buttons;
    };

    ZPrePlanMediaListItemWidget(const QStringList &texts, ZMediaContainerBase *parent);
    ~ZPrePlanMediaListItemWidget() override;

    // Binds a pre-plan only; false in every case.
    bool setMediaNode(ZMediaNode *node) override;
    void showShortCut(const QString &text) override;
    // A new parentless strip in place of the earlier one, which is released.
    ThirdColumn *createThirdColumn();
    ThirdColumn *thirdColumn() const { return m_thirdColumn; }
    ZPrePlanMediaItem *prePlan() const { return m_prePlan; }
    QImage usingStateImage() const;
    // The 103 x 32 picture: one 16-pixel icon per set bit (1, 2, 4, 8) from x = (38 - 16n) / (n + 1)
    // every 24 pixels, then the thumbnail in (46, 0, 55, 35).
    static QImage usingStateImage(int bits, const QPixmap &thumbnail);
    // Opens the pre-plan on the working stage with the invoke type (0 call, 1 insert).
    void invokeOnCurrentStage(int invokeType = 0);

public slots:
    void onMediaStateChanged() override;
    void onItemThumbChanged() override;
    void onUsingStateChanged() override;

private:
    int usingStateBits() const;

    ZPrePlanMediaItem *m_prePlan = nullptr;
    QPointer<ThirdColumn> m_thirdColumn;
};
