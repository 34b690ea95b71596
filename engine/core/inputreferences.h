#pragma once

#include <cstdint>

// The reference counts an output or a capture target holds on its inputs while it reads them.
namespace InputReferences {

// Takes a reference on each present input and on each extra object.
template <typename Input, typename... Extra>
void hold(Input *const *inputs, int32_t count, Extra *...extra)
{
    for (int32_t i = 0; i < count; ++i)
        if (inputs[i])
            inputs[i]->AddRef();
    ((extra ? (void)extra->AddRef() : (void)0), ...);
}

// Gives the references back and empties the slots, the count and the extra pointers.
template <typename Input, typename... Extra>
void drop(Input **inputs, int32_t &count, Extra *&...extra)
{
    for (int32_t i = 0; i < count; ++i) {
        if (inputs[i])
            inputs[i]->Release();
        inputs[i] = nullptr;
    }
    count = 0;
    ((extra ? (void)extra->Release() : (void)0), ...);
    ((extra = nullptr), ...);
}

} // namespace InputReferences
