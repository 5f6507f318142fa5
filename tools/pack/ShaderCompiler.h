#pragma once

#include "engine/renderer/gpu/ShaderContainer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace F2::pack {

class PackWriter;

// Turns our GLSL sources into "compiled shader" containers under the names the effect
// passes open: shaders/<version>/<file> and, for a variant with definitions,
// shaders/<version>/<SHA-1 of "file;definitions"><extension>.
//
// Sources are GLSL 3.30 core with explicit bindings: `layout(location = N) in` for vertex
// inputs, `layout(std140, binding = N) uniform Block` for constant buffers and
// `layout(binding = N) uniform sampler2D name` for textures. The bindings go into the
// container's table and are taken out of the text, which then compiles as plain 3.30.
//
// The Direct3D 9 folders get register-file shaders: constants live in one register array per
// stage (Gpu9Types.h), and each block member becomes a name for its registers, counted from the
// block's register start: `register = R` in the block's layout, else its binding. Each member
// starts a register of its own, as the passes count them; members are float, vec2, vec3, vec4
// or mat4, one per line. They are also compiled with ALPHA_TEXTURES defined: that device keeps
// single-channel (R8) textures as alpha-only, so a shader reads their value from .a there.
class ShaderCompiler {
public:
    static constexpr const char* kAlphaTextures = "ALPHA_TEXTURES";
    using Definitions = std::vector<std::pair<std::string, std::string>>;
    enum class Constants { buffers, registers };

    static const std::vector<std::string>& targetFolders();
    // How the shaders of a target folder hold their constants.
    static Constants constantsOf(const std::string& folder);

    // "NAME=value;FLAG" into pairs, in order.
    static Definitions parseDefinitions(const std::string& text);
    static std::string definitionsText(const Definitions& definitions);
    // The pack name of `fileName` (".vshader"/".fshader") with definitions in `folder`.
    static std::string packName(const std::string& folder, const std::string& fileName,
                                const Definitions& definitions);

    // Null, with error() set, when the source is not one the container can carry.
    std::optional<renderer::gpu::ShaderContainer> compile(const std::string& source,
                                                          renderer::gpu::ShaderStage stage,
                                                          const Definitions& definitions,
                                                          Constants constants = Constants::buffers);

    // Every *.vshader and *.fshader of `sourceFolder`, plus each line "<file> <definitions>"
    // of `variantsFile` ('#' starts a comment), into every target folder of `writer`.
    bool addShaders(PackWriter& writer, const std::filesystem::path& sourceFolder,
                    const std::filesystem::path& variantsFile);

    const std::string& error() const { return m_error; }

private:
    bool fail(std::string message);

    std::string m_error;
};

} // namespace F2::pack
