#include "tools/pack/ShaderCompiler.h"

#include "engine/io/PackWriter.h"
#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/shared/EffectShaderFile.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace F2::pack {

namespace fs = std::filesystem;
using renderer::gpu::ShaderBinding;
using renderer::gpu::ShaderBindingKind;
using renderer::gpu::ShaderContainer;
using renderer::gpu::ShaderStage;

namespace {

bool readText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Which lines #ifdef/#ifndef/#else/#endif leave in for these definitions. Other
// conditionals count as taken: declarations do not sit inside them.
std::vector<bool> activeLines(const std::vector<std::string>& lines,
                              const ShaderCompiler::Definitions& definitions) {
    auto defined = [&](const std::string& name) {
        for (const auto& pair : definitions) {
            if (pair.first == name) {
                return true;
            }
        }
        return false;
    };
    std::vector<bool> active(lines.size(), true);
    std::vector<std::pair<bool, bool>> stack; // (outer active, this branch taken)
    bool current = true;
    static const std::regex directive(R"(^\s*#\s*(ifdef|ifndef|if|else|elif|endif)\b\s*(\w*))");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        if (std::regex_search(lines[i], match, directive)) {
            const std::string kind = match[1];
            if (kind == "ifdef" || kind == "ifndef" || kind == "if") {
                bool taken = true;
                if (kind == "ifdef") {
                    taken = defined(match[2]);
                } else if (kind == "ifndef") {
                    taken = !defined(match[2]);
                }
                stack.emplace_back(current, taken);
                current = current && taken;
            } else if ((kind == "else" || kind == "elif") && !stack.empty()) {
                auto& [outer, taken] = stack.back();
                current = outer && (kind == "elif" ? true : !taken);
                taken = true;
            } else if (kind == "endif" && !stack.empty()) {
                current = stack.back().first;
                stack.pop_back();
            }
            active[i] = false;
            continue;
        }
        active[i] = current;
    }
    return active;
}

} // namespace

const std::vector<std::string>& ShaderCompiler::targetFolders() {
    static const std::vector<std::string> kFolders = {"hlsl200", "hlsl300", "hlsl0910", "hlsl1000"};
    return kFolders;
}

ShaderCompiler::Constants ShaderCompiler::constantsOf(const std::string& folder) {
    return folder == "hlsl200" || folder == "hlsl300" ? Constants::registers : Constants::buffers;
}

ShaderCompiler::Definitions ShaderCompiler::parseDefinitions(const std::string& text) {
    Definitions definitions;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string item = trim(text.substr(start, end - start));
        if (!item.empty()) {
            const auto equals = item.find('=');
            if (equals == std::string::npos) {
                definitions.emplace_back(item, "");
            } else {
                definitions.emplace_back(item.substr(0, equals), item.substr(equals + 1));
            }
        }
        start = end + 1;
    }
    return definitions;
}

std::string ShaderCompiler::definitionsText(const Definitions& definitions) {
    return renderer::shared::definitionsText(definitions);
}
std::string ShaderCompiler::packName(const std::string& folder, const std::string& fileName,
                                     const Definitions& definitions) {
    // The same name the effect passes look the variant up by.
    return renderer::shared::shaderVariantPath("shaders/" + folder + "/" + fileName, definitions);
}
bool ShaderCompiler::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

