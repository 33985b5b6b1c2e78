#pragma once

namespace platform {

// Holds one reference to a COM object and releases it when it goes; Out() is for the calls that hand one back.
template <class T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (object_)
            object_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return object_; }
    T* Get() const { return object_; }
    T** Out() { return &object_; }

private:
    T* object_ = nullptr;
};

} // namespace platform
