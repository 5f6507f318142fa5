#include "engine/scripting/LuaState.h"

#include "engine/scripting/LuaUsertype.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <stdexcept>

namespace F2::scripting {
namespace {

std::string runForText(LuaState& state, const std::string& code) {
    auto result = state.run(code, "probe");
    if (!result.ok) {
        return "error: " + result.error;
    }
    if (result.results.empty()) {
        return {};
    }
    result.results.front().push(state.handle());
    std::string text = lua_isstring(state.handle(), -1) ? lua_tostring(state.handle(), -1) : "?";
    lua_pop(state.handle(), 1);
    return text;
}

TEST(LuaStateTest, OpensOnlyTheLibrariesAskedFor) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base, LuaLibrary::Debug, LuaLibrary::Table, LuaLibrary::String});
    struct Case {
        const char* global;
        const char* type;
    };
    const Case cases[] = {{"print", "function"}, {"pcall", "function"}, {"debug", "table"},
                          {"table", "table"},    {"string", "table"},   {"io", "nil"},
                          {"os", "nil"},         {"math", "nil"},       {"package", "nil"},
                          {"require", "nil"},    {"coroutine", "nil"},  {"utf8", "nil"},
                          {"dofile", "function"}};
    for (const auto& c : cases) {
        EXPECT_EQ(runForText(state, std::string("return type(") + c.global + ")"), c.type) << c.global;
    }
    EXPECT_EQ(runForText(state, "return ('%d'):format(7) .. table.concat({1, 2}, ',')"), "71,2");
}

TEST(LuaStateTest, ProtectedCallsReportTheErrorText) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"error('boom')", "[string \"probe\"]:1: boom"},
        {"local x = nil; return x.field", "[string \"probe\"]:1: attempt to index a nil value (local 'x')"},
        {"error({'first', 'second'})", "first; second"},
        {"error({})", "(error object is a table value)"},
        {"error()", "(error object is a nil value)"},
        {"return 1 +", "[string \"probe\"]:1: unexpected symbol near <eof>"},
    };
    for (const auto& c : cases) {
        const auto result = state.run(c.code, "probe");
        EXPECT_FALSE(result.ok) << c.code;
        EXPECT_EQ(result.error, c.error) << c.code;
    }
    // The state stays usable, its stack balanced.
    EXPECT_EQ(runForText(state, "return 'still here'"), "still here");
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaStateTest, MessageHandlerSeesTheErrorAndMayReplaceIt) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    std::vector<std::string> seen;
    state.setGlobal("record", [&](LuaCallContext& call) { seen.push_back(call.string(1)); });
    ASSERT_TRUE(state
                    .run("function quiet(e) record(e[1]) end\n"
                         "function loud(e) return 'handled: ' .. tostring(e) end",
                         "setup")
                    .ok);
    std::string error;
    auto chunk = state.load("error({'from script'})", "chunk", error);
    ASSERT_TRUE(chunk);
    const auto quiet = state.global("quiet");
    auto result = state.call(*chunk, {}, &quiet);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "from script"); // handler returned nothing: the original value stays
    EXPECT_EQ(seen, std::vector<std::string>{"from script"});

    auto failing = state.load("error('plain', 0)", "chunk", error);
    const auto loud = state.global("loud");
    result = state.call(*failing, {}, &loud);
    EXPECT_EQ(result.error, "handled: plain");

    // A handler that fails itself does not hide the error.
    ASSERT_TRUE(state.run("function broken(e) error('again') end", "setup").ok);
    const auto broken = state.global("broken");
    result = state.call(*failing, {}, &broken);
    EXPECT_EQ(result.error, "plain");
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaStateTest, NativeFunctionsTakeArgumentsAndReturnResults) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    state.setGlobal("describe", [](LuaCallContext& call) {
        std::string text;
        for (int i = 1; i <= call.count(); ++i) {
            text += call.isString(i) ? "s" : call.isNumber(i) ? "n" : call.isBoolean(i) ? "b" : "?";
        }
        call.pushString(text);
        call.pushInteger(call.integer(2) * 2);
        call.pushBoolean(call.boolean(3));
    });
    EXPECT_EQ(runForText(state, "local a, b, c = describe('x', 21, false, {}); "
                                "return a .. ' ' .. b .. ' ' .. tostring(c)"),
              "snb? 42 false");
    // Missing arguments read as empty values.
    state.setGlobal("echo",
                    [](LuaCallContext& call) { call.pushString(call.string(5) + "|" + call.string(1)); });
    EXPECT_EQ(runForText(state, "return echo(12)"), "|12");
}

TEST(LuaStateTest, NativeFailuresBecomeLuaErrors) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    state.setGlobal("refuse", [](LuaCallContext& call) { call.raise("refused " + call.string(1)); });
    state.setGlobal("throwing", [](LuaCallContext&) { throw std::runtime_error("thrown"); });
    EXPECT_EQ(state.run("refuse('this')", "probe").error, "refused this");
    EXPECT_EQ(state.run("throwing()", "probe").error, "thrown");
    // Scripts can catch them like any error.
    EXPECT_EQ(runForText(state, "local ok, e = pcall(refuse, 'x'); return tostring(ok) .. ' ' .. e"),
              "false refused x");
}

