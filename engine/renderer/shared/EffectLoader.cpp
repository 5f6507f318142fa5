#include "engine/renderer/shared/EffectLoader.h"

#include "engine/base/AppContext.h"
#include "engine/base/LogLine.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectPass.h"
#include "engine/renderer/shared/EffectTechnique.h"
#include "engine/renderer/shared/IEffectPassFactory.h"
#include "engine/scripting/LuaState.h"
#include "engine/scripting/LuaUsertype.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>
#include <optional>

namespace F2::renderer::shared {

using scripting::LuaCallContext;
using scripting::LuaLibrary;
using scripting::LuaReference;
using scripting::LuaUsertype;

namespace {

constexpr const char* kRuntimeName = "effects_runtime.lua";
constexpr const char* kPassType = "EffectPass";
constexpr const char* kTechniqueType = "EffectTechnique";
constexpr const char* kInputElementType = "InputLayoutElement";
constexpr const char* kConstantElementType = "ConstBufferLayoutElement";
constexpr const char* kConstantLayoutType = "ConstBufferLayout";
constexpr const char* kDefinitionsType = "EffectDefinitions";
constexpr const char* kSamplerType = "ISamplerState";
constexpr const char* kBlendType = "IBlendState";
constexpr const char* kDepthStencilType = "IDepthStencilState";
constexpr const char* kRasterizerType = "IRasterizerState";

// Far more than the shipped scripts need; a script that runs into it loops or recurses without end.
constexpr std::uint64_t kScriptInstructionBudget = 10'000'000;

// Returns the function that makes one effect script's environment: globals of its own, over a view of
// the runtime's globals in which every table reads through and refuses writes. So what one script
// assigns is not seen by the next, and no script can take the runtime's tables away from it.
constexpr const char* kEnvironmentSource = R"lua(
local G, setmetatable, type, next, error, tostring = _G, setmetatable, type, next, error, tostring
getmetatable("").__metatable = false
local function read_only(t)
    return setmetatable({}, {
        __index = t,
        __newindex = function(_, key)
            error("the effect runtime is read-only: cannot set '" .. tostring(key) .. "'", 2)
        end,
        __len = function() return #t end,
        __pairs = function() return next, t, nil end,
        __call = function(_, ...) return t(...) end,
        __metatable = false,
    })
end
return function()
    local views = {}
    local environment = {}
    environment._G = environment
    return setmetatable(environment, {
        __index = function(_, key)
            local value = G[key]
            if type(value) ~= "table" then
                return value
            end
            local view = views[value]
            if view == nil then
                view = read_only(value)
                views[value] = view
            end
            return view
        end,
        __metatable = false,
    })
end
)lua";

// Script numbers as integers; infinities and NaN would be undefined to convert directly.
std::int64_t toInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(value, -9.0e18, 9.0e18));
}

// Raw reads of script tables: a missing key or a value of another type gives nothing.
std::optional<double> numberAt(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    std::optional<double> value;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        value = lua_tonumber(L, -1);
    }
    lua_pop(L, 1);
    return value;
}

std::optional<bool> booleanAt(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    std::optional<bool> value;
    if (lua_type(L, -1) == LUA_TBOOLEAN) {
        value = lua_toboolean(L, -1) != 0;
    }
    lua_pop(L, 1);
    return value;
}

// Pushes the sub-table and returns its absolute index, or pops and returns 0.
int pushTableAt(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return 0;
    }
    return lua_gettop(L);
}

template <typename Enum> void readEnum(lua_State* L, int table, const char* key, Enum& target) {
    if (auto value = numberAt(L, table, key)) {
        target = static_cast<Enum>(static_cast<std::uint32_t>(toInteger(*value)));
    }
}

void readBool(lua_State* L, int table, const char* key, bool& target) {
    if (auto value = booleanAt(L, table, key)) {
        target = *value;
    }
}

void readEquation(lua_State* L, int table, api::BlendEquation& equation) {
    readEnum(L, table, "source", equation.source);
    readEnum(L, table, "dest", equation.dest);
    readEnum(L, table, "op", equation.op);
}

