#pragma once

#include <cstdint>
#include <utility>

namespace F2::renderer::gpu {

// Base of every GPU object: reference counted, created with one reference.
// release() deletes the object when the count reaches 0 and answers the count.
class IGpuUnknown {
public:
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    virtual ~IGpuUnknown() = default;
};

// Releases the reference a plain pointer holds, if any, and clears the pointer.
template <typename T> void releaseGpu(T*& object) {
    if (object) {
        object->release();
        object = nullptr;
    }
}

// Holds one reference; for code of our own and tests (the back-ends keep
// plain pointers and call addRef/release themselves, as their design says).
template <typename T> class GpuRef {
public:
    GpuRef() = default;
    GpuRef(std::nullptr_t) {}
    // Takes over a reference the caller already owns.
    static GpuRef adopt(T* p) {
        GpuRef r;
        r.m_ptr = p;
        return r;
    }
    // Adds a reference of its own.
    static GpuRef share(T* p) {
        if (p)
            p->addRef();
        return adopt(p);
    }
    GpuRef(const GpuRef& o)
        : m_ptr(o.m_ptr) {
        if (m_ptr)
            m_ptr->addRef();
    }
    GpuRef(GpuRef&& o) noexcept
        : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    GpuRef& operator=(GpuRef o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }
    ~GpuRef() { reset(); }

    void reset() {
        if (T* p = std::exchange(m_ptr, nullptr))
            p->release();
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    // For create calls: releases what is held and hands out the slot.
    T** put() {
        reset();
        return &m_ptr;
    }

private:
    T* m_ptr = nullptr;
};

} // namespace F2::renderer::gpu