std::optional<ShaderContainer> ShaderCompiler::compile(const std::string& source, ShaderStage stage,
                                                       const Definitions& definitions, Constants constants) {
    std::vector<std::string> lines;
    {
        std::istringstream in(source);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    if (lines.empty() || trim(lines.front()) != "#version 330 core") {
        fail("the first line must be '#version 330 core'");
        return std::nullopt;
    }
    const bool registers = constants == Constants::registers;
    Definitions effective = definitions;
    if (registers) {
        effective.emplace_back(kAlphaTextures, "");
    }
    const auto active = activeLines(lines, effective);

    static const std::regex attribute(R"(layout\s*\(\s*location\s*=\s*(\d+)\s*\)\s*in\s+\w+\s+(\w+)\s*;)");
    static const std::regex block(
        R"(layout\s*\(\s*std140\s*,\s*binding\s*=\s*(\d+)\s*(?:,\s*register\s*=\s*(\d+)\s*)?\)\s*uniform\s+(\w+))");
    static const std::regex sampler(
        R"(layout\s*\(\s*binding\s*=\s*(\d+)\s*\)\s*uniform\s+(\w+)\s+(\w+)\s*;)");
    static const std::regex blockBinding(
        R"(layout\s*\(\s*std140\s*,\s*binding\s*=\s*\d+\s*(?:,\s*register\s*=\s*\d+\s*)?\))");
    static const std::regex member(R"(^\s*(float|vec2|vec3|vec4|mat4)\s+(\w+)\s*;\s*(//.*)?$)");
    static const std::regex blockEnd(R"(^\s*\}\s*;)");
    const bool vertex = stage == ShaderStage::vertex;
    const std::string file = vertex ? "zr_vs_registers" : "zr_ps_registers";
    const std::string array = vertex ? "zr_vs_c" : "zr_ps_c";
    const std::uint32_t registerCount =
        vertex ? renderer::gpu::kVertexShaderRegisters9 : renderer::gpu::kPixelShaderRegisters9;
    bool fileDeclared = false;
    static const std::regex samplerBinding(R"(layout\s*\(\s*binding\s*=\s*\d+\s*\)\s*)");

    ShaderContainer container;
    container.stage = stage;
    std::uint8_t texCoordIndex = 0;
    std::ostringstream text;
    text << "#version 330 core\n";
    for (const auto& [name, value] : effective) {
        text << "#define " << name;
        if (!value.empty()) {
            text << ' ' << value;
        }
        text << '\n';
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        std::smatch match;
        if (active[i] && std::regex_search(line, match, attribute)) {
            if (stage != ShaderStage::vertex) {
                fail("line " + std::to_string(i + 1) + ": located inputs belong to vertex shaders");
                return std::nullopt;
            }
            ShaderBinding binding;
            binding.kind = ShaderBindingKind::attribute;
            binding.slot = static_cast<std::uint16_t>(std::stoul(match[1]));
            const std::string name = match[2];
            if (name == "a_position") {
                binding.name = "POSITION";
            } else if (name == "a_color") {
                binding.name = "COLOR";
            } else {
                // Like the vertex layouts: other inputs are texture coordinates in order.
                binding.name = "TEXCOORD";
                binding.semanticIndex = texCoordIndex++;
            }
            container.bindings.push_back(binding);
        } else if (active[i] && registers && std::regex_search(line, match, block)) {
            std::uint32_t next =
                static_cast<std::uint32_t>(std::stoul(match[2].matched ? match[2] : match[1]));
            if (!fileDeclared) {
                container.bindings.push_back({ShaderBindingKind::uniformBlock, file, 0, 0});
                text << "layout(std140) uniform " << file << " { vec4 " << array << '[' << registerCount
                     << "]; };\n";
                fileDeclared = true;
            }
            for (++i; i < lines.size() && !std::regex_search(lines[i], blockEnd); ++i) {
                std::smatch m;
                const std::string body = trim(lines[i]);
                if (body.empty() || body.starts_with("//")) {
                    continue;
                }
                if (!std::regex_search(lines[i], m, member)) {
                    fail("line " + std::to_string(i + 1) +
                         ": a register-file member is one float, vec2, vec3, vec4 or mat4 per line");
                    return std::nullopt;
                }
                const std::string type = m[1];
                const auto at = [&](std::uint32_t r) { return array + "[" + std::to_string(r) + "]"; };
                text << "#define " << m[2] << ' ';
                if (type == "mat4") {
                    text << "mat4(" << at(next) << ", " << at(next + 1) << ", " << at(next + 2) << ", "
                         << at(next + 3) << ")";
                } else {
                    text << at(next);
                    if (type == "float") {
                        text << ".x";
                    } else if (type == "vec2") {
                        text << ".xy";
                    } else if (type == "vec3") {
                        text << ".xyz";
                    }
                }
                text << '\n';
                next += type == "mat4" ? 4 : 1;
            }
            if (next > registerCount) {
                fail("line " + std::to_string(i + 1) + ": the block reaches past the register file");
                return std::nullopt;
            }
            continue;
        } else if (active[i] && std::regex_search(line, match, block)) {
            container.bindings.push_back({ShaderBindingKind::uniformBlock, match[3], 0,
                                          static_cast<std::uint16_t>(std::stoul(match[1]))});
            line = std::regex_replace(line, blockBinding, "layout(std140)");
        } else if (active[i] && std::regex_search(line, match, sampler)) {
            container.bindings.push_back(
                {ShaderBindingKind::sampler, match[3], 0, static_cast<std::uint16_t>(std::stoul(match[1]))});
            line = std::regex_replace(line, samplerBinding, "");
        } else {
            line = std::regex_replace(line, blockBinding, "layout(std140)");
        }
        text << line << '\n';
    }
    container.glsl = text.str();
    return container;
}

bool ShaderCompiler::addShaders(PackWriter& writer, const fs::path& sourceFolder,
                                const fs::path& variantsFile) {
    std::map<std::string, std::string> sources;
    std::error_code error;
    for (fs::directory_iterator it(sourceFolder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const auto extension = it->path().extension().string();
        if (extension != ".vshader" && extension != ".fshader") {
            continue;
        }
        std::string text;
        if (!readText(it->path(), text)) {
            return fail("cannot read '" + it->path().string() + "'");
        }
        sources[it->path().filename().string()] = std::move(text);
    }
    if (error) {
        return fail("cannot list '" + sourceFolder.string() + "': " + error.message());
    }

    std::vector<std::pair<std::string, Definitions>> programs;
    for (const auto& entry : sources) {
        programs.emplace_back(entry.first, Definitions{});
    }
    std::string variants;
    if (!variantsFile.empty()) {
        if (!readText(variantsFile, variants)) {
            return fail("cannot read '" + variantsFile.string() + "'");
        }
        std::istringstream in(variants);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            line = trim(line.substr(0, line.find('#')));
            if (line.empty()) {
                continue;
            }
            const auto space = line.find_first_of(" \t");
            const std::string file = line.substr(0, space);
            if (space == std::string::npos || sources.count(file) == 0) {
                return fail(variantsFile.string() + ":" + std::to_string(lineNumber) +
                            ": needs a known shader file " + "and its definitions");
            }
            programs.emplace_back(file, parseDefinitions(line.substr(space + 1)));
        }
    }

    for (const auto& [file, definitions] : programs) {
        const auto stage = file.ends_with(".vshader") ? ShaderStage::vertex : ShaderStage::pixel;
        for (const Constants constants : {Constants::buffers, Constants::registers}) {
            auto container = compile(sources[file], stage, definitions, constants);
            if (!container) {
                return fail(file + ": " + m_error);
            }
            const auto bytes = container->serialize();
            for (const auto& folder : targetFolders()) {
                if (constantsOf(folder) == constants &&
                    !writer.addBytes(packName(folder, file, definitions), bytes)) {
                    return fail(writer.error());
                }
            }
        }
    }
    return true;
}

} // namespace F2::pack
