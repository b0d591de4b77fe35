#pragma once

namespace engine {

// Intrusive reference counting. A new object starts with one reference owned by its creator;
// `autorelease` hands that reference to the pool, which lets go of it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

template <class T>
void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

template <class T>
void safeRetain(T* p) {
    if (p) p->retain();
}

// Owns one reference to a Ref object; for engine internals that hold objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { safeRetain(_p); }  // NOLINT: implicit by design, like a raw pointer
    RefPtr(const RefPtr& o) : _p(o._p) { safeRetain(_p); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { safeRelease(_p); }
    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { safeRelease(_p); _p = o._p; o._p = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        safeRetain(p);
        safeRelease(_p);
        _p = p;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }  // NOLINT

private:
    T* _p = nullptr;
};

}  // namespace engine
