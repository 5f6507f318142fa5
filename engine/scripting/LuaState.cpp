#include "engine/scripting/LuaState.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <lua.hpp>
#include <new>
#include <utility>

namespace F2::scripting {

namespace {

constexpr const char* kFunctionMetatable = "F2.scripting.function";

// The userdata behind every native function. Checked by its size and mark, never by its metatable, which
// a script with the debug library can move to any value (and the upvalue, too, can be replaced).
struct FunctionBox {
    std::uint64_t magic;
    LuaFunction function;
};

constexpr std::uint64_t kFunctionMagic = 0x5a52'4c75'6146'6e63ULL;

FunctionBox* functionBox(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_rawlen(state, index) != sizeof(FunctionBox)) {
        return nullptr;
    }
    auto* box = static_cast<FunctionBox*>(lua_touserdata(state, index));
    return box->magic == kFunctionMagic ? box : nullptr;
}

int collectFunction(lua_State* state) {
    if (FunctionBox* box = functionBox(state, 1)) {
        box->magic = 0;
        box->function.~LuaFunction();
    }
    return 0;
}

int callFunction(lua_State* state) {
    FunctionBox* box = functionBox(state, lua_upvalueindex(1));
    if (box == nullptr) {
        lua_pushliteral(state, "invalid native function");
        return lua_error(state);
    }
    LuaFunction* function = &box->function;
    bool failed = false;
    int results = 0;
    {
        LuaCallContext context(state);
        try {
            (*function)(context);
        } catch (const std::exception& error) {
            context.raise(error.what());
        } catch (...) {
            context.raise("unknown exception in a native function");
        }
        if (context.failed()) {
            lua_pushlstring(state, context.errorMessage().data(), context.errorMessage().size());
            failed = true;
        } else {
            results = context.resultCount();
        }
    }
    // Every C++ object of this call is gone before lua_error unwinds past it.
    if (failed) {
        return lua_error(state);
    }
    return results;
}

// Runs the user's message handler (upvalue 1); keeps the original error value when the
// handler returns nothing or fails.
int handleMessage(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, 1);
    if (lua_pcall(state, 1, 1, 0) == LUA_OK && !lua_isnil(state, -1)) {
        return 1;
    }
    lua_pop(state, 1);
    lua_pushvalue(state, 1);
    return 1;
}

// Instructions between two looks at the budget.
constexpr int kBudgetStep = 1000;

struct LibraryEntry {
    const char* name;
    lua_CFunction open;
};

LibraryEntry libraryEntry(LuaLibrary library) {
    switch (library) {
    case LuaLibrary::Base:
        return {LUA_GNAME, luaopen_base};
    case LuaLibrary::Debug:
        return {LUA_DBLIBNAME, luaopen_debug};
    case LuaLibrary::Table:
        return {LUA_TABLIBNAME, luaopen_table};
    case LuaLibrary::String:
        return {LUA_STRLIBNAME, luaopen_string};
    case LuaLibrary::Math:
        return {LUA_MATHLIBNAME, luaopen_math};
    case LuaLibrary::Io:
        return {LUA_IOLIBNAME, luaopen_io};
    case LuaLibrary::Os:
        return {LUA_OSLIBNAME, luaopen_os};
    case LuaLibrary::Package:
        return {LUA_LOADLIBNAME, luaopen_package};
    case LuaLibrary::Coroutine:
        return {LUA_COLIBNAME, luaopen_coroutine};
    case LuaLibrary::Utf8:
        return {LUA_UTF8LIBNAME, luaopen_utf8};
    }
    return {LUA_GNAME, luaopen_base};
}

} // namespace

LuaState::LuaState()
    : m_state(luaL_newstate()) {
    if (m_state != nullptr) {
        *static_cast<LuaState**>(lua_getextraspace(m_state)) = this;
    }
}

LuaState::~LuaState() {
    if (m_state != nullptr) {
        lua_close(m_state);
    }
}

void LuaState::openLibraries(std::initializer_list<LuaLibrary> libraries) {
    for (const auto library : libraries) {
        const auto entry = libraryEntry(library);
        luaL_requiref(m_state, entry.name, entry.open, 1);
        lua_pop(m_state, 1);
    }
}

std::optional<LuaReference> LuaState::load(std::string_view code, const std::string& chunkName,
                                           std::string& error, const LuaReference* environment) {
    const int status = luaL_loadbufferx(m_state, code.data(), code.size(), chunkName.c_str(), "t");
    if (status != LUA_OK) {
        error = errorText(m_state, -1);
        lua_pop(m_state, 1);
        return std::nullopt;
    }
    if (environment != nullptr) {
        // A main chunk's first and only upvalue is its _ENV.
        environment->push(m_state);
        if (lua_setupvalue(m_state, -2, 1) == nullptr) {
            lua_pop(m_state, 1);
        }
    }
    LuaReference chunk(m_state, -1);
    lua_pop(m_state, 1);
    return chunk;
}

