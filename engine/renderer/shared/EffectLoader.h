#pragma once

#include "engine/renderer/api/Forward.h"
#include "engine/scripting/LuaReference.h"

#include <memory>
#include <string>

namespace F2 {
class ResourceManager;
} // namespace F2

namespace F2::scripting {
class LuaState;
} // namespace F2::scripting

namespace F2::renderer::shared {

class EffectData;
class IEffectPassFactory;

// Builds effects by running their description scripts in one Lua state per device, after
// the effect runtime ("effects_runtime.lua") has defined the vocabulary in it. Each script runs
// with globals of its own over a read-only view of the runtime's, and within an instruction budget.
class EffectLoader {
public:
    // `resources` null: the application's resource manager, looked up at each load.
    EffectLoader(api::IDevice* device, IEffectPassFactory* passFactory,
                 const ResourceManager* resources = nullptr);
    ~EffectLoader();
    EffectLoader(const EffectLoader&) = delete;
    EffectLoader& operator=(const EffectLoader&) = delete;

    // Null, with the reason logged, when the script is missing or fails.
    std::unique_ptr<EffectData> loadEffect(const std::string& name,
                                           const api::EffectDefinitions& definitions);
    // Registers the native vocabulary and runs the runtime; tried again by the next load
    // until it succeeds.
    bool prepareRuntime();
    bool runtimeReady() const { return m_runtimeReady; }
    // Where scripts and shader files come from; null when there is none.
    const ResourceManager* resources() const;

private:
    void registerTypes();

    api::IDevice* m_device;
    IEffectPassFactory* m_passFactory;
    const ResourceManager* m_resources;
    std::unique_ptr<scripting::LuaState> m_state;
    // Makes the environment of one effect script; declared after the state, so it goes first.
    scripting::LuaReference m_newEnvironment;
    bool m_runtimeReady = false;
};

} // namespace F2::renderer::shared
