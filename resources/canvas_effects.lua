-- The canvas's effect: every pass the canvas draws with.

local all_versions = { "glsl100es", "glsl110", "glsl140", "hlsl200", "hlsl0910", "metal11" }

-- Source blocks for `name` in every listed version (shaders/<version>/<name>), plus extras.
local function files(name, extra_versions)
    local blocks = {}
    for _, version in ipairs(all_versions) do
        blocks[#blocks + 1] = file(version)("shaders/" .. version .. "/" .. name)
    end
    for _, version in ipairs(extra_versions or {}) do
        blocks[#blocks + 1] = file(version)("shaders/" .. version .. "/" .. name)
    end
    return blocks
end

local function with(blocks, parameters)
    for _, block in ipairs(blocks) do
        parameters[#parameters + 1] = block
    end
    return parameters
end

local default_layout = {
    { "a_position", 0, false },
    { "a_color", 1, true },
    { "a_texCoord", 2, true },
}

local multitexture_layout = {
    { "a_position", 0, false },
    { "a_color", 1, true },
    { "a_texCoord0", 2, true },
    { "a_texCoord1", 3, true },
}

local uvclip_layout = {
    { "a_position", 0, false },
    { "a_limits", 1, true },
    { "a_texCoord", 2, true },
}

local path_fill_layout = {
    { "a_position", 0, false },
    { "a_color", 1, true },
}

local resolution_buffer = {
    name = "resolution",
    bind_points = bind_point.vertex,
    { "resolution", constant_types.vec4 },
}

local texture_buffer = {
    name = "texture",
    bind_points = bind_point.fragment,
    { "s_texture", constant_types.sampler },
}

local texture_multi_buffer = {
    name = "texture_multi",
    bind_points = bind_point.fragment,
    { "s_texture0", constant_types.sampler },
    { "s_texture1", constant_types.sampler },
}

local yuv_buffer = {
    name = "texture_multi",
    bind_points = bind_point.fragment,
    { "s_textureY", constant_types.sampler },
    { "s_textureU", constant_types.sampler },
    { "s_textureV", constant_types.sampler },
}

local gauss_filter_buffer = {
    name = "gauss_filter",
    bind_points = bind_point.vertex + bind_point.fragment,
    { "stepSize", constant_types.vec4 },
    { "weight", constant_types.vec4 },
    { "renderTargetBounds", constant_types.vec4 },
}

local linear_sampler = sampler_state {
    min_filter = filter.linear,
    mag_filter = filter.linear,
    wrap = { wrap.clamp, wrap.clamp },
}

local alpha_blend = blend_state {
    color = { source = blend_func.src_alpha, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    alpha = { source = blend_func.one, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    enabled = true,
}

local masked_blend = blend_state {
    color = { source = blend_func.zero, dest = blend_func.src_alpha, op = blend_op.add },
    alpha = { source = blend_func.zero, dest = blend_func.src_alpha, op = blend_op.add },
    enabled = true,
}

local premultiplied_blend = blend_state {
    color = { source = blend_func.one, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    enabled = true,
}

local alpha_multiply_blend = blend_state {
    color = { source = blend_func.zero, dest = blend_func.one, op = blend_op.add },
    alpha = { source = blend_func.zero, dest = blend_func.src_alpha, op = blend_op.add },
    enabled = true,
}

local inverse_alpha_multiply_blend = blend_state {
    color = { source = blend_func.zero, dest = blend_func.one, op = blend_op.add },
    alpha = { source = blend_func.zero, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    enabled = true,
}

local canvas_rasterizer = rasterizer_state {
    multisampling = true,
    scissors = true,
    depth_clip = true,
}

-- Kept for stroke stencilling; no pass uses it yet.
local stroke_depth_stencil = depth_stencil_state {
    stencil = {
        enabled = false,
        front_face = {
            fail_op = stencil_op.keep,
            depth_fail = stencil_op.replace,
            depth_pass = stencil_op.replace,
            func = comparision_func.not_equal,
        },
        read_mask = 255,
        write_mask = 255,
    },
}

local function sprite_pass(name, blend, fragment)
    return pass(name) {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, texture_buffer },
        samplers = { linear_sampler },
        blend_state = blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader")),
            fragment_shader(name) (files(fragment)),
        },
    }
end

local function text_fragment_files()
    local blocks = {}
    for _, version in ipairs({ "glsl100es", "glsl110", "glsl140", "glsl300es", "hlsl0910", "metal11" }) do
        blocks[#blocks + 1] = file(version)("shaders/" .. version .. "/text.fshader")
    end
    blocks[#blocks + 1] = file("hlsl200")("shaders/hlsl200/vertex_color_only.fshader")
    return blocks
end

technique "sprites" {
    sprite_pass("additive", alpha_blend, "color_add.fshader"),
    sprite_pass("multiplicative", alpha_blend, "color_mul.fshader"),
    sprite_pass("multiplicative_premultiplied", premultiplied_blend, "color_mul.fshader"),
    sprite_pass("blend", alpha_blend, "color_blend.fshader"),
    pass "text" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, texture_buffer },
        samplers = { linear_sampler },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader", { "glsl300es" })),
            fragment_shader "text" (text_fragment_files()),
        },
    },
    sprite_pass("color_mask", alpha_blend, "vertex_color_only.fshader"),
    sprite_pass("masked_blend", masked_blend, "color_mul.fshader"),
    sprite_pass("mul_alpha", alpha_multiply_blend, "mul_alpha.fshader"),
    sprite_pass("inv_mul_alpha", inverse_alpha_multiply_blend, "mul_alpha.fshader"),
}

technique "color" {
    pass "fill" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer },
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader")),
            fragment_shader "color_only" (files("color_only.fshader")),
        },
    },
}

technique "dual_texturing" {
    pass "mask" {
        input_layout = multitexture_layout,
        constant_layouts = { resolution_buffer, texture_multi_buffer },
        samplers = { linear_sampler, linear_sampler },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (with(files("default.vshader"), { definitions = { "DUAL_TEXTURING" } })),
            fragment_shader "dual_texturing_mask" (files("dual_texturing_mask.fshader")),
        },
    },
}

