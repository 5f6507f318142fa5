-- The vocabulary of the effect description scripts. The program registers the native
-- types and state constructors before this runs; the loader sets factories.create_technique
-- and factories.create_pass before each effect script.

factories = {
    create_technique = function(name) end,
    create_pass = function(name) end,
}

strict_checks = true

local function raise(message, ...)
    error({ string.format(message, ...) }, 0)
end

function error_handler(err)
    if type(err) == "table" then
        for _, v in ipairs(err) do
            error_log(tostring(v))
        end
    else
        error_log(tostring(err))
    end
end

local function sorted_keys(t)
    local keys = {}
    for k in pairs(t) do
        keys[#keys + 1] = "'" .. tostring(k) .. "'"
    end
    table.sort(keys)
    return table.concat(keys, ", ")
end

-- Reading a key a table lacks is an error naming the caller's line and the possible keys.
local function enumeration(values)
    return setmetatable(values, {
        __index = function(t, key)
            local info = debug.getinfo(2, "Sl")
            raise("%s:%d: Constant '%s' is undefined. Possible values are: %s",
                info.short_src, info.currentline, tostring(key), sorted_keys(t))
        end,
    })
end

constant_types = enumeration {
    int = 0, ivec2 = 1, ivec3 = 2, ivec4 = 3, float = 4, vec2 = 5, vec3 = 6, vec4 = 7,
    mat2 = 8, mat23 = 9, mat24 = 10, mat3 = 11, mat32 = 12, mat34 = 13, mat4 = 14,
    mat42 = 15, mat43 = 16, sampler = 17,
}

filter = enumeration {
    nearest = 0, linear = 1, nearest_mipmap_nearest = 2, nearest_mipmap_linear = 3,
    linear_mipmap_nearest = 4, linear_mipmap_linear = 5,
}

wrap = enumeration { clamp = 0, normal_repeat = 1, mirrored_repeat = 2 }

blend_func = enumeration {
    zero = 0, one = 1, src_color = 2, one_minus_src_color = 3, dst_color = 4,
    one_minus_dst_color = 5, src_alpha = 6, one_minus_src_alpha = 7, dst_alpha = 8,
    one_minus_dst_alpha = 9,
}

blend_op = enumeration { add = 0, subtract = 1, rev_subtract = 2 }

color_mask = enumeration { red = 1, green = 2, blue = 4, alpha = 8, all = 15 }

comparision_func = enumeration {
    never = 0, less = 1, equal = 2, less_equal = 3, greater = 4, not_equal = 5,
    greater_equal = 6, always = 7,
}

stencil_op = enumeration {
    keep = 0, zero = 1, replace = 2, incr = 3, incr_wrap = 4, decr = 5, decr_wrap = 6,
    invert = 7,
}

fill_mode = enumeration { point = 0, wireframe = 1, solid = 2 }

cull_mode = enumeration { none = 0, front = 1, back = 2 }

shader_type = enumeration { vertex = 0, fragment = 1 }

bind_point = enumeration { vertex = 1, fragment = 2 }

function definitions(list)
    local result = EffectDefinitions.new()
    for _, element in ipairs(list or {}) do
        if type(element) == "table" then
            local value = element[2]
            if value == nil then
                result:add(tostring(element[1]), "")
            else
                result:add(tostring(element[1]), tostring(value))
            end
        else
            result:add(tostring(element), "")
        end
    end
    return result
end

local function shader(kind)
    return function(name)
        return function(parameters)
            if strict_checks then
                for k, v in pairs(parameters) do
                    local fine = (k == "definitions" and type(v) == "table")
                        or (type(k) == "number" and type(v) == "table" and v.is_source_block)
                    if not fine then
                        local info = debug.getinfo(2, "Sl")
                        raise("%s:%d: Invalid parameter '%s' of type %s. Possible values are: "
                            .. "definitions = {}, or list of source 'version' 'code' / file 'version' 'path'",
                            info.short_src, info.currentline, tostring(k), type(v))
                    end
                end
            end
            parameters.name = name
            parameters.type = kind
            return parameters
        end
    end
end

vertex_shader = shader(shader_type.vertex)
fragment_shader = shader(shader_type.fragment)

function source(version)
    return function(code)
        return { version = version, source = code, is_source_block = true }
    end
end

function file(version)
    return function(path)
        return { version = version, path = path, is_source_block = true }
    end
end

local current_technique = ""

function technique(name)
    current_technique = name
    local created = factories.create_technique(name)
    return function(parameters)
        if type(parameters) ~= "table" then
            raise("Invalid parameters type for a techinque '%s': a table is expected", name)
        end
        if strict_checks then
            for k in pairs(parameters) do
                if type(k) ~= "number" and k ~= "default" then
                    warning(string.format("Unknown parameter '%s' for technique '%s', technique supports "
                        .. "only 'default' parameter and a list of passes", tostring(k), name))
                end
            end
        end
        if parameters.default == true then
            created:setDefault()
        end
        for _, p in ipairs(parameters) do
            created:addPass(p)
        end
    end
end

local pass_handlers = {
    input_layout = function(p, value) p:setInputLayout(input_layout(value)) end,
    constant_layouts = function(p, value)
        for k, layout in pairs(value) do
            p:setConstantBufferLayout(k - 1, constants_layout(layout))
        end
    end,
    samplers = function(p, value)
        for k, state in pairs(value) do
            p:setSamplerState(k - 1, state)
        end
    end,
    default = function(p, value)
        if value == true then
            p:setDefault()
        end
    end,
    blend_state = function(p, value) p:setBlendState(value) end,
    rasterizer_state = function(p, value) p:setRasterizerState(value) end,
    depth_stencil_state = function(p, value) p:setDepthStencilState(value) end,
    definitions = function(p, value) p:setPassDefinitions(definitions(value)) end,
    shaders = function() end,
}

local kind_names = { [0] = "Vertex", [1] = "Fragment" }

local function add_shader(p, pass_name, s, versions)
    local kind = kind_names[s.type] or tostring(s.type)
    local where = string.format("%s shader '%s/%s/%s'", kind, current_technique, pass_name, tostring(s.name))
    for _, version in ipairs(versions) do
        for _, block in ipairs(s) do
            if block.version == version then
                local ok
                if block.source ~= nil then
                    ok = p:addShaderFromSource(s.name, s.type, definitions(s.definitions), block.source)
                elseif block.path ~= nil then
                    ok = p:addShaderFromFile(s.name, s.type, definitions(s.definitions), block.path)
                else
                    raise("%s has no source location defined.", where)
                end
                if not ok then
                    raise("%s compilation failed.", where)
                end
                return
            end
        end
    end
    raise("%s has no supported source versions. Possible versions are: %s", where, table.concat(versions, ", "))
end

function pass(name)
    local created = factories.create_pass(name)
    return function(parameters)
        if type(parameters) ~= "table" then
            raise("Invalid parameters type for a pass '%s': a table is expected", name)
        end
        if strict_checks then
            local unknown = false
            for k in pairs(parameters) do
                if type(k) == "number" or pass_handlers[k] == nil then
                    warning(string.format("Unknown parameter '%s' for pass '%s'", tostring(k), name))
                    unknown = true
                end
            end
            if unknown then
                warning("Passes support the following properties: " .. sorted_keys(pass_handlers))
            end
        end
        for k, value in pairs(parameters) do
            local handler = type(k) == "string" and pass_handlers[k] or nil
            if handler ~= nil and k ~= "shaders" then
                handler(created, value)
            end
        end
        if parameters.shaders == nil then
            raise("'shaders' block is missing from the pass definitions")
        end
        local versions = created:getPreferredShaderVersion()
        for _, s in ipairs(parameters.shaders) do
            add_shader(created, name, s, versions)
        end
        if not created:finalizePass() then
            raise("Failed to finalize pass '%s/%s'", current_technique, name)
        end
        return created
    end
end
