// Hybrid-graphics drivers look these up in the executable and pick the discrete adapter when set.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"), used)) std::uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) int AmdPowerXpressRequestHighPerformance = 1;
}

namespace F2 {

// Referenced by the program's entry so that the linker keeps this object file.
bool preferDiscreteGpu() {
    return NvOptimusEnablement == 1 && AmdPowerXpressRequestHighPerformance == 1;
}

} // namespace F2
