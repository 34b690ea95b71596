#include "model/stage/zoutputplatform.h"

#include <QByteArray>

void prepareOutputWindowPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("xcb_egl"));
}
