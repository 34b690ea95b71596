#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "model/project/document/st_recentprojectstru.h"
#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QMenu;
namespace ZUILIB {
class ZToolButton;
}

// The recent-project entry as the start page sees it.
using ProjectRecord = st_RecentProjectStru;

// One card of the start page's recent-project row: the rounded cover, the file name, the time of
// last use and a button that shows the file in the file manager. It only reports requests. Main
// thread only.
class ZV_EXPORT ZFileThumbItemWidget : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QLabel *label_image = nullptr;
        QFrame *frame_property = nullptr;
        QLabel *label_name = nullptr;
        QLabel *label_time = nullptr;
        ZUILIB::ZToolButton *pushButton_open = nullptr;
    };

    ZFileThumbItemWidget(const ProjectRecord &record, int index, QWidget *parent = nullptr);
    ~ZFileThumbItemWidget() override;

    const ProjectRecord &record() const { return m_record; }
    int index() const { return m_index; }
    const Ui &ui() const { return *m_ui; }
    // The context menu, made when asked for; a shown menu is let go once it hides, so a long
    // recent list holds no hidden top-level menus.
    QMenu *contextMenu();
    // The cover as its source gives it (null when there is none).
    QImage cover() const;
    // The bytes of picture the card holds: the cover until its rounded picture is made, then
    // only that picture.
    qint64 heldPictureBytes() const;

signals:
    void openProject(const ProjectRecord &record);
    void deleteWidget(int index, bool deleteFiles);

public slots:
    // Shows the project file in its folder, or warns that it is gone.
    void onOpenProject();

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPropertyBackground(const char *colour);
    QImage loadCover() const;
    bool hasCover() const;

    Ui *m_ui;
    ProjectRecord m_record;
    int m_index;
    // Loaded when the card is shown and released once the rounded picture is made: a long recent
    // list holds only what it shows
    QImage m_cover;
    bool m_hasCover = false;
    QPointer<QMenu> m_menu;
};
