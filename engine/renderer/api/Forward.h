#pragma once

#include <string>
#include <utility>
#include <vector>

namespace F2::renderer::api {

class IResource;
class IImage;
class ITexture2D;
class IBuffer;
class IFramebuffer;
class IStreamSource;
class IVertexLayout;
class IResourceStateListener;
class IDeviceStateListener;
class IDevice;
class IDeviceQueue;
class ISwapChain;
class IDebugInterface;
class IBlendState;
class IDepthStencilState;
class IRasterizerState;
class ISamplerState;
class ICommandBuffer;
class ICommandBufferBuilder;
class IEffect;
class IEffectTechnique;
class IEffectPass;

// Preprocessor definitions of an effect, pass or shader: ordered (name, value) pairs; an empty value defines
// the name without a value. Appending never replaces an earlier pair of the same name.
using EffectDefinitions = std::vector<std::pair<std::string, std::string>>;

} // namespace F2::renderer::api
