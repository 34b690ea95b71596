#pragma once

#include <QWidget>
#include <array>

#include "base/core/zglobal.h"

class ZCardInOutPortControl;

namespace ZUILIB {

// A column of four port controls of one Zeta card; per-port operations ignore indexes outside
// 0 to 3. GUI thread only.
class ZV_EXPORT ZCardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZCardWidget(QWidget *parent = nullptr);

    bool isPortSelected(int index) const;
    void clearSelection();
    void setPortPicture(int index, const QString &path, int kindCount);
    void setAllPortPictures(const QString &path, int kindCount);
    void setPortSelected(int index, bool selected);
    // Gives the port a kind, which makes an inactive port active.
    void setPortKind(int index, int kind);
    ZCardInOutPortControl *port(int index) const;

signals:
    void onControlClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<ZCardInOutPortControl *, 4> ports{};
};

} // namespace ZUILIB
