#include "engine/scripting/LuaReference.h"

#include <lua.hpp>
#include <utility>

namespace F2::scripting {

LuaReference::LuaReference(lua_State* state, int index)
    : m_state(state) {
    lua_pushvalue(state, index);
    m_ref = luaL_ref(state, LUA_REGISTRYINDEX);
}

LuaReference::~LuaReference() {
    reset();
}

LuaReference::LuaReference(const LuaReference& other) {
    *this = other;
}

LuaReference& LuaReference::operator=(const LuaReference& other) {
    if (this == &other) {
        return *this;
    }
    reset();
    if (other.m_state != nullptr) {
        m_state = other.m_state;
        other.push(m_state);
        m_ref = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }
    return *this;
}

LuaReference::LuaReference(LuaReference&& other) noexcept
    : m_state(std::exchange(other.m_state, nullptr))
    , m_ref(std::exchange(other.m_ref, LUA_NOREF)) {}

LuaReference& LuaReference::operator=(LuaReference&& other) noexcept {
    if (this != &other) {
        reset();
        m_state = std::exchange(other.m_state, nullptr);
        m_ref = std::exchange(other.m_ref, LUA_NOREF);
    }
    return *this;
}

bool LuaReference::valid() const {
    return m_state != nullptr && m_ref != LUA_NOREF && m_ref != LUA_REFNIL;
}

int LuaReference::type() const {
    if (!valid()) {
        return LUA_TNIL;
    }
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_ref);
    const int type = lua_type(m_state, -1);
    lua_pop(m_state, 1);
    return type;
}

void LuaReference::push(lua_State* state) const {
    if (!valid()) {
        lua_pushnil(state);
        return;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_ref);
}

void LuaReference::reset() {
    if (m_state != nullptr && m_ref != LUA_NOREF && m_ref != LUA_REFNIL) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_ref);
    }
    m_state = nullptr;
    m_ref = LUA_NOREF;
}

} // namespace F2::scripting