LuaCallResult LuaState::call(const LuaReference& function, const std::vector<LuaReference>& arguments,
                             const LuaReference* messageHandler) {
    LuaCallResult result;
    const int base = lua_gettop(m_state);
    int handlerIndex = 0;
    if (messageHandler != nullptr && messageHandler->valid()) {
        messageHandler->push(m_state);
        lua_pushcclosure(m_state, handleMessage, 1);
        handlerIndex = base + 1;
    }
    function.push(m_state);
    for (const auto& argument : arguments) {
        argument.push(m_state);
    }
    const bool budgeted = m_budget > 0 && m_callDepth == 0;
    if (budgeted) {
        m_remaining = static_cast<std::int64_t>(std::min<std::uint64_t>(m_budget, INT64_MAX));
        m_exhausted = false;
        lua_sethook(m_state, &LuaState::onBudgetTick, LUA_MASKCOUNT, kBudgetStep);
    }
    ++m_callDepth;
    const int status = lua_pcall(m_state, static_cast<int>(arguments.size()), LUA_MULTRET, handlerIndex);
    --m_callDepth;
    if (budgeted) {
        lua_sethook(m_state, nullptr, 0, 0);
        result.outOfBudget = m_exhausted;
    }
    if (status != LUA_OK) {
        result.error = errorText(m_state, -1);
        lua_settop(m_state, base);
        return result;
    }
    const int first = (handlerIndex != 0 ? handlerIndex : base) + 1;
    for (int index = first; index <= lua_gettop(m_state); ++index) {
        result.results.emplace_back(m_state, index);
    }
    lua_settop(m_state, base);
    result.ok = true;
    return result;
}

void LuaState::onBudgetTick(lua_State* state, lua_Debug*) {
    LuaState* self = *static_cast<LuaState**>(lua_getextraspace(state));
    if (!self->m_exhausted) {
        self->m_remaining -= kBudgetStep;
        if (self->m_remaining > 0) {
            return;
        }
        self->m_exhausted = true;
        // From now on every instruction fails, so that no pcall of the script can swallow the stop.
        lua_sethook(state, &LuaState::onBudgetTick, LUA_MASKCOUNT, 1);
    }
    // Level 0, not luaL_error's 1: the position is that of the code that was running.
    luaL_where(state, 0);
    lua_pushfstring(state, "stopped: more than %I instructions", static_cast<lua_Integer>(self->m_budget));
    lua_concat(state, 2);
    lua_error(state);
}

LuaCallResult LuaState::run(std::string_view code, const std::string& chunkName) {
    std::string error;
    auto chunk = load(code, chunkName, error);
    if (!chunk) {
        LuaCallResult result;
        result.error = std::move(error);
        return result;
    }
    return call(*chunk);
}

LuaReference LuaState::global(const std::string& name) const {
    lua_getglobal(m_state, name.c_str());
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

void LuaState::setGlobal(const std::string& name, const LuaReference& value) {
    value.push(m_state);
    lua_setglobal(m_state, name.c_str());
}

void LuaState::setGlobal(const std::string& name, LuaFunction function) {
    pushFunction(m_state, std::move(function));
    lua_setglobal(m_state, name.c_str());
}

LuaReference LuaState::makeFunction(LuaFunction function) {
    pushFunction(m_state, std::move(function));
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::makeString(std::string_view text) {
    lua_pushlstring(m_state, text.data(), text.size());
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::makeNumber(double number) {
    lua_pushnumber(m_state, number);
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::makeInteger(long long number) {
    lua_pushinteger(m_state, static_cast<lua_Integer>(number));
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::makeBoolean(bool flag) {
    lua_pushboolean(m_state, flag ? 1 : 0);
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::newTable() {
    lua_newtable(m_state);
    LuaReference value(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

LuaReference LuaState::field(const LuaReference& table, const std::string& key) const {
    table.push(m_state);
    if (!lua_istable(m_state, -1)) {
        lua_pop(m_state, 1);
        return {};
    }
    lua_pushlstring(m_state, key.data(), key.size());
    lua_rawget(m_state, -2);
    LuaReference value(m_state, -1);
    lua_pop(m_state, 2);
    return value;
}

bool LuaState::setField(const LuaReference& table, const std::string& key, const LuaReference& value) {
    table.push(m_state);
    if (!lua_istable(m_state, -1)) {
        lua_pop(m_state, 1);
        return false;
    }
    lua_pushlstring(m_state, key.data(), key.size());
    value.push(m_state);
    lua_rawset(m_state, -3);
    lua_pop(m_state, 1);
    return true;
}

bool LuaState::setField(const LuaReference& table, const std::string& key, LuaFunction function) {
    return setField(table, key, makeFunction(std::move(function)));
}

std::string LuaState::errorText(lua_State* state, int index) {
    const int absolute = lua_absindex(state, index);
    switch (lua_type(state, absolute)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
        lua_pushvalue(state, absolute);
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        std::string result(text, length);
        lua_pop(state, 1);
        return result;
    }
    case LUA_TTABLE: {
        std::string joined;
        const auto count = lua_rawlen(state, absolute);
        for (lua_Unsigned i = 1; i <= count; ++i) {
            lua_rawgeti(state, absolute, static_cast<lua_Integer>(i));
            if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER) {
                std::size_t length = 0;
                const char* text = lua_tolstring(state, -1, &length);
                if (!joined.empty()) {
                    joined += "; ";
                }
                joined.append(text, length);
            }
            lua_pop(state, 1);
        }
        if (!joined.empty()) {
            return joined;
        }
        break;
    }
    default:
        break;
    }
    return std::string("(error object is a ") + luaL_typename(state, absolute) + " value)";
}

void LuaState::pushFunction(lua_State* state, LuaFunction function) {
    void* memory = lua_newuserdatauv(state, sizeof(FunctionBox), 0);
    new (memory) FunctionBox{kFunctionMagic, std::move(function)};
    if (luaL_newmetatable(state, kFunctionMetatable) != 0) {
        lua_pushcfunction(state, collectFunction);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, callFunction, 1);
}

} // namespace F2::scripting
