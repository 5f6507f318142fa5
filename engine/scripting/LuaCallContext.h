#pragma once

#include "engine/scripting/LuaReference.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

struct lua_State;

namespace F2::scripting {

// Ties a usertype value to the life of what owns its object: the value is valid while the owner's
// shared token lives (see LuaCallContext::pushObject).
using LuaLifetime = std::weak_ptr<const void>;

// What a C++ function registered with a LuaState sees of one call from Lua: its arguments
// (numbered from 1) and the results it pushes. raise() makes the call end in a Lua error
// once the C++ function has returned, so that no C++ frame is skipped by the unwinding.
class LuaCallContext {
public:
    explicit LuaCallContext(lua_State* state);
    LuaCallContext(const LuaCallContext&) = delete;
    LuaCallContext& operator=(const LuaCallContext&) = delete;

    lua_State* handle() const { return m_state; }

    int count() const { return m_argumentCount; }
    // LUA_T* of the argument; LUA_TNONE past the last one.
    int type(int index) const;
    bool isString(int index) const;
    bool isNumber(int index) const;
    bool isBoolean(int index) const;
    bool isTable(int index) const;
    // Strings as they are and numbers as Lua writes them; empty for anything else.
    std::string string(int index) const;
    double number(int index) const;
    std::int64_t integer(int index) const;
    bool boolean(int index) const;
    LuaReference reference(int index) const;

    // The object of a usertype named `typeName` at the argument, or null. A value of that type whose
    // object is gone (its owner destroyed) also gives null and makes the call fail with "invalid object".
    template <typename T> T* object(int index, const char* typeName) {
        return static_cast<T*>(objectPointer(index, typeName));
    }
    // Takes the object out of the Lua value when the value owns it; null otherwise. The value stays,
    // referring to the object without owning it, and when `newOwner` is given only while that lives.
    template <typename T> std::unique_ptr<T> takeObject(int index, const char* typeName) {
        return std::unique_ptr<T>(static_cast<T*>(releaseObject(index, typeName, nullptr)));
    }
    template <typename T>
    std::unique_ptr<T> takeObject(int index, const char* typeName, const LuaLifetime& newOwner) {
        return std::unique_ptr<T>(static_cast<T*>(releaseObject(index, typeName, &newOwner)));
    }

    void pushNil();
    void pushBoolean(bool value);
    void pushInteger(std::int64_t value);
    void pushNumber(double value);
    void pushString(const std::string& value);
    void pushReference(const LuaReference& value);
    void pushArgument(int index);
    // A usertype value referring to `object` without owning it.
    template <typename T> void pushObject(T* object, const char* typeName) {
        pushBox(m_state, object, nullptr, typeName, nullptr);
    }
    // The same for an object that lives only as long as `owner`: afterwards the value is invalid.
    template <typename T> void pushObject(T* object, const char* typeName, const LuaLifetime& owner) {
        pushBox(m_state, object, nullptr, typeName, &owner);
    }
    // A usertype value that owns `object` until something takes it.
    template <typename T> void pushOwned(std::unique_ptr<T> object, const char* typeName) {
        pushBox(
            m_state, object.release(), [](void* pointer) { delete static_cast<T*>(pointer); }, typeName,
            nullptr);
    }
    template <typename T> void pushValue(T value, const char* typeName) {
        pushOwned(std::make_unique<T>(std::move(value)), typeName);
    }

    // Makes the call fail with `message` once the C++ function has returned; the first message stays.
    void raise(std::string message);
    bool failed() const { return m_failed; }
    const std::string& errorMessage() const { return m_error; }
    int resultCount() const;

    // The same for code that holds a lua_State* outside a call (the loader's readers): null as well
    // for a value whose object is gone.
    static void* objectPointer(lua_State* state, int index, const char* typeName);
    static void pushBox(lua_State* state, void* object, void (*destroy)(void*), const char* typeName,
                        const LuaLifetime* owner);
    // The __gc of usertype values: destroys the object when the value owns it.
    static int collectBox(lua_State* state);

private:
    void* objectPointer(int index, const char* typeName);
    void* releaseObject(int index, const char* typeName, const LuaLifetime* newOwner);

    lua_State* m_state;
    int m_argumentCount;
    bool m_failed = false;
    std::string m_error;
};

using LuaFunction = std::function<void(LuaCallContext&)>;

} // namespace F2::scripting
