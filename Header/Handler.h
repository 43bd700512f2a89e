// An event handler: an object together with one of its member functions.
//
// A unit raises events through handlers without knowing the class of the object that holds
// it: the stage binds (this, &LevelScene::AddSound), the map (map, &Map::GetMapChip). The
// pair is stored type-erased, so any class with a member function of the right signature can
// be bound (tests bind small probe classes). Copying a handler copies the pair; calling it
// is one indirect call and never allocates.
#pragma once

#include <cstring>
#include <utility>

template <class Signature> class Handler;

template <class R, class... Args> class Handler<R(Args...)> {
public:
    // Stores the pair, replacing any earlier one. A null member function leaves the handler
    // unset, so raising it calls nothing.
    template <class T> void Set(T* target, R (T::*function)(Args...)) {
        static_assert(sizeof(function) <= sizeof(functionBytes), "member function pointer too large");
        object = target;
        std::memcpy(functionBytes, &function, sizeof(function));
        invoke = function != nullptr ? &Invoke<T> : nullptr;
    }

    bool IsSet() const { return invoke != nullptr; }

    // Only while IsSet().
    R Call(Args... args) const { return invoke(object, functionBytes, std::forward<Args>(args)...); }

private:
    template <class T> static R Invoke(void* target, const unsigned char* bytes, Args... args) {
        R (T::*function)(Args...);
        std::memcpy(&function, bytes, sizeof(function));
        return (static_cast<T*>(target)->*function)(std::forward<Args>(args)...);
    }

    struct Probe {
        void Function();
    };

    void* object = nullptr;
    R (*invoke)(void*, const unsigned char*, Args...) = nullptr;
    alignas(void (Probe::*)()) unsigned char functionBytes[sizeof(void(Probe::*)())] = {};
};
