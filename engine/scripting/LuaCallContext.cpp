#include "engine/scripting/LuaCallContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <lua.hpp>
#include <utility>

namespace F2::scripting {

namespace {

// The userdata of every usertype value. Its real type is written in the box itself: scripts with the
// debug library can give any value any metatable, so the metatable alone proves nothing.
struct Box {
    std::uint64_t magic;
    void* object;
    void (*destroy)(void*);
    // Null when the object does not depend on an owner's life.
    LuaLifetime* owner;
    std::uint32_t typeNameLength; // the name's bytes and a zero follow the box
};

constexpr std::uint64_t kBoxMagic = 0x5a52'4c75'6142'6f78ULL;

std::size_t boxSize(std::size_t typeNameLength) {
    return sizeof(Box) + typeNameLength + 1;
}

char* typeNameOf(Box* box) {
    return reinterpret_cast<char*>(box + 1);
}

// The box at `index` whatever its type, or null when the value is no box at all.
Box* anyBox(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA) {
        return nullptr;
    }
    const std::size_t size = lua_rawlen(state, index);
    auto* box = static_cast<Box*>(lua_touserdata(state, index));
    if (size < boxSize(0) || box->magic != kBoxMagic || size != boxSize(box->typeNameLength)) {
        return nullptr;
    }
    return box;
}

Box* typedBox(lua_State* state, int index, const char* typeName) {
    Box* box = anyBox(state, index);
    if (box == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strlen(typeName);
    if (box->typeNameLength != length || std::memcmp(typeNameOf(box), typeName, length) != 0) {
        return nullptr;
    }
    return box;
}

bool objectGone(const Box& box) {
    return box.object == nullptr || (box.owner != nullptr && box.owner->expired());
}

// The box of the argument when it is of that type and its object is still there; a box whose object is
// gone makes the call fail.
Box* liveBox(LuaCallContext& call, int index, const char* typeName) {
    if (call.type(index) != LUA_TUSERDATA) {
        return nullptr;
    }
    Box* box = typedBox(call.handle(), index, typeName);
    if (box == nullptr) {
        return nullptr;
    }
    if (objectGone(*box)) {
        call.raise(std::string("invalid object (") + typeName + ")");
        return nullptr;
    }
    return box;
}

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
    Box* box = typedBox(state, index, typeName);
    return box != nullptr && !objectGone(*box) ? box->object : nullptr;
}

void* LuaCallContext::objectPointer(int index, const char* typeName) {
    Box* box = liveBox(*this, index, typeName);
    return box != nullptr ? box->object : nullptr;
}

void* LuaCallContext::releaseObject(int index, const char* typeName, const LuaLifetime* newOwner) {
    Box* box = liveBox(*this, index, typeName);
    if (box == nullptr || box->destroy == nullptr) {
        return nullptr;
    }
    box->destroy = nullptr;
    if (newOwner != nullptr) {
        delete box->owner;
        box->owner = new LuaLifetime(*newOwner);
    }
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

void LuaCallContext::pushBox(lua_State* state, void* object, void (*destroy)(void*), const char* typeName,
                             const LuaLifetime* owner) {
    if (object == nullptr) {
        lua_pushnil(state);
        return;
    }
    const std::size_t length = std::strlen(typeName);
    auto* box = static_cast<Box*>(lua_newuserdatauv(state, boxSize(length), 0));
    box->magic = kBoxMagic;
    box->object = object;
    box->destroy = destroy;
    box->owner = owner != nullptr ? new LuaLifetime(*owner) : nullptr;
    box->typeNameLength = static_cast<std::uint32_t>(length);
    std::memcpy(typeNameOf(box), typeName, length + 1);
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
    // Scripts can call __gc themselves, on any value: only a box is touched, and only once.
    Box* box = anyBox(state, 1);
    if (box == nullptr) {
        return 0;
    }
    auto destroy = std::exchange(box->destroy, nullptr);
    void* object = std::exchange(box->object, nullptr);
    delete std::exchange(box->owner, nullptr);
    if (destroy != nullptr && object != nullptr) {
        destroy(object);
    }
    return 0;
}

void LuaCallContext::raise(std::string message) {
    if (m_failed) {
        return;
    }
    m_failed = true;
    m_error = std::move(message);
}

int LuaCallContext::resultCount() const {
    return lua_gettop(m_state) - m_argumentCount;
}

} // namespace F2::scripting
