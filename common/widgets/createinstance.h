#pragma once

// Mix-in for a class whose one live object is reachable process-wide: the object registers itself
// when constructed and clears the registration when destroyed. It owns nothing.
template <class T>
class CreateInstance
{
public:
    static T *instance() { return s_live; }

protected:
    CreateInstance() { s_live = static_cast<T *>(this); }
    ~CreateInstance() { s_live = nullptr; }

    CreateInstance(const CreateInstance &) = delete;
    CreateInstance &operator=(const CreateInstance &) = delete;

private:
    static inline T *s_live = nullptr;
};
