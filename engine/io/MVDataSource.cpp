#include "engine/io/MVDataSource.h"

namespace F2 {

MVDataSource::~MVDataSource() = default;

std::string MVDataSource::readAll() {
    std::string result;
    char block[kBlockSize];
    for (;;) {
        const std::int64_t got = read(block, kBlockSize);
        if (got <= 0) {
            break;
        }
        result.append(block, static_cast<std::size_t>(got));
        if (got < kBlockSize) {
            break;
        }
    }
    return result;
}

std::vector<std::uint8_t> MVDataSource::readAllBytes() {
    std::vector<std::uint8_t> result;
    std::uint8_t block[kBlockSize];
    for (;;) {
        const std::int64_t got = read(block, kBlockSize);
        if (got <= 0) {
            break;
        }
        result.insert(result.end(), block, block + got);
        if (got < kBlockSize) {
            break;
        }
    }
    return result;
}

} // namespace F2
