/*
 * Delivers messages synchronously from a sender to the handlers registered for a message number.
 * The sender's values become Arg elements, a Payload views them, and each BroadcastCallBack hands
 * that view to a method of its target. The handler reads an element back with Get, which throws
 * when the type differs from the one sent. The bus copies neither strings nor objects, so they
 * must outlive the send, and a target must be unregistered before it is destroyed.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/SendType.h"
#include "shell/Singleton.h"

namespace game {

// Raised when a handler reads a payload element as another type than was sent, or reads past
// the end. It reaches the sender.
class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
const void* TypeId() {
    // Each T gets its own static, so its address serves as an identity for the type without RTTI;
    // the value is never read.
    static const char id = 0;
    return &id;
}
}  // namespace detail

// One small tagged value of a message payload. Strings are views: the sender keeps them alive
// for the (synchronous) delivery; a handler that keeps one copies it.
class Arg {
public:
    enum class Kind : uint8_t { Bool, Int, Long, Float, Double, String, Vector3, Enum, Object };

    Arg(bool v) : m_kind(Kind::Bool) { m_u.b = v; }
    Arg(int32_t v) : m_kind(Kind::Int) { m_u.i = v; }
    Arg(int64_t v) : m_kind(Kind::Long) { m_u.l = v; }
    Arg(float v) : m_kind(Kind::Float) { m_u.f = v; }
    Arg(double v) : m_kind(Kind::Double) { m_u.d = v; }
    Arg(std::string_view v) : m_kind(Kind::String) { m_u.s = {v.data(), v.size()}; }
    // v must be non-null and zero-terminated, since the view scans it for its length.
    Arg(const char* v) : Arg(std::string_view(v)) {}
    Arg(const std::string& v) : Arg(std::string_view(v)) {}
    // A mutable char* also lands here, because T* fits it better than const char* does; pass a
    // const char* or a string_view instead.
    template <class T>
    Arg(T*) = delete;  // objects go through Arg::Object, never silently as bool
    Arg(const glm::vec3& v) : m_kind(Kind::Vector3) { m_u.v = {v.x, v.y, v.z}; }
    template <class E>
    requires std::is_enum_v<E> Arg(E e) : m_kind(Kind::Enum), m_type(detail::TypeId<E>()) {
        m_u.i = static_cast<int32_t>(e);
    }
    template <class T>
    static Arg Object(T* object) {
        // Arg has no default constructor, so a bool serves as a start and its kind, type and value
        // are then replaced.
        Arg a(false);
        a.m_kind = Kind::Object;
        // Const is dropped from the tag, so T* and const T* read the same element. The match is
        // otherwise exact: an object sent as a derived class cannot be read through a base pointer
        // type.
        a.m_type = detail::TypeId<std::remove_cv_t<T>>();
        a.m_u.p = const_cast<std::remove_cv_t<T>*>(object);
        return a;
    }

    Kind kind() const { return m_kind; }
    // The number of an enum element, whatever its enum type.
    int32_t EnumNumber() const {
        // Without a type argument Expect checks the kind alone, which lets an enum of another type
        // through.
        Expect(Kind::Enum);
        return m_u.i;
    }

    // Reads are exact, with no numeric conversion: an element sent as the int 3 throws for
    // Get<float>() and for Get<int64_t>(), and gives 3 for Get<int32_t>().
    template <class T>
    T Get() const {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            Expect(Kind::Bool);
            return m_u.b;
        } else if constexpr (std::is_same_v<U, int32_t>) {
            Expect(Kind::Int);
            return m_u.i;
        } else if constexpr (std::is_same_v<U, int64_t>) {
            Expect(Kind::Long);
            return m_u.l;
        } else if constexpr (std::is_same_v<U, float>) {
            Expect(Kind::Float);
            return m_u.f;
        } else if constexpr (std::is_same_v<U, double>) {
            Expect(Kind::Double);
            return m_u.d;
        } else if constexpr (std::is_same_v<U, std::string_view>) {
            Expect(Kind::String);
            return std::string_view(m_u.s.data, m_u.s.size);
        } else if constexpr (std::is_same_v<U, std::string>) {
            Expect(Kind::String);
            // Copies the characters, so this result may outlive the send, unlike the string_view
            // above.
            return std::string(m_u.s.data, m_u.s.size);
        } else if constexpr (std::is_same_v<U, glm::vec3>) {
            Expect(Kind::Vector3);
            return glm::vec3(m_u.v.x, m_u.v.y, m_u.v.z);
        } else if constexpr (std::is_enum_v<U>) {
            Expect(Kind::Enum, detail::TypeId<U>());
            return static_cast<U>(m_u.i);
        } else if constexpr (std::is_pointer_v<U>) {
            using P = std::remove_cv_t<std::remove_pointer_t<U>>;
            Expect(Kind::Object, detail::TypeId<P>());
            return static_cast<U>(m_u.p);
        } else {
            // The condition depends on U, so it fails only when Get is instantiated with a type no
            // branch handles.
            static_assert(sizeof(U) == 0, "unsupported payload type");
        }
    }

private:
    void Expect(Kind k, const void* type = nullptr) const {
        if (m_kind != k || (type && m_type != type))
            throw PayloadError("payload element has another type");
    }
    // Str and Vec are plain aggregates, which keeps the union free of constructors and destructors
    // and lets an Arg be copied member by member.
    struct Str {
        const char* data;
        size_t size;
    };
    struct Vec {
        float x, y, z;
    };
    Kind m_kind;
    const void* m_type = nullptr;
    // m_kind tells which member is live; read one only after Expect has passed.
    union {
        bool b;
        int32_t i;
        int64_t l;
        float f;
        double d;
        Str s;
        Vec v;
        void* p;
    } m_u{};
};

// The payload a handler receives: a view of the sender's values.
class Payload {
public:
    Payload() = default;
    Payload(std::span<const Arg> args) : m_args(args) {}
    // The array behind a braced list lasts only until the end of the full expression, so build
    // such a Payload inside the send call, not in a variable kept for later.
    Payload(std::initializer_list<Arg> args) : m_args(args.begin(), args.size()) {}
    size_t size() const { return m_args.size(); }
    bool empty() const { return m_args.empty(); }
    const Arg& operator[](size_t i) const {
        if (i >= m_args.size()) throw PayloadError("payload index out of range");
        return m_args[i];
    }

private:
    std::span<const Arg> m_args;
};

// A target object plus one of its handler methods. Two made for the same target and method
// are equal, so unregistering with a freshly made one works.
class BroadcastCallBack {
public:
    template <auto Method, class T>
    static BroadcastCallBack Make(T* target) {
        // T comes from the pointer passed, and each Method and T pair has its own Invoke. To get
        // an equal callback for unregistering, pass the same pointer type as when registering.
        return BroadcastCallBack(target, &Invoke<Method, T>);
    }
    void operator()(Payload p) const { m_invoke(m_target, p); }
    bool operator==(const BroadcastCallBack& o) const {
        return m_target == o.m_target && m_invoke == o.m_invoke;
    }

private:
    using Invoker = void (*)(void*, Payload);
    BroadcastCallBack(void* target, Invoker invoke) : m_target(target), m_invoke(invoke) {}
    template <auto Method, class T>
    static void Invoke(void* target, Payload p) {
        (static_cast<T*>(target)->*Method)(p);
    }
    void* m_target;
    Invoker m_invoke;
};

template <class T, class K>
class BaseSend : public Singleton<K> {
public:
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(T type, BroadcastCallBack cb) {
        auto& list = broadcastTable[type];
        // A repeated registration is ignored and keeps its first place in the order, so one
        // unregister is enough to remove it.
        for (const auto& c : list)
            if (c == cb) return;
        list.push_back(cb);
    }
    void BaseUnregisterMsg(T type, BroadcastCallBack cb) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto c = list.begin(); c != list.end(); ++c) {
            if (*c == cb) {
                list.erase(c);
                // erase invalidates c, so the loop must end here; no second copy can follow, as
                // registering refuses duplicates.
                return;
            }
        }
    }
    bool BaseHasListeners(T type) const {
        auto it = broadcastTable.find(type);
        // Unregistering the last callback leaves an empty list in the table, so finding the entry
        // is not enough.
        return it != broadcastTable.end() && !it->second.empty();
    }
    // Delivers to a snapshot of the list, in registration order, on the caller's stack.
    void BaseSendMsg(T type, Payload objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // One reusable snapshot buffer per nesting depth: no allocation once warm.
        if (m_depth == m_snapshots.size()) m_snapshots.emplace_back();
        // This reference must survive nested sends that append buffers. A deque keeps its elements
        // in place when it grows at the end; a vector would move them.
        auto& snapshot = m_snapshots[m_depth];
        // Handlers may register or unregister while the loop runs. A callback added meanwhile
        // waits for the next send, and one removed meanwhile is still called in this one.
        snapshot.assign(it->second.begin(), it->second.end());
        struct Depth {
            size_t& d;
            explicit Depth(size_t& depth) : d(depth) { ++d; }
            // The destructor restores the depth even when a handler throws, so the next send
            // reuses the right buffer. A send from a handler at depth 1 uses buffer 1 and leaves
            // buffer 0, still being walked, untouched.
            ~Depth() { --d; }
        } guard(m_depth);
        for (const auto& cb : snapshot) cb(objs);
    }

private:
    std::deque<std::vector<BroadcastCallBack>> m_snapshots;
    size_t m_depth = 0;
};

// The game's message bus.
class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, BroadcastCallBack cb) {
        Instance().BaseRegisterMsg(type, cb);
    }
    static void UnregisterMsg(SendType type, BroadcastCallBack cb) {
        Instance().BaseUnregisterMsg(type, cb);
    }
    static void SendMsg(SendType type, Payload objs = {}) { Instance().BaseSendMsg(type, objs); }
    static bool HasListeners(SendType type) { return Instance().BaseHasListeners(type); }
    // Takes elements written in braces; their array lives until this call returns, which covers
    // the whole delivery.
    static void SendMsg(SendType type, std::initializer_list<Arg> objs) {
        Instance().BaseSendMsg(type, Payload(objs));
    }
};

}  // namespace game
