#pragma once

#include <QtGlobal>

#include "base/core/zglobal.h"

class QApplication;
class QMainWindow;
class QSplashScreen;
class IObjectFactory;

// Proves to the entry points that the caller is the program's own launcher.
constexpr quint32 kZorvaneStartupKey = 0x5A564F58u;

// Entry points of the application library, called by the launcher in this order.
extern "C" {
// The one application object; null when another instance runs or the key does not match.
ZV_EXPORT QApplication *CreateZorApp(quint32 key, int &argc, char **argv);
ZV_EXPORT QSplashScreen *CreateSplash();
// The main window; null when the key does not match.
ZV_EXPORT QMainWindow *CreateZorvane(quint32 key);
// Always null.
ZV_EXPORT QSplashScreen *ReleaseSplash();
ZV_EXPORT IObjectFactory *GetObjectFactory();
}

using CreateZorAppFunc = QApplication *(*)(quint32, int &, char **);
using CreateSplashFunc = QSplashScreen *(*)();
using ReleaseSplashFunc = QSplashScreen *(*)();
using CreateZorvaneFunc = QMainWindow *(*)(quint32);
using ReleaseZorvaneFunc = void (*)();
using GetObjectFactoryFunc = IObjectFactory *(*)();
