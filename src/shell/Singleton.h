#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace game {

namespace detail {
// Every singleton created is recorded, so tests can reset them all in reverse creation order.
void RecordSingleton(void (*reset)());
}  // namespace detail

// Destroys every created singleton, newest first. Tests only.
void ResetAllSingletons();
// The same, but the singletons whose reset entries (Singleton<T>::ResetEntry()) are listed stay,
// still recorded: a fuzz target keeps the content it loaded for its next input.
void ResetAllSingletonsBut(std::initializer_list<void (*)()> keep);

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

// Plain process-wide singleton, created on first use.
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!_instance) {
            _instance = new T();
            detail::RecordSingleton(&Reset);
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }
    static void (*ResetEntry())() { return &Reset; }

private:
    static void Reset() {
        T* old = _instance;
        _instance = nullptr;
        delete old;
    }
    static inline T* _instance = nullptr;
};

// A singleton that is a component of a scene object. Instance() finds one in the active scene
// or creates an object named after the class (T::ClassName) carrying it.
template <class T>
class SingletonComponent : public platform::Component {
public:
    static T& Instance() {
        if (!_Instance) {
            platform::Scene* scene = platform::Scene::Active();
            if (T* found = scene->FindObjectOfType<T>()) {
                Adopt(found);
            } else {
                platform::SceneObject* obj = scene->CreateObject(std::string(T::ClassName));
                Adopt(obj->AddComponent<T>());
            }
        }
        return *_Instance;
    }
    static bool HasInstance() { return _Instance != nullptr; }

    void Awake() override {
        if (!CheckInstanceOnAwake()) return;
        OnSingletonAwake();
    }
    void OnDestroy() override {
        if (_Instance == this) _Instance = nullptr;
        OnSingletonDestroy();
    }

protected:
    // Creation check: a second component of the class removes itself and its object.
    bool CheckInstanceOnAwake() {
        if (!_Instance) Adopt(static_cast<T*>(this));
        if (_Instance == this) return true;
        platform::Log::Warning(std::string("has instance, destroying ") + std::string(T::ClassName));
        gameObject()->scene()->Destroy(gameObject());
        return false;
    }
    // For a component that replaces the creation check with its own (the entry component).
    void RegisterAsInstance() {
        if (!_Instance) Adopt(static_cast<T*>(this));
    }
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
    static void Adopt(T* t) {
        if (!_Instance) detail::RecordSingleton(&Forget);
        _Instance = t;
    }
    // The scene owns the component; a reset only forgets it.
    static void Forget() { _Instance = nullptr; }
    static inline T* _Instance = nullptr;
};

}  // namespace game
