#include "playpagewidget.h"

#include "zconfiger.h"
#include "zlauncherexports.h"
#include "zshortcutmanager.h"

PlayPageWidget::PlayPageWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayPageWidget"));
    setStyleSheet(QStringLiteral("QWidget#PlayPageWidget{background:#0B0B0B;}"));
}

bool PlayPageWidget::isWindowMenuItemEnabled(int id)
{
    Q_UNUSED(id)
    return true;
}

bool PlayPageWidget::isWindowMenuItemVisible(int id)
{
    Q_UNUSED(id)
    return true;
}

bool PlayPageWidget::isWindowMenuItemChecked(int id)
{
    ZConfiger *config = ZConfiger::instance();
    switch (id) {
    case 521:
        return config->getConfigBool(QStringLiteral("OutputTop"));
    case 522:
        return config->getConfigBool(QStringLiteral("MouseHiddenOnOutScreen"));
    default:
        // The panels of the page: none of them is shown yet
        return false;
    }
}

bool PlayPageWidget::onWindowMenuItem(int id)
{
    switch (id) {
    case 521:
        ZShortCutManager::instance()->activate(QStringLiteral("Alt+9"));
        return true;
    case 522:
        ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+Alt+M"));
        return true;
    default:
        return false;
    }
}

bool PlayPageWidget::isTimeLineMenuItemEnabled(int id)
{
    Q_UNUSED(id)
    return true;
}

bool PlayPageWidget::isTimeLineMenuItemVisible(int id)
{
    Q_UNUSED(id)
    return true;
}

bool PlayPageWidget::isTimeLineMenuItemChecked(int id)
{
    Q_UNUSED(id)
    return false;
}

bool PlayPageWidget::onTimeLineMenuItem(int id)
{
    Q_UNUSED(id)
    return false;
}

QWidget *CreatePlayPage(QWidget *mainWindow)
{
    return new PlayPageWidget(mainWindow);
}
