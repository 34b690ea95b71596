#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "surfaces/views/zfilethumbitemwidget.h"
#include "base/core/zglobal.h"

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class ZTemplateItemWidget;

// The start page: the template row ("新建工程") and the recent-project row ("最近工程"), with
// "学习" and "打开工程" firing the keys "Alt+B" and "Ctrl+O". Main thread only.
class ZV_EXPORT ProjectPage : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QFrame *frame_2 = nullptr;
        QFrame *frame = nullptr;
        QLabel *label = nullptr;
        QPushButton *btnStudy = nullptr;
        QScrollArea *scrollArea_template = nullptr;
        QGridLayout *gridLayout_4 = nullptr;
        QFrame *line = nullptr;
        QFrame *frame_3 = nullptr;
        QLabel *label_3 = nullptr;
        QPushButton *btnOpen = nullptr;
        QStackedWidget *stackedWidget = nullptr;
        QWidget *page_project = nullptr;
        QScrollArea *scrollArea_projectitem = nullptr;
        QGridLayout *gridLayout_3 = nullptr;
        QWidget *page_noproject = nullptr;
        QLabel *label_icon = nullptr;
        QLabel *label_2 = nullptr;
        QLabel *label_4 = nullptr;
    };

    explicit ProjectPage(QWidget *parent = nullptr);
    ~ProjectPage() override;

    // Rebuilds the template cards, newest first.
    void refreshTemplates();
    // Rebuilds the recent-project cards in list order, or shows the empty page.
    void refreshRecentProjects();

    const Ui &ui() const { return *m_ui; }
    const QMap<QString, ZTemplateItemWidget *> &templateItems() const { return m_templateItems; }
    const QList<ZFileThumbItemWidget *> &recentItems() const { return m_recentItems; }
    // Cards per row of a grid in a scroll area: what fits of 220-pixel cards and the spacing.
    static int columnCount(const QScrollArea *area, const QGridLayout *grid);

public slots:
    // Opens the project through the project manager.
    void onLoadProject(const ProjectRecord &record);
    // Drops the entry; with deleteFiles, after the question, also the project's files.
    void onDeleteProject(int index, bool deleteFiles);

private:
    void buildForm();

    Ui *m_ui;
    QMap<QString, ZTemplateItemWidget *> m_templateItems;
    QList<ZFileThumbItemWidget *> m_recentItems;
};
