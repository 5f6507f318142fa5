#pragma once

#include "engine/scripting/LuaCallContext.h"
#include "engine/scripting/LuaReference.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_Debug;
struct lua_State;

namespace F2::scripting {

enum class LuaLibrary { Base, Debug, Table, String, Math, Io, Os, Package, Coroutine, Utf8 };

struct LuaCallResult {
    bool ok = false;
    // The error value as text when the call failed (see LuaState::errorText).
    std::string error;
    std::vector<LuaReference> results;
    // The call was stopped because it spent its instruction budget.
    bool outOfBudget = false;
};

// One Lua state with only the libraries asked for. Nothing here raises a Lua error into
// the caller: scripts run in protected calls and failures come back as text.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* handle() const { return m_state; }
    bool valid() const { return m_state != nullptr; }

    void openLibraries(std::initializer_list<LuaLibrary> libraries);

    // Every call() and run() from now on fails once the code it runs has executed about `instructions`
    // Lua instructions (0, the default: no limit). Scripts cannot catch that failure.
    void setInstructionBudget(std::uint64_t instructions) { m_budget = instructions; }

    // The compiled chunk as a function, or nothing with `error` set. With `environment`, the chunk's
    // globals are that table instead of the state's global table.
    std::optional<LuaReference> load(std::string_view code, const std::string& chunkName, std::string& error,
                                     const LuaReference* environment = nullptr);
    // Calls `function` in protected mode. A valid `messageHandler` is called with the error
    // value first; when it returns nothing (or fails itself) the original value is kept.
    LuaCallResult call(const LuaReference& function, const std::vector<LuaReference>& arguments = {},
                       const LuaReference* messageHandler = nullptr);
    // Compiles and runs `code` in one go.
    LuaCallResult run(std::string_view code, const std::string& chunkName);

    LuaReference global(const std::string& name) const;
    void setGlobal(const std::string& name, const LuaReference& value);
    void setGlobal(const std::string& name, LuaFunction function);

    LuaReference makeFunction(LuaFunction function);
    LuaReference makeString(std::string_view text);
    LuaReference makeNumber(double value);
    LuaReference makeInteger(long long value);
    LuaReference makeBoolean(bool value);
    LuaReference newTable();
    // Raw field access; nothing happens (or a nil reference comes back) when `table` is not a table.
    LuaReference field(const LuaReference& table, const std::string& key) const;
    bool setField(const LuaReference& table, const std::string& key, const LuaReference& value);
    bool setField(const LuaReference& table, const std::string& key, LuaFunction function);

    // Text of an error value: strings and numbers as they are, a table as its string list
    // elements joined by "; ", anything else as "(error object is a <type> value)".
    static std::string errorText(lua_State* state, int index);
    // Pushes a C closure that runs `function` as described by LuaCallContext.
    static void pushFunction(lua_State* state, LuaFunction function);

private:
    static void onBudgetTick(lua_State* state, lua_Debug* info);

    lua_State* m_state;
    std::uint64_t m_budget = 0;
    std::int64_t m_remaining = 0;
    bool m_exhausted = false;
    int m_callDepth = 0;
};

} // namespace F2::scripting