TEST(LuaStateTest, TablesAndGlobals) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    auto table = state.newTable();
    EXPECT_TRUE(state.setField(table, "name", state.makeString("value")));
    EXPECT_TRUE(
        state.setField(table, "twice", [](LuaCallContext& call) { call.pushNumber(call.number(1) * 2); }));
    state.setGlobal("t", table);
    EXPECT_EQ(runForText(state, "return t.name .. t.twice(2.5)"), "value5.0");
    EXPECT_EQ(state.field(state.global("t"), "name").type(), LUA_TSTRING);
    EXPECT_FALSE(state.field(state.global("t"), "missing").valid());
    EXPECT_FALSE(state.setField(state.makeNumber(1), "x", state.makeBoolean(true)));
    EXPECT_FALSE(state.field(state.makeNumber(1), "x").valid());

    auto function = state.global("t");
    auto twice = state.field(function, "twice");
    auto result = state.call(twice, {state.makeInteger(4)});
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.results.size(), 1u);
}

struct Counter {
    static inline int alive = 0;
    int value = 0;
    Counter() { ++alive; }
    Counter(const Counter& other)
        : value(other.value) {
        ++alive;
    }
    ~Counter() { --alive; }
};

TEST(LuaStateTest, UsertypesOwnOrReferToTheirObjects) {
    Counter::alive = 0;
    Counter outside;
    std::unique_ptr<Counter> taken;
    {
        LuaState state;
        state.openLibraries({LuaLibrary::Base});
        LuaUsertype(state, "Counter")
            .constructor([](LuaCallContext& call) { call.pushOwned(std::make_unique<Counter>(), "Counter"); })
            .method("add",
                    [](LuaCallContext& call) {
                        auto* counter = call.object<Counter>(1, "Counter");
                        if (counter == nullptr) {
                            call.raise("not a counter");
                            return;
                        }
                        counter->value += static_cast<int>(call.integer(2));
                        call.pushArgument(1);
                    })
            .method("value", [](LuaCallContext& call) {
                call.pushInteger(call.object<Counter>(1, "Counter")->value);
            });
        LuaUsertype(state, "Other");
        state.setGlobal("outside", [&](LuaCallContext& call) { call.pushObject(&outside, "Counter"); });
        int refusedTakes = 0;
        state.setGlobal("keep", [&](LuaCallContext& call) {
            auto object = call.takeObject<Counter>(1, "Counter");
            if (object) {
                taken = std::move(object);
            } else {
                ++refusedTakes;
            }
        });

        EXPECT_EQ(runForText(state, "return Counter.new():add(2):add(3):value()"), "5");
        EXPECT_EQ(runForText(state, "return Counter():add(4):value()"), "4");
        EXPECT_EQ(runForText(state, "outside():add(9); return outside():value()"), "9");
        EXPECT_EQ(outside.value, 9);
        EXPECT_EQ(state.run("Counter.add({}, 1)", "probe").error, "not a counter");

        // Collected values destroy what they own, never what they only refer to.
        lua_gc(state.handle(), LUA_GCCOLLECT);
        EXPECT_EQ(Counter::alive, 1);

        ASSERT_TRUE(state.run("held = Counter():add(7); keep(held); keep(held)", "probe").ok);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->value, 7);
        EXPECT_EQ(refusedTakes, 1); // a value gives its object away once
        // The value still refers to the object it gave away.
        EXPECT_EQ(runForText(state, "return held:add(1):value()"), "8");
    }
    // Closing the state did not destroy the object that was taken.
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->value, 8);
    EXPECT_EQ(Counter::alive, 2);
}