api::BlendDescription readBlend(lua_State* L, int t) {
    api::BlendDescription desc;
    if (lua_type(L, t) != LUA_TTABLE) {
        return desc;
    }
    if (int color = pushTableAt(L, t, "color")) {
        readEquation(L, color, desc.color);
        lua_pop(L, 1);
    }
    if (int alpha = pushTableAt(L, t, "alpha")) {
        readEquation(L, alpha, desc.alpha);
        lua_pop(L, 1);
    } else {
        desc.alpha = desc.color;
    }
    if (auto mask = numberAt(L, t, "color_mask")) {
        desc.color_mask = static_cast<std::uint32_t>(toInteger(*mask));
    }
    readBool(L, t, "enabled", desc.enabled);
    return desc;
}

void readFace(lua_State* L, int table, api::StencilFaceDescription& face) {
    readEnum(L, table, "fail_op", face.fail_op);
    readEnum(L, table, "depth_fail", face.depth_fail);
    readEnum(L, table, "depth_pass", face.depth_pass);
    readEnum(L, table, "func", face.func);
}

api::DepthStencilDescription readDepthStencil(lua_State* L, int t) {
    api::DepthStencilDescription desc;
    if (lua_type(L, t) != LUA_TTABLE) {
        return desc;
    }
    if (int stencil = pushTableAt(L, t, "stencil")) {
        if (int both = pushTableAt(L, stencil, "front_and_back")) {
            readFace(L, both, desc.stencil.front_face);
            desc.stencil.back_face = desc.stencil.front_face;
            lua_pop(L, 1);
        } else {
            if (int front = pushTableAt(L, stencil, "front_face")) {
                readFace(L, front, desc.stencil.front_face);
                lua_pop(L, 1);
            }
            if (int back = pushTableAt(L, stencil, "back_face")) {
                readFace(L, back, desc.stencil.back_face);
                lua_pop(L, 1);
            } else {
                desc.stencil.back_face = desc.stencil.front_face;
            }
        }
        if (auto mask = numberAt(L, stencil, "read_mask")) {
            desc.stencil.read_mask = static_cast<std::uint8_t>(toInteger(*mask));
        }
        if (auto mask = numberAt(L, stencil, "write_mask")) {
            desc.stencil.write_mask = static_cast<std::uint8_t>(toInteger(*mask));
        }
        readBool(L, stencil, "enabled", desc.stencil.enabled);
        lua_pop(L, 1);
    }
    if (int depth = pushTableAt(L, t, "depth")) {
        readEnum(L, depth, "func", desc.depth.func);
        readBool(L, depth, "write_enabled", desc.depth.write_enabled);
        readBool(L, depth, "enabled", desc.depth.enabled);
        lua_pop(L, 1);
    }
    return desc;
}

api::RasterizerDescription readRasterizer(lua_State* L, int t) {
    api::RasterizerDescription desc;
    if (lua_type(L, t) != LUA_TTABLE) {
        return desc;
    }
    readEnum(L, t, "fill_mode", desc.fill_mode);
    readEnum(L, t, "cull_mode", desc.cull_mode);
    if (auto bias = numberAt(L, t, "depth_bias")) {
        desc.depth_bias = static_cast<std::int32_t>(toInteger(*bias));
    }
    if (auto scale = numberAt(L, t, "slope_scale")) {
        desc.slope_scale = static_cast<float>(*scale);
    }
    const struct {
        const char* key;
        std::uint32_t bit;
    } flags[] = {{"front_ccw", api::front_ccw},
                 {"depth_clip", api::depth_clip},
                 {"multisampling", api::multisampling},
                 {"scissors", api::scissors}};
    for (const auto& flag : flags) {
        if (auto value = booleanAt(L, t, flag.key)) {
            desc.flags = *value ? (desc.flags | flag.bit) : (desc.flags & ~flag.bit);
        }
    }
    return desc;
}

