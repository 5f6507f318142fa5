#include "engine/renderer/gpu/GlFunctions.h"

#include "engine/base/Logger.h"

namespace F2::renderer::gpu {

bool GlFunctions::load(Lookup lookup) {
    bool complete = true;
#define ZR_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(lookup("gl" #name));                                                       \
    if (!name) {                                                                                             \
        F2::getLogger().error("OpenGL function gl{} is missing", #name);                                     \
        complete = false;                                                                                    \
    }
    ZR_GL_FUNCTIONS(ZR_GL_LOAD)
#undef ZR_GL_LOAD
    return complete;
}

} // namespace F2::renderer::gpu
