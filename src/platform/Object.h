#pragma once
// Base of everything that lives in the scene (nodes and components), and the
// weak reference that game code keeps to them: a Ref reads as null once its
// object has been freed, so a cached pointer never dangles.

#include <memory>

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object), m_life(object ? object->m_life : nullptr) {}

    T* get() const { return m_life.expired() ? nullptr : m_ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<char> m_life;
};
