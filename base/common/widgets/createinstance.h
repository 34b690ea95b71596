#pragma once

// Mix-in for a class whose one live object is reachable process-wide: the object registers itself
// when constructed and clears the registration when destroyed. It owns nothing.
template <class T>
class CreateInstance
{
public:
    // The live object. The mix-in is kept as itself while T is under construction and cast to T
    // only here, once the object is whole.
    static T *instance() { return static_cast<T *>(s_live); }

protected:
    CreateInstance() { s_live = this; }
    ~CreateInstance() { s_live = nullptr; }

    CreateInstance(const CreateInstance &) = delete;
    CreateInstance &operator=(const CreateInstance &) = delete;

private:
    static inline CreateInstance *s_live = nullptr;
};
