#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace F2::platform {

class Uuid {
public:
    static constexpr const char* kNilText = "00000000-0000-0000-0000-000000000000";

    // The nil UUID.
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes)
        : m_bytes(bytes) {}

    // A random (version 4) UUID from the system's random source; the nil UUID
    // after logging "Unable to create UUID: {}" when the source fails.
    static Uuid createRandom();
    // Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either case, with or without braces.
    static std::optional<Uuid> parse(std::string_view text);

    bool isNil() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }
    // 36 characters, groups 8-4-4-4-12, upper case unless asked otherwise.
    std::string toString(bool upperCase = true) const;

    bool operator==(const Uuid&) const = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace F2::platform