api::SamplerDescription readSampler(lua_State* L, int t) {
    api::SamplerDescription desc;
    if (lua_type(L, t) != LUA_TTABLE) {
        return desc;
    }
    readEnum(L, t, "min_filter", desc.min_filter);
    readEnum(L, t, "mag_filter", desc.mag_filter);
    if (int wrap = pushTableAt(L, t, "wrap")) {
        for (int i = 0; i < 3; ++i) {
            lua_rawgeti(L, wrap, i + 1);
            if (lua_type(L, -1) == LUA_TNUMBER) {
                desc.wrap[static_cast<std::size_t>(i)] =
                    static_cast<api::TextureWrap>(static_cast<std::uint32_t>(lua_tointeger(L, -1)));
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    if (auto value = numberAt(L, t, "lod_bias")) {
        desc.lod_bias = static_cast<float>(*value);
    }
    if (auto value = numberAt(L, t, "min_lod")) {
        desc.min_lod = static_cast<float>(*value);
    }
    if (auto value = numberAt(L, t, "max_lod")) {
        desc.max_lod = static_cast<float>(*value);
    }
    if (auto value = numberAt(L, t, "anisotropy")) {
        desc.anisotropy = static_cast<std::uint32_t>(toInteger(*value));
    }
    return desc;
}

InputLayoutElement readInputElement(lua_State* L, int entry) {
    InputLayoutElement element;
    if (lua_type(L, entry) != LUA_TTABLE) {
        return element;
    }
    lua_rawgeti(L, entry, 1);
    if (lua_type(L, -1) == LUA_TSTRING) {
        element.semantic = lua_tostring(L, -1);
    }
    lua_rawgeti(L, entry, 2);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        element.index = static_cast<std::int32_t>(lua_tointeger(L, -1));
    }
    lua_rawgeti(L, entry, 3);
    if (lua_type(L, -1) == LUA_TBOOLEAN) {
        element.normalized = lua_toboolean(L, -1) != 0;
    }
    lua_pop(L, 3);
    return element;
}

ConstantBufferLayoutElement readConstantElement(lua_State* L, int entry) {
    ConstantBufferLayoutElement element;
    if (lua_type(L, entry) != LUA_TTABLE) {
        return element;
    }
    lua_rawgeti(L, entry, 1);
    if (lua_type(L, -1) == LUA_TSTRING) {
        element.name = lua_tostring(L, -1);
    }
    lua_rawgeti(L, entry, 2);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        element.type = static_cast<std::int32_t>(lua_tointeger(L, -1));
    }
    lua_rawgeti(L, entry, 3);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        element.count = static_cast<std::int32_t>(lua_tointeger(L, -1));
    }
    lua_pop(L, 3);
    return element;
}

ConstantBufferLayout readConstantsLayout(lua_State* L, int t) {
    ConstantBufferLayout layout;
    layout.name = "unknown";
    if (lua_type(L, t) != LUA_TTABLE) {
        return layout;
    }
    const auto count = lua_rawlen(L, t);
    for (lua_Unsigned i = 1; i <= count; ++i) {
        lua_rawgeti(L, t, static_cast<lua_Integer>(i));
        layout.elements.push_back(readConstantElement(L, lua_gettop(L)));
        lua_pop(L, 1);
    }
    lua_pushstring(L, "name");
    lua_rawget(L, t);
    if (lua_type(L, -1) == LUA_TSTRING) {
        layout.name = lua_tostring(L, -1);
    }
    lua_pop(L, 1);
    if (auto bindPoints = numberAt(L, t, "bind_points")) {
        layout.bindPoints = static_cast<std::int32_t>(toInteger(*bindPoints));
    }
    return layout;
}

// A pass method's receiver; raises in the script when the value is no pass.
EffectPass* passOf(LuaCallContext& call) {
    auto* pass = call.object<EffectPass>(1, kPassType);
    if (pass == nullptr) {
        call.raise("EffectPass method called without a pass");
    }
    return pass;
}

std::string readResource(const ResourceManager* resources, const std::string& name, bool& found) {
    found = false;
    if (resources == nullptr) {
        return {};
    }
    auto source = resources->open(name);
    if (!source) {
        return {};
    }
    found = true;
    return source->readAll();
}

} // namespace

