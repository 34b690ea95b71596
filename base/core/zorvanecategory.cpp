#include "base/core/zorvanecategory.h"

const QLoggingCategory &zorvaneCategory()
{
    static const QLoggingCategory category("Zorvane");
    return category;
}
