#pragma once
// Base of everything that lives in the scene (nodes and components), and the
// weak reference that game code keeps to them: a Ref reads as null once its
// object has been freed, so a cached pointer never dangles.

#include <memory>
#include <vector>

// What a weak handle watches: one object's life. Nodes and components have
// one through Object; a plain object that registers listeners derives from it
// too, so that a listener it forgot to remove is seen as gone, not called.
class Lifetime {
public:
    Lifetime() = default;
    // A copy is another object, with a life of its own.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

private:
    friend std::weak_ptr<char> LifeOf(const Lifetime& object);
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

inline std::weak_ptr<char> LifeOf(const Lifetime& object) { return object.m_life; }

class Object : public Lifetime {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object) m_life = LifeOf(*object);
    }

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

// Weak references to each of `objects`, in order (a node's children, say).
template <class T>
std::vector<Ref<T>> Refs(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}
