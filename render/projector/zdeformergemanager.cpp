#include "zdeformergemanager.h"

ZDeforMergeManager::ZDeforMergeManager()
{
    autoRelease = true;
}
