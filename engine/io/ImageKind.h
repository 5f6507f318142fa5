#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace F2 {

class MVDataSource;
namespace io {
class IODevice;
}

// Image formats as the first 12 bytes tell them.
enum class ImageKind : std::int32_t { Png = 0, Ico = 1, Jpeg = 2, WebP = 3, Unknown = 4 };

// Unknown also when fewer than 12 bytes are given.
ImageKind imageKindOfBytes(std::span<const std::uint8_t> head);
// From the named entry of the embedded pack, or the file of that name when the pack has none.
ImageKind imageKindOfName(const std::string& name);
// From the open device's first 12 bytes, which stay unread.
ImageKind imageKindOfDevice(io::IODevice& device);
// From the source's next 12 bytes; the source's position is put back.
ImageKind imageKindOfSource(MVDataSource& source);

// The named entry of the embedded pack when the pack holds it, else the file on disk when it exists, else
// null. Nothing is logged.
std::shared_ptr<MVDataSource> openImageSource(const std::string& name);

} // namespace F2
