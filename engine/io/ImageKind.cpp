#include "engine/io/ImageKind.h"

#include "engine/base/AppContext.h"
#include "engine/io/FileSystem.h"
#include "engine/io/IODevice.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/io/ResourceManager.h"

#include <cstring>

namespace F2 {

ImageKind imageKindOfBytes(std::span<const std::uint8_t> head) {
    if (head.size() < 12)
        return ImageKind::Unknown;
    static const std::uint8_t png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static const std::uint8_t ico[4] = {0x00, 0x00, 0x01, 0x00};
    static const std::uint8_t jpeg[3] = {0xFF, 0xD8, 0xFF};
    if (std::memcmp(head.data(), png, sizeof png) == 0)
        return ImageKind::Png;
    if (std::memcmp(head.data(), ico, sizeof ico) == 0)
        return ImageKind::Ico;
    if (std::memcmp(head.data(), jpeg, sizeof jpeg) == 0)
        return ImageKind::Jpeg;
    if (std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WEBP", 4) == 0)
        return ImageKind::WebP;
    return ImageKind::Unknown;
}

ImageKind imageKindOfDevice(io::IODevice& device) {
    return imageKindOfBytes(device.peek(12));
}

ImageKind imageKindOfSource(MVDataSource& source) {
    const std::int64_t start = source.position();
    std::uint8_t head[12];
    std::int64_t got = 0;
    while (got < 12) {
        const std::int64_t n = source.read(head + got, 12 - got);
        if (n <= 0)
            break;
        got += n;
    }
    source.setPosition(start);
    source.applyPosition();
    return imageKindOfBytes({head, static_cast<std::size_t>(got)});
}

std::shared_ptr<MVDataSource> openImageSource(const std::string& name) {
    const ResourceManager* resources = AppContext::resources();
    const IResourcePackAccess* pack = resources ? resources->packAccess() : nullptr;
    if (pack && pack->hasPackEntry(name))
        return pack->openPackEntry(name);
    if (!name.empty() && fileExists(name))
        return std::make_shared<MVInputFileStream>(name, 0, MVDataSource::kToEnd);
    return nullptr;
}

ImageKind imageKindOfName(const std::string& name) {
    const auto source = openImageSource(name);
    return source ? imageKindOfSource(*source) : ImageKind::Unknown;
}

} // namespace F2
