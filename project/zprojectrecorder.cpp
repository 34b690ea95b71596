#include "zprojectrecorder.h"

ZProjectRecorder::ZProjectRecorder()
{
    autoRelease = true;
}
