#include "cengineoutputs.h"

#include "cndioutput.h"
#include "coutput.h"
#include "coutputregistry.h"

void CEngineOutputs::registerAll()
{
    // Encoder and stream outputs take their sound from the engine's mixer; the engine holds them
    COutputRegistry::registerKind(COutputRegistry::kEncoder, {COutputRegistry::make<COutput>, true});
    // An NDI sender belongs to the host alone; the engine holds its capture
    COutputRegistry::registerKind(COutputRegistry::kNdi, {COutputRegistry::make<CNdiOutput>, false});
}
