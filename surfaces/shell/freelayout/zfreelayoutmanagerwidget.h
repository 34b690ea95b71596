#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

#include "base/core/zglobal.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollBar;
class QVBoxLayout;

// The page of the "管理布局" dialog: the operator's named layouts, each renamed in place or
// deleted. Nothing changes before Ok; the free layout then takes the names in row order and the
// map from each new name to the name its row had when the page was built. GUI thread only.
class ZV_EXPORT ZFreeLayoutManagerWidget : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QHBoxLayout *horizontalLayout_2 = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QWidget *widget = nullptr;
        QListWidget *listWidget = nullptr;
        QScrollBar *verticalScrollBar = nullptr;
    };

    // Rows for the free layout's names, in its order.
    explicit ZFreeLayoutManagerWidget(QWidget *parent = nullptr);
    ~ZFreeLayoutManagerWidget() override;

    const Ui &ui() const { return *m_ui; }
    // The row labels' texts in row order.
    QStringList layoutNames() const;
    // New name -> the row's name when the page was built.
    QMap<QString, QString> renameMap() const { return m_renames; }
    // The rename check of a row: true to accept (a box tells why not).
    bool checkRename(const QString &text, const QString &startingName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void addRow(const QString &name);
    void paintHeader();

    Ui *m_ui;
    QMap<QString, QString> m_renames;
};
