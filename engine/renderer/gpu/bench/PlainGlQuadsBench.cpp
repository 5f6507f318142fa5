// Plain OpenGL drawing the quad scene: the yardstick for the device stack.
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/bench/QuadScene.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace F2::renderer::gpu;
using namespace F2::renderer::gpu::bench;

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texcoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texcoord;
out vec4 v_color;
void main()
{
    // The scene is top-down like the device stack's targets.
    gl_Position = vec4(a_position.x, -a_position.y, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

GLuint compile(const GlFunctions& gl, GLenum type, const char* source) {
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    return shader;
}

// Everything one frame needs, made once.
struct PlainScene {
    explicit PlainScene(const GlFunctions& g)
        : gl(g) {
        program = gl.CreateProgram();
        GLuint vs = compile(gl, GL_VERTEX_SHADER, kVertex),
               fs = compile(gl, GL_FRAGMENT_SHADER, kSceneFragmentShader);
        gl.AttachShader(program, vs);
        gl.AttachShader(program, fs);
        gl.LinkProgram(program);
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint linked = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        ok = linked != 0;
        gl.UseProgram(program);
        gl.Uniform1i(gl.GetUniformLocation(program, "u_texture"), 0);

        gl.GenTextures(1, &target);
        gl.BindTexture(GL_TEXTURE_2D, target);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetWidth, kTargetHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
        gl.GenFramebuffers(1, &fbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        ok = ok && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

        const auto pixels = makeSceneTexture();
        gl.ActiveTexture(GL_TEXTURE0);
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());

        vertices = makeSceneVertices();
        const std::vector<std::uint16_t> indices = makeSceneIndices();
        gl.GenVertexArrays(1, &vao);
        gl.BindVertexArray(vao);
        gl.GenBuffers(1, &vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl.BufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(SceneVertex), vertices.data(),
                      GL_DYNAMIC_DRAW);
        gl.GenBuffers(1, &ibo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), nullptr);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(8));
        gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex),
                               reinterpret_cast<void*>(16));
        for (GLuint i = 0; i < 3; ++i)
            gl.EnableVertexAttribArray(i);

        const RenderTargetBlendDesc blend = sceneBlend();
        (void)blend; // the same equation, written the OpenGL way:
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Viewport(0, 0, kTargetWidth, kTargetHeight);
    }
    ~PlainScene() {
        gl.DeleteBuffers(1, &vbo);
        gl.DeleteBuffers(1, &ibo);
        gl.DeleteVertexArrays(1, &vao);
        gl.DeleteTextures(1, &texture);
        gl.DeleteTextures(1, &target);
        gl.DeleteFramebuffers(1, &fbo);
        gl.DeleteProgram(program);
    }

    void frame(bool upload) {
        if (upload) {
            // As a 2-D renderer does: the frame's vertices go up again every frame.
            gl.BufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(SceneVertex), nullptr, GL_DYNAMIC_DRAW);
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, vertices.size() * sizeof(SceneVertex), vertices.data());
        }
        gl.ClearBufferfv(GL_COLOR, 0, kSceneClear);
        gl.DrawElementsBaseVertex(GL_TRIANGLES, kQuadCount * 6, GL_UNSIGNED_SHORT, nullptr, 0);
        gl.Finish();
    }

    const GlFunctions& gl;
    bool ok = false;
    GLuint program = 0, target = 0, fbo = 0, texture = 0, vao = 0, vbo = 0, ibo = 0;
    std::vector<SceneVertex> vertices;
};

void runPlain(benchmark::State& state, bool upload) {
    auto engine = GlEngine::createHeadless();
    if (!engine) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    PlainScene scene(engine->makeCurrent());
    if (!scene.ok) {
        state.SkipWithError("scene set-up failed");
        return;
    }
    scene.frame(upload); // warm-up
    for (auto _ : state)
        scene.frame(upload);
    state.SetLabel(engine->rendererName());
    state.counters["quads"] = kQuadCount;
}

void BM_PlainGlQuads(benchmark::State& state) {
    runPlain(state, true);
}
void BM_PlainGlQuadsStaticVertices(benchmark::State& state) {
    runPlain(state, false);
}

} // namespace

BENCHMARK(BM_PlainGlQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGlQuadsStaticVertices)->Unit(benchmark::kMillisecond)->UseRealTime();
