-- Effects of some interface images: QR codes and the colour picker's palette.

local all_versions = { "glsl100es", "glsl110", "glsl140", "hlsl200", "hlsl0910", "metal11" }

local function files(name)
    local blocks = {}
    for _, version in ipairs(all_versions) do
        blocks[#blocks + 1] = file(version)("shaders/" .. version .. "/" .. name)
    end
    return blocks
end

local default_layout = {
    { "a_position", 0, false },
    { "a_color", 1, true },
    { "a_texCoord", 2, true },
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

local nearest_sampler = sampler_state {
    min_filter = filter.nearest,
    mag_filter = filter.nearest,
    wrap = { wrap.clamp, wrap.clamp },
}

local alpha_blend = blend_state {
    color = { source = blend_func.src_alpha, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    alpha = { source = blend_func.one, dest = blend_func.one_minus_src_alpha, op = blend_op.add },
    enabled = true,
}

local canvas_rasterizer = rasterizer_state {
    multisampling = true,
    scissors = true,
    depth_clip = true,
}

local function hsv_palette_pass()
    return pass "hsv_palette" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, texture_buffer },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader")),
            fragment_shader "hsv_palette" (files("hsv_palette.fshader")),
        },
    }
end

technique "ui" {
    pass "qr" {
        input_layout = default_layout,
        constant_layouts = { resolution_buffer, texture_buffer },
        samplers = { nearest_sampler },
        blend_state = alpha_blend,
        rasterizer_state = canvas_rasterizer,
        shaders = {
            vertex_shader "default" (files("default.vshader")),
            fragment_shader "qr" (files("qr.fshader")),
        },
    },
    hsv_palette_pass(),
}

-- The colour picker looks its palette up as a technique of its own.
technique "hsv_palette" {
    hsv_palette_pass(),
}
