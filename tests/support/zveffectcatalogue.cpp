// Linked into the test programs whose tests place render effects: before the first test the
// effect catalogue and the timeline map hold the launcher's rows, as in the running program.

#include <gtest/gtest.h>

#include "model/effects/zeffectcataloguetable.h"

namespace {

class EffectCatalogueEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ZvFillEffectCatalogue(); }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new EffectCatalogueEnvironment);
    return true;
}();

} // namespace
