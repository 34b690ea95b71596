#pragma once

#include <memory>
#include <string>
#include <vector>

class CAudioMixer;
class IEngineOutput;
class IVideoRender;
class IZorvaneOutput;

// What the engine lends an output it makes.
struct OutputServices
{
    std::shared_ptr<IVideoRender> renderer;
    // The engine's sound mixer (null when it has none)
    CAudioMixer *mixer = nullptr;
};

// A new output: the host's interface and the engine's side of the same object, with one
// reference, the host's.
struct MadeOutput
{
    IZorvaneOutput *output = nullptr;
    IEngineOutput *engineSide = nullptr;
};

// How the engine makes and holds outputs of one kind.
struct OutputKindInfo
{
    using Create = MadeOutput (*)(const OutputServices &services);
    // Null when the output cannot be made
    Create create = nullptr;
    // The engine keeps a reference while it lists the output; otherwise the host owns the output
    // alone and the engine holds only its capture.
    bool engineHolds = true;
};

// Output kinds by name: the engine's CreateOutput(kind) makes an output through its kind's entry
// and lists it in its one output list, which feeds every output's capture each frame. The
// engine's own kinds are registered by CEngineOutputs::registerAll at the engine's construction.
class COutputRegistry
{
public:
    // Encoder and stream outputs (COutput): recordings, RTMP and TCP streams
    static constexpr const char *kEncoder = "encoder";
    // NDI senders (CNdiOutput)
    static constexpr const char *kNdi = "ndi";

    // Replaces the kind's entry; an entry without create removes the kind. Any thread.
    static void registerKind(const std::string &kind, const OutputKindInfo &info);
    // False for a kind nobody registered. Any thread.
    static bool find(const std::string &kind, OutputKindInfo *info);
    static std::vector<std::string> kinds();

    // The usual create: a new T from the services, T implementing both interfaces.
    template <class T>
    static MadeOutput make(const OutputServices &services)
    {
        T *output = new T(services);
        return MadeOutput{output, output};
    }
};