EffectLoader::EffectLoader(api::IDevice* device, IEffectPassFactory* passFactory,
                           const ResourceManager* resources)
    : m_device(device)
    , m_passFactory(passFactory)
    , m_resources(resources)
    , m_state(std::make_unique<scripting::LuaState>()) {
    m_state->setInstructionBudget(kScriptInstructionBudget);
}

EffectLoader::~EffectLoader() = default;

const ResourceManager* EffectLoader::resources() const {
    return m_resources != nullptr ? m_resources : AppContext::resources();
}

void EffectLoader::registerTypes() {
    auto& state = *m_state;
    state.setGlobal("warning", [](LuaCallContext& call) {
        LogLine line;
        line << call.string(1);
    });
    state.setGlobal("error_log", [](LuaCallContext& call) {
        LogLine line(true);
        line << call.string(1);
    });

    LuaUsertype(state, kPassType)
        .method("setInputLayout",
                [](LuaCallContext& call) {
                    auto* pass = passOf(call);
                    if (pass == nullptr) {
                        return;
                    }
                    std::vector<InputLayoutElement> layout;
                    if (call.isTable(2)) {
                        lua_State* L = call.handle();
                        const auto count = lua_rawlen(L, 2);
                        for (lua_Unsigned i = 1; i <= count; ++i) {
                            lua_rawgeti(L, 2, static_cast<lua_Integer>(i));
                            auto* element = static_cast<InputLayoutElement*>(
                                LuaCallContext::objectPointer(L, -1, kInputElementType));
                            layout.push_back(element != nullptr ? *element : InputLayoutElement{});
                            lua_pop(L, 1);
                        }
                    }
                    pass->setInputLayout(layout);
                })
        .method("setConstantBufferLayout",
                [](LuaCallContext& call) {
                    auto* pass = passOf(call);
                    auto* layout = call.object<ConstantBufferLayout>(3, kConstantLayoutType);
                    if (pass != nullptr && call.integer(2) >= 0) {
                        pass->setConstantBufferLayout(static_cast<unsigned>(call.integer(2)),
                                                      layout != nullptr ? *layout : ConstantBufferLayout{});
                    }
                })
        .method("setSamplerState",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call); pass != nullptr && call.integer(2) >= 0) {
                        pass->setSamplerState(static_cast<unsigned>(call.integer(2)),
                                              call.object<api::ISamplerState>(3, kSamplerType));
                    }
                })
        .method("setDefault",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        pass->setDefault();
                    }
                })
        .method("setBlendState",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        pass->setBlendState(call.object<api::IBlendState>(2, kBlendType));
                    }
                })
        .method("setRasterizerState",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        pass->setRasterizerState(call.object<api::IRasterizerState>(2, kRasterizerType));
                    }
                })
        .method("setDepthStencilState",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        pass->setDepthStencilState(
                            call.object<api::IDepthStencilState>(2, kDepthStencilType));
                    }
                })
        .method("setPassDefinitions",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        auto* definitions = call.object<api::EffectDefinitions>(2, kDefinitionsType);
                        pass->setPassDefinitions(definitions != nullptr ? *definitions
                                                                        : api::EffectDefinitions{});
                    }
                })
        .method("getPreferredShaderVersion",
                [](LuaCallContext& call) {
                    auto* pass = passOf(call);
                    if (pass == nullptr) {
                        return;
                    }
                    const auto versions = pass->getPreferredShaderVersion();
                    lua_State* L = call.handle();
                    lua_createtable(L, static_cast<int>(versions.size()), 0);
                    for (std::size_t i = 0; i < versions.size(); ++i) {
                        lua_pushlstring(L, versions[i].data(), versions[i].size());
                        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
                    }
                })
        .method("addShaderFromSource",
                [](LuaCallContext& call) {
                    auto* pass = passOf(call);
                    if (pass == nullptr) {
                        return;
                    }
                    auto* definitions = call.object<api::EffectDefinitions>(4, kDefinitionsType);
                    call.pushBoolean(pass->addShaderFromSource(
                        call.string(2), static_cast<api::ShaderType>(call.integer(3)),
                        definitions != nullptr ? *definitions : api::EffectDefinitions{}, call.string(5)));
                })
        .method("addShaderFromFile",
                [](LuaCallContext& call) {
                    auto* pass = passOf(call);
                    if (pass == nullptr) {
                        return;
                    }
                    auto* definitions = call.object<api::EffectDefinitions>(4, kDefinitionsType);
                    call.pushBoolean(pass->addShaderFromFile(
                        call.string(2), static_cast<api::ShaderType>(call.integer(3)),
                        definitions != nullptr ? *definitions : api::EffectDefinitions{}, call.string(5)));
                })
        .method("getName",
                [](LuaCallContext& call) {
                    if (auto* pass = passOf(call)) {
                        call.pushString(pass->getName());
                    }
                })
        .method("finalizePass", [](LuaCallContext& call) {
            if (auto* pass = passOf(call)) {
                call.pushBoolean(pass->finalizePass());
            }
        });

    LuaUsertype(state, kTechniqueType)
        .method("addPass",
                [](LuaCallContext& call) {
                    auto* technique = call.object<EffectTechnique>(1, kTechniqueType);
                    if (technique == nullptr) {
                        call.raise("EffectTechnique method called without a technique");
                        return;
                    }
                    // The value keeps referring to the pass, while the technique's effect lives.
                    EffectData* effect = technique->owner();
                    auto pass = effect != nullptr
                                    ? call.takeObject<EffectPass>(2, kPassType, effect->lifetime())
                                    : call.takeObject<EffectPass>(2, kPassType);
                    if (!pass) {
                        call.raise("addPass needs a pass that no technique holds yet");
                        return;
                    }
                    technique->addPass(std::move(pass));
                })
        .method("setDefault", [](LuaCallContext& call) {
            if (auto* technique = call.object<EffectTechnique>(1, kTechniqueType)) {
                technique->setDefault();
            }
        });

    LuaUsertype(state, kInputElementType).constructor([](LuaCallContext& call) {
        call.pushValue(InputLayoutElement{}, kInputElementType);
    });
    state.setGlobal("input_layout", [](LuaCallContext& call) {
        lua_State* L = call.handle();
        std::vector<InputLayoutElement> layout;
        if (call.isTable(1)) {
            lua_pushnil(L);
            while (lua_next(L, 1) != 0) {
                layout.push_back(readInputElement(L, lua_gettop(L)));
                lua_pop(L, 1);
            }
        }
        lua_createtable(L, static_cast<int>(layout.size()), 0);
        const int list = lua_gettop(L);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            call.pushValue(layout[i], kInputElementType);
            lua_rawseti(L, list, static_cast<lua_Integer>(i + 1));
        }
    });
    LuaUsertype(state, kConstantElementType).constructor([](LuaCallContext& call) {
        call.pushValue(ConstantBufferLayoutElement{}, kConstantElementType);
    });
    LuaUsertype(state, kConstantLayoutType).constructor([](LuaCallContext& call) {
        call.pushValue(ConstantBufferLayout{}, kConstantLayoutType);
    });
    state.setGlobal("constants_layout", [](LuaCallContext& call) {
        call.pushValue(readConstantsLayout(call.handle(), 1), kConstantLayoutType);
    });

    LuaUsertype(state, kDefinitionsType)
        .constructor([](LuaCallContext& call) { call.pushValue(api::EffectDefinitions{}, kDefinitionsType); })
        .method("add", [](LuaCallContext& call) {
            auto* definitions = call.object<api::EffectDefinitions>(1, kDefinitionsType);
            if (definitions == nullptr) {
                call.raise("EffectDefinitions method called without definitions");
                return;
            }
            definitions->emplace_back(call.string(2), call.string(3));
            call.pushArgument(1);
        });

    api::IDevice* device = m_device;
    LuaUsertype(state, kSamplerType);
    state.setGlobal("sampler_state", [device](LuaCallContext& call) {
        const auto desc = readSampler(call.handle(), 1);
        call.pushObject(device != nullptr ? device->createSamplerState(desc) : nullptr, kSamplerType);
    });
    LuaUsertype(state, kBlendType);
    state.setGlobal("blend_state", [device](LuaCallContext& call) {
        const auto desc = readBlend(call.handle(), 1);
        call.pushObject(device != nullptr ? device->createBlendState(desc) : nullptr, kBlendType);
    });
    LuaUsertype(state, kDepthStencilType);
    state.setGlobal("depth_stencil_state", [device](LuaCallContext& call) {
        const auto desc = readDepthStencil(call.handle(), 1);
        call.pushObject(device != nullptr ? device->createDepthStencilState(desc) : nullptr,
                        kDepthStencilType);
    });
    LuaUsertype(state, kRasterizerType);
    state.setGlobal("rasterizer_state", [device](LuaCallContext& call) {
        const auto desc = readRasterizer(call.handle(), 1);
        call.pushObject(device != nullptr ? device->createRasterizerState(desc) : nullptr, kRasterizerType);
    });
}

