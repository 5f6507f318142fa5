#include "engine/scripting/LuaUsertype.h"

#include "engine/scripting/LuaState.h"

#include <lua.hpp>
#include <utility>

namespace F2::scripting {

LuaUsertype::LuaUsertype(LuaState& state, std::string name)
    : m_state(state)
    , m_name(std::move(name)) {
    lua_State* L = m_state.handle();
    luaL_newmetatable(L, m_name.c_str());
    lua_pushcfunction(L, &LuaCallContext::collectBox);
    lua_setfield(L, -2, "__gc");
    lua_newtable(L);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    // The global table of the type holds its methods too, so scripts can name them.
    lua_newtable(L);
    lua_setglobal(L, m_name.c_str());
}

LuaUsertype& LuaUsertype::method(const std::string& name, LuaFunction function) {
    lua_State* L = m_state.handle();
    luaL_getmetatable(L, m_name.c_str());
    lua_getfield(L, -1, "__index");
    LuaState::pushFunction(L, std::move(function));
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name.c_str());
    lua_getglobal(L, m_name.c_str());
    lua_insert(L, -2);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 3);
    return *this;
}

LuaUsertype& LuaUsertype::constructor(LuaFunction function) {
    lua_State* L = m_state.handle();
    lua_getglobal(L, m_name.c_str());
    LuaState::pushFunction(L, std::move(function));
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "new");
    // Type(...) works as Type.new(...); the table itself is not passed on.
    lua_newtable(L);
    lua_insert(L, -2);
    lua_pushcclosure(
        L,
        [](lua_State* state) -> int {
            lua_remove(state, 1);
            lua_pushvalue(state, lua_upvalueindex(1));
            lua_insert(state, 1);
            lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
            return lua_gettop(state);
        },
        1);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    return *this;
}

} // namespace F2::scripting
