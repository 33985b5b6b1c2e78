#pragma once

namespace platform {

// Holds one reference to a COM object and releases it when it goes; Out() is for the calls that hand one back.
template <class T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() { Release(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return object_; }
    T* Get() const { return object_; }
    // Releases what it held first and hands out an empty slot: a holder reused for another call leaks nothing,
    // and a call that fails leaves it empty.
    T** Out() {
        Release();
        return &object_;
    }

private:
    void Release() {
        if (object_)
            object_->Release();
        object_ = nullptr;
    }

    T* object_ = nullptr;
};

} // namespace platform
