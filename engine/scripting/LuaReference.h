#pragma once

struct lua_State;

namespace F2::scripting {

// A Lua value kept alive in the registry of its state. Every reference must be gone before
// its state is closed.
class LuaReference {
public:
    LuaReference() = default;
    // Refers to the value at `index` of the stack of `state` (the stack is unchanged).
    LuaReference(lua_State* state, int index);
    ~LuaReference();
    LuaReference(const LuaReference& other);
    LuaReference& operator=(const LuaReference& other);
    LuaReference(LuaReference&& other) noexcept;
    LuaReference& operator=(LuaReference&& other) noexcept;

    // False for a default-made reference and for one to nil.
    bool valid() const;
    // LUA_TNIL and the other LUA_T* values.
    int type() const;
    lua_State* state() const { return m_state; }
    // Pushes the value (nil for an invalid reference) onto the stack of `state`.
    void push(lua_State* state) const;

private:
    void reset();

    lua_State* m_state = nullptr;
    int m_ref = -2; // LUA_NOREF
};

} // namespace F2::scripting
