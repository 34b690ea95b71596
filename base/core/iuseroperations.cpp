#include "base/core/iuseroperations.h"

namespace iuseroperations {

IUserOperations *(*&provider())()
{
    static IUserOperations *(*installed)() = nullptr;
    return installed;
}

} // namespace iuseroperations

IUserOperations::~IUserOperations() = default;

IUserOperations *userOperations()
{
    IUserOperations *(*made)() = iuseroperations::provider();
    return made ? made() : nullptr;
}

void installUserOperations(IUserOperations *(*made)())
{
    iuseroperations::provider() = made;
}
