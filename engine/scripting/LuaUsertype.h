#pragma once

#include "engine/scripting/LuaCallContext.h"

#include <string>

namespace F2::scripting {

class LuaState;

// Registers a type whose values scripts receive from C++ (LuaCallContext::pushObject and
// friends): its methods, and optionally a constructor offered as the global table's `new`
// and as a call of that table. Values are told apart by the type name.
class LuaUsertype {
public:
    LuaUsertype(LuaState& state, std::string name);
    LuaUsertype(const LuaUsertype&) = delete;
    LuaUsertype& operator=(const LuaUsertype&) = delete;

    const std::string& name() const { return m_name; }
    LuaUsertype& method(const std::string& name, LuaFunction function);
    LuaUsertype& constructor(LuaFunction function);

private:
    LuaState& m_state;
    std::string m_name;
};

} // namespace F2::scripting
