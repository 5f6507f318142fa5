#include "engine/scripting/LuaCallContext.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>

namespace F2::scripting {

namespace {

// The userdata of every usertype value.
struct Box {
    void* object;
    void (*destroy)(void*);
};

} // namespace

LuaCallContext::LuaCallContext(lua_State* state)
    : m_state(state)
    , m_argumentCount(lua_gettop(state)) {}

int LuaCallContext::type(int index) const {
    if (index < 1 || index > m_argumentCount) {
        return LUA_TNONE;
    }
    return lua_type(m_state, index);
}

bool LuaCallContext::isString(int index) const {
    return type(index) == LUA_TSTRING;
}

bool LuaCallContext::isNumber(int index) const {
    return type(index) == LUA_TNUMBER;
}

bool LuaCallContext::isBoolean(int index) const {
    return type(index) == LUA_TBOOLEAN;
}

bool LuaCallContext::isTable(int index) const {
    return type(index) == LUA_TTABLE;
}

std::string LuaCallContext::string(int index) const {
    const int kind = type(index);
    if (kind != LUA_TSTRING && kind != LUA_TNUMBER) {
        return {};
    }
    // A copy first: lua_tolstring turns a number slot into a string in place.
    lua_pushvalue(m_state, index);
    std::size_t length = 0;
    const char* text = lua_tolstring(m_state, -1, &length);
    std::string result(text, length);
    lua_pop(m_state, 1);
    return result;
}

double LuaCallContext::number(int index) const {
    return isNumber(index) ? lua_tonumber(m_state, index) : 0.0;
}

std::int64_t LuaCallContext::integer(int index) const {
    if (!isNumber(index)) {
        return 0;
    }
    if (lua_isinteger(m_state, index)) {
        return lua_tointeger(m_state, index);
    }
    const double value = lua_tonumber(m_state, index);
    if (std::isnan(value)) {
        return 0;
    }
    // Out-of-range numbers would be undefined to convert directly.
    return static_cast<std::int64_t>(std::clamp(value, -9.0e18, 9.0e18));
}

bool LuaCallContext::boolean(int index) const {
    return type(index) != LUA_TNONE && lua_toboolean(m_state, index) != 0;
}

LuaReference LuaCallContext::reference(int index) const {
    if (type(index) == LUA_TNONE) {
        return {};
    }
    return LuaReference(m_state, index);
}

void* LuaCallContext::objectPointer(lua_State* state, int index, const char* typeName) {
    auto* box = static_cast<Box*>(luaL_testudata(state, index, typeName));
    return box != nullptr ? box->object : nullptr;
}

void* LuaCallContext::objectPointer(int index, const char* typeName) const {
    if (type(index) != LUA_TUSERDATA) {
        return nullptr;
    }
    return objectPointer(m_state, index, typeName);
}

void* LuaCallContext::releaseObject(int index, const char* typeName) {
    if (type(index) != LUA_TUSERDATA) {
        return nullptr;
    }
    auto* box = static_cast<Box*>(luaL_testudata(m_state, index, typeName));
    if (box == nullptr || box->destroy == nullptr) {
        return nullptr;
    }
    box->destroy = nullptr;
    return box->object;
}

void LuaCallContext::pushNil() {
    lua_pushnil(m_state);
}

void LuaCallContext::pushBoolean(bool value) {
    lua_pushboolean(m_state, value ? 1 : 0);
}

void LuaCallContext::pushInteger(std::int64_t value) {
    lua_pushinteger(m_state, static_cast<lua_Integer>(value));
}

void LuaCallContext::pushNumber(double value) {
    lua_pushnumber(m_state, value);
}

void LuaCallContext::pushString(const std::string& value) {
    lua_pushlstring(m_state, value.data(), value.size());
}

void LuaCallContext::pushReference(const LuaReference& value) {
    value.push(m_state);
}

void LuaCallContext::pushArgument(int index) {
    if (type(index) == LUA_TNONE) {
        lua_pushnil(m_state);
        return;
    }
    lua_pushvalue(m_state, index);
}

void LuaCallContext::pushBox(lua_State* state, void* object, void (*destroy)(void*), const char* typeName) {
    if (object == nullptr) {
        lua_pushnil(state);
        return;
    }
    auto* box = static_cast<Box*>(lua_newuserdatauv(state, sizeof(Box), 0));
    box->object = object;
    box->destroy = destroy;
    if (luaL_getmetatable(state, typeName) != LUA_TTABLE) {
        lua_pop(state, 1);
        // An unregistered type cannot hand the object back; keep ownership sane anyway.
        luaL_newmetatable(state, typeName);
        lua_pushcfunction(state, &LuaCallContext::collectBox);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
}

int LuaCallContext::collectBox(lua_State* state) {
    auto* box = static_cast<Box*>(lua_touserdata(state, 1));
    if (box != nullptr && box->destroy != nullptr) {
        auto destroy = box->destroy;
        box->destroy = nullptr;
        destroy(box->object);
    }
    return 0;
}

void LuaCallContext::pushBox(void* object, void (*destroy)(void*), const char* typeName) {
    pushBox(m_state, object, destroy, typeName);
}

void LuaCallContext::raise(std::string message) {
    m_failed = true;
    m_error = std::move(message);
}

int LuaCallContext::resultCount() const {
    return lua_gettop(m_state) - m_argumentCount;
}

} // namespace F2::scripting