technique "tiled" {
    pass "uvclip" {
        input_layout = uvclip_layout,
        constant_layouts = { resolution_buffer, texture_buffer },
        samplers = { linear_sampler },
        blend_state = premultiplied_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "uvclip" (files("uvclip.vshader")),
            fragment_shader "uvclip" (files("uvclip.fshader")),
        },
    },
}

technique "path" {
    pass "fill" {
        input_layout = path_fill_layout,
        constant_layouts = { resolution_buffer },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "path_fill" (files("path_fill.vshader")),
            fragment_shader "path_fill" (files("path_fill.fshader")),
        },
    },
    pass "stroke" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "path_stroke" (files("path_stroke.vshader", { "hlsl300" })),
            fragment_shader "path_stroke" (files("path_stroke.fshader", { "hlsl300", "hlsl1000" })),
        },
    },
}

local function gauss_pass(name, lookups, horizontal)
    local vertex = files("blur.vshader")
    if horizontal then
        vertex.definitions = { "HORIZONTAL_PASS" }
    end
    return pass(name) {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, texture_buffer, gauss_filter_buffer },
        samplers = { linear_sampler },
        blend_state = premultiplied_blend,
        rasterizer_state = canvas_rasterizer,
        definitions = { { "LOOKUPS", lookups } },
        shaders = {
            vertex_shader "blur" (vertex),
            fragment_shader "blur" (files("blur.fshader")),
        },
    }
end

technique "gauss" {
    gauss_pass("horizontal.3", 3, true),
    gauss_pass("horizontal.5", 5, true),
    gauss_pass("horizontal.7", 7, true),
    gauss_pass("vertical.3", 3, false),
    gauss_pass("vertical.5", 5, false),
    gauss_pass("vertical.7", 7, false),
    gauss_pass("final", 1, false),
}

technique "video" {
    pass "yuv" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, yuv_buffer },
        samplers = { linear_sampler, linear_sampler, linear_sampler },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader")),
            fragment_shader "yuv" (files("yuv.fshader")),
        },
    },
}
