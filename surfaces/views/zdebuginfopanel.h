#pragma once

#include <QMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class ZDebugInfoWidget;

// The development tools' performance view: how many engine playback objects and program files
// exist, the engine's render status ("全局信息") and one box per playback object with its last
// status text. Per-object boxes poll only while the panel shows. Main thread only.
class ZV_EXPORT ZDebugInfoPanel : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QLabel *lbCoreCountName = nullptr;
        QLabel *lbCoreCount = nullptr;
        QLabel *lbFileCountName = nullptr;
        QLabel *lbFileCount = nullptr;
        QStackedWidget *stackedWidget = nullptr;
        QWidget *page_corelist = nullptr;
        QScrollArea *scrollArea = nullptr;
        QHBoxLayout *strip = nullptr;
    };

    explicit ZDebugInfoPanel(QWidget *parent = nullptr);
    ~ZDebugInfoPanel() override;

    // Boxes for every registered object, none for the others; then both counts.
    void refreshAll();
    // The box of a playback object (made and added when missing), started; null for null.
    ZDebugInfoWidget *widgetFor(const void *object);
    // The object's last status text; empty unless it is a registered playback object.
    static QString objectInfoText(const void *object);
    void updateCoreCount();
    void updateFileCount();
    // Takes everything out of the strip and deletes the per-object boxes.
    void clearWidgets();

    const Ui &ui() const { return *m_ui; }
    ZDebugInfoWidget *globalBox() const { return m_globalBox; }
    const QMap<const void *, ZDebugInfoWidget *> &boxes() const { return m_boxes; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void buildForm();
    void dropBox(const void *object);

    Ui *m_ui;
    QMap<const void *, ZDebugInfoWidget *> m_boxes;
    ZDebugInfoWidget *m_globalBox = nullptr;
};
