#pragma once

#include <cstdint>
#include <type_traits>

namespace ref_count_ptr_detail {

// Byte buffers are allocated as arrays and must be freed as arrays.
template <typename T>
inline void destroy(T* object) {
    delete object;
}
template <>
inline void destroy<char>(char* object) {
    delete[] object;
}
template <>
inline void destroy<const char>(const char* object) {
    delete[] object;
}

}  // namespace ref_count_ptr_detail

// Shared-ownership handle. The counter is allocated lazily: an object that only
// ever had one handle never gets one, and the first copy creates it with 2.
template <typename T>
class ref_count_ptr {
    template <typename U>
    friend class ref_count_ptr;

public:
    using element_type = T;

    ref_count_ptr() : object(nullptr), counter(nullptr) {}

    explicit ref_count_ptr(T* raw) : object(raw), counter(nullptr) {}

    ref_count_ptr(const ref_count_ptr& other) : object(nullptr), counter(nullptr) { share(other); }

    // Derived to base and non-const to const share one counter with the source.
    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    ref_count_ptr(const ref_count_ptr<U>& other) : object(nullptr), counter(nullptr) {
        static_assert(std::is_same<std::remove_cv_t<T>, std::remove_cv_t<U>>::value ||
                          std::has_virtual_destructor<T>::value,
                      "a base handle destroys through the base: it needs a virtual destructor");
        share(other);
    }

    ~ref_count_ptr() { release(); }

    ref_count_ptr& operator=(const ref_count_ptr& other) {
        if (object != other.object) {
            release();
            share(other);
        }
        return *this;
    }

    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    ref_count_ptr& operator=(const ref_count_ptr<U>& other) {
        if (object != other.object) {
            ref_count_ptr converted(other);
            release();
            share(converted);
        }
        return *this;
    }

    ref_count_ptr& operator=(T* raw) {
        if (raw == object) {  // re-taking the held pointer must not free it
            return *this;
        }
        release();
        object = raw;
        return *this;
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    bool is_null() const { return object == nullptr; }

    // Number of handles sharing the object: 0 when empty, 1 for a sole handle.
    std::int32_t use_count() const {
        if (object == nullptr) {
            return 0;
        }
        return counter == nullptr ? 1 : *counter;
    }
    bool has_counter() const { return counter != nullptr; }

    template <typename U>
    bool operator==(const ref_count_ptr<U>& other) const {
        return object == other.object;
    }
    template <typename U>
    bool operator!=(const ref_count_ptr<U>& other) const {
        return object != other.object;
    }

private:
    template <typename U>
    void share(const ref_count_ptr<U>& source) {
        object = source.object;
        if (object == nullptr) {
            return;
        }
        if (source.counter == nullptr) {
            source.counter = new std::int32_t(1);
        }
        counter = source.counter;
        ++*counter;
    }

    void release() {
        if (object == nullptr) {
            counter = nullptr;
            return;
        }
        if (counter == nullptr) {
            ref_count_ptr_detail::destroy(object);
        } else if (--*counter == 0) {
            ref_count_ptr_detail::destroy(object);
            delete counter;
        }
        object = nullptr;
        counter = nullptr;
    }

    T* object;
    mutable std::int32_t* counter;
};
