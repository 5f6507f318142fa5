#pragma once

#include "engine/io/MVDataSource.h"

#include <memory>

namespace F2 {

// A data source over bytes in memory: its own copy, or a view kept alive by `owner`
// (a view without an owner must outlive the source, as the embedded pack does).
class MVMemoryDataSource : public MVDataSource {
public:
    explicit MVMemoryDataSource(std::vector<std::uint8_t> bytes);
    explicit MVMemoryDataSource(std::string bytes);
    explicit MVMemoryDataSource(std::span<const std::uint8_t> view, std::shared_ptr<const void> owner = {});

    std::int64_t read(void* buffer, std::int64_t count) override;
    bool setPosition(std::int64_t offset) override;
    bool applyPosition() override;
    void close() override;

    std::int64_t size() const override;
    std::int64_t position() const override;
    std::span<const std::uint8_t> contiguousBytes() const override;

private:
    std::shared_ptr<const void> m_owner;
    std::span<const std::uint8_t> m_bytes;
    std::int64_t m_position = 0;
    bool m_closed = false;
};

} // namespace F2