// Scripts with the debug library can move metatables and upvalues between values and call __gc by
// hand; none of that may make native code use an object as something it is not, or twice destroy it.
TEST(LuaStateTest, ValuesKeepTheirRealTypeWhateverTheirMetatable) {
    Counter::alive = 0;
    {
        LuaState state;
        state.openLibraries({LuaLibrary::Base, LuaLibrary::Debug});
        LuaUsertype(state, "Counter")
            .constructor([](LuaCallContext& call) { call.pushOwned(std::make_unique<Counter>(), "Counter"); })
            .method("add", [](LuaCallContext& call) {
                auto* counter = call.object<Counter>(1, "Counter");
                if (counter == nullptr) {
                    call.raise("not a counter");
                    return;
                }
                counter->value += static_cast<int>(call.integer(2));
                call.pushInteger(counter->value);
            });
        LuaUsertype(state, "Text").constructor([](LuaCallContext& call) {
            call.pushValue(std::string("text"), "Text");
        });
        // A native function of its own for each case, as some cases spoil theirs.
        state.setGlobal("makeNative", [&state](LuaCallContext& call) {
            call.pushReference(state.makeFunction([](LuaCallContext& inner) { inner.pushString("native"); }));
        });
        ASSERT_TRUE(state
                        .run("registry = debug.getregistry()\n"
                             "function upvalue(f) return select(2, debug.getupvalue(f, 1)) end",
                             "setup")
                        .ok);

        struct Case {
            const char* name;
            const char* code;
            const char* error; // empty: the code runs through
        };
        const Case cases[] = {
            {"another type's metatable",
             "local t = Text(); debug.setmetatable(t, registry.Counter); return t:add(1)", "not a counter"},
            {"a table's metatable", "local t = {}; debug.setmetatable(t, registry.Counter); return t:add(1)",
             "not a counter"},
            {"a function's metatable",
             "local f = upvalue(native); debug.setmetatable(f, registry.Counter); return f:add(1)",
             "not a counter"},
            {"__gc by hand, then used", "local c = Counter(); getmetatable(c).__gc(c); return c:add(1)",
             "invalid object (Counter)"},
            {"__gc by hand twice", "local c = Counter(); local gc = getmetatable(c).__gc; gc(c); gc(c)", ""},
            {"a value's __gc on a native function",
             "getmetatable(Counter()).__gc(upvalue(native)); return native()", ""},
            {"a native function's __gc on a value",
             "local c = Counter(); debug.getmetatable(upvalue(native)).__gc(c); return c:add(2)", ""},
            {"a native function's upvalue replaced", "debug.setupvalue(native, 1, 42); return native()",
             "invalid native function"},
            {"a value as a native function's upvalue",
             "debug.setupvalue(Counter.add, 1, Counter()); Counter.add()", "invalid native function"},
        };
        for (const auto& c : cases) {
            const auto result = state.run(std::string("local native = makeNative() ") + c.code, "probe");
            EXPECT_EQ(result.ok, std::string(c.error).empty()) << c.name << ": " << result.error;
            if (!result.ok) {
                EXPECT_EQ(result.error, c.error) << c.name;
            }
        }
    }
    // Every counter was destroyed, each once.
    EXPECT_EQ(Counter::alive, 0);
}

TEST(LuaStateTest, ValuesTiedToAnOwnerFailOnceItIsGone) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    LuaUsertype(state, "Counter").method("add", [](LuaCallContext& call) {
        if (auto* counter = call.object<Counter>(1, "Counter")) {
            counter->value += static_cast<int>(call.integer(2));
        } else {
            call.raise("not a counter");
        }
    });
    auto owner = std::make_shared<int>(0);
    auto ownerOfTaken = std::make_shared<int>(0);
    Counter held;
    std::unique_ptr<Counter> taken;
    state.setGlobal("held", [&](LuaCallContext& call) { call.pushObject(&held, "Counter", owner); });
    state.setGlobal("fresh",
                    [](LuaCallContext& call) { call.pushOwned(std::make_unique<Counter>(), "Counter"); });
    state.setGlobal(
        "adopt", [&](LuaCallContext& call) { taken = call.takeObject<Counter>(1, "Counter", ownerOfTaken); });
    ASSERT_TRUE(state.run("h = held(); h:add(2); f = fresh(); adopt(f); f:add(3)", "probe").ok);
    EXPECT_EQ(held.value, 2);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->value, 3);

    owner.reset();
    EXPECT_EQ(state.run("h:add(1)", "probe").error, "invalid object (Counter)");
    EXPECT_EQ(held.value, 2);
    taken.reset();
    ownerOfTaken.reset();
    EXPECT_EQ(state.run("f:add(1)", "probe").error, "invalid object (Counter)");
    EXPECT_EQ(state.run("adopt(f)", "probe").error, "invalid object (Counter)");
}

TEST(LuaStateTest, InstructionBudgetStopsEndlessScripts) {
    LuaState state;
    state.openLibraries({LuaLibrary::Base});
    state.setInstructionBudget(100'000);
    const char* endless[] = {
        "while true do end",
        "local function again() return again() end again()",
        "while true do pcall(function() while true do end end) end",
        "local function deeper() pcall(deeper) while true do end end deeper()",
    };
    for (const char* code : endless) {
        const auto result = state.run(code, "probe");
        EXPECT_FALSE(result.ok) << code;
        EXPECT_TRUE(result.outOfBudget) << code;
        EXPECT_EQ(result.error.find("stopped: more than 100000 instructions"), result.error.size() - 38)
            << code << ": " << result.error;
    }
    // Each call has a budget of its own.
    for (int i = 0; i < 3; ++i) {
        const auto result = state.run("local n = 0 for i = 1, 10000 do n = n + i end return n", "probe");
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(result.outOfBudget);
    }
    state.setInstructionBudget(0);
    EXPECT_TRUE(state.run("local n = 0 for i = 1, 200000 do n = n + i end", "probe").ok);
}

} // namespace
} // namespace F2::scripting