bool EffectLoader::prepareRuntime() {
    m_state->openLibraries({LuaLibrary::Base, LuaLibrary::Debug, LuaLibrary::Table, LuaLibrary::String});
    registerTypes();
    bool found = false;
    const std::string text = readResource(resources(), kRuntimeName, found);
    if (!found) {
        LogLine(true) << "Failed to load the effect runtime: file not found";
        return false;
    }
    const auto result = m_state->run(text, kRuntimeName);
    if (!result.ok) {
        LogLine(true) << "Failed to load the effect runtime: " << result.error;
        return false;
    }
    const auto environment = m_state->run(kEnvironmentSource, "effect environment");
    if (!environment.ok || environment.results.empty()) {
        LogLine(true) << "Failed to load the effect runtime: " << environment.error;
        return false;
    }
    m_newEnvironment = environment.results.front();
    return true;
}

std::unique_ptr<EffectData> EffectLoader::loadEffect(const std::string& name,
                                                     const api::EffectDefinitions& definitions) {
    bool found = false;
    const std::string text = readResource(resources(), name, found);
    if (!found) {
        getLogger().critical("Failed to load effect '{}': resource not found", name);
        return nullptr;
    }
    auto data = std::make_unique<EffectData>(name, definitions);
    if (!m_runtimeReady) {
        m_runtimeReady = prepareRuntime();
    }

    auto& state = *m_state;
    std::optional<LuaReference> environment;
    if (m_runtimeReady) {
        auto made = state.call(m_newEnvironment);
        if (made.ok && !made.results.empty()) {
            environment = std::move(made.results.front());
        }
    }
    std::string error;
    auto chunk = state.load(text, name, error, environment ? &*environment : nullptr);
    const auto factories = state.global("factories");
    if (chunk && factories.type() != LUA_TTABLE) {
        error = "the effect runtime is not loaded";
        chunk.reset();
    }
    if (chunk) {
        // A script may keep this function; it works only while the effect it builds lives.
        EffectData* target = data.get();
        state.setField(factories, "create_technique",
                       [target, alive = target->lifetime()](LuaCallContext& call) {
                           if (alive.expired()) {
                               call.raise("invalid object (EffectData)");
                               return;
                           }
                           call.pushObject(target->createTechnique(call.string(1)), kTechniqueType, alive);
                       });
        IEffectPassFactory* passFactory = m_passFactory;
        state.setField(factories, "create_pass", [passFactory, definitions](LuaCallContext& call) {
            std::unique_ptr<EffectPass> pass;
            if (passFactory != nullptr) {
                pass = passFactory->createEffectPass(call.string(1), definitions);
            }
            call.pushOwned(std::move(pass), kPassType);
        });
        const auto handler = state.global("error_handler");
        auto result = state.call(*chunk, {}, &handler);
        if (!result.ok) {
            error = std::move(result.error);
            chunk.reset();
        }
    }
    // Passes a failed or careless script left unadded go now, not at some later collection.
    lua_gc(state.handle(), LUA_GCCOLLECT);
    if (!chunk) {
        getLogger().critical("Failed to load effect: {}", error);
        data.reset();
        lua_gc(state.handle(), LUA_GCCOLLECT);
        return nullptr;
    }
    return data;
}

} // namespace F2::renderer::shared
