#include "zprogramvirtualfileitem.h"
