#include "engine/io/MVMemoryDataSource.h"

#include <algorithm>
#include <cstring>

namespace F2 {

MVMemoryDataSource::MVMemoryDataSource(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    m_bytes = {owned->data(), owned->size()};
    m_owner = std::move(owned);
}

MVMemoryDataSource::MVMemoryDataSource(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    m_bytes = {reinterpret_cast<const std::uint8_t*>(owned->data()), owned->size()};
    m_owner = std::move(owned);
}

MVMemoryDataSource::MVMemoryDataSource(std::span<const std::uint8_t> view, std::shared_ptr<const void> owner)
    : m_owner(std::move(owner))
    , m_bytes(view) {}

std::int64_t MVMemoryDataSource::read(void* buffer, std::int64_t count) {
    if (m_closed || count <= 0) {
        return 0;
    }
    const std::int64_t left = size() - m_position;
    const std::int64_t n = std::min(count, left);
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

bool MVMemoryDataSource::setPosition(std::int64_t offset) {
    if (m_closed || offset < 0 || offset > size()) {
        return false;
    }
    m_position = offset;
    return true;
}

bool MVMemoryDataSource::applyPosition() {
    return !m_closed;
}

void MVMemoryDataSource::close() {
    m_closed = true;
    m_position = 0;
    m_bytes = {};
    m_owner.reset();
}

std::int64_t MVMemoryDataSource::size() const {
    return static_cast<std::int64_t>(m_bytes.size());
}

std::int64_t MVMemoryDataSource::position() const {
    return m_position;
}

std::span<const std::uint8_t> MVMemoryDataSource::contiguousBytes() const {
    return m_bytes;
}

} // namespace F2
