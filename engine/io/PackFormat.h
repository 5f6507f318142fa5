#pragma once

#include <cstddef>
#include <cstdint>

// Layout of a resource pack ("res.vdat"). All numbers are little-endian.
//
//   header (16 bytes)
//     0  4  magic "VDAT"
//     4  u32 version (1)
//     8  u32 entry count
//    12  u32 directory size in bytes (the directory follows the header)
//   directory: entry count records, back to back, filling the directory exactly
//     0  u64 data size
//     8  u64 data offset, from the start of the pack
//    16  16 bytes MD5 of the data
//    32  name: UTF-8, not empty, terminated by one NUL byte
//   data: each entry's bytes at its offset, after the directory; the writer starts every
//   entry on a 16-byte boundary, fills the gaps with zeros and lists entries sorted by name.
namespace F2::io::pack {

inline constexpr char kMagic[4] = {'V', 'D', 'A', 'T'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kEntryFixedSize = 32;
// Fixed fields, at least one name byte and the terminator.
inline constexpr std::size_t kEntryMinSize = kEntryFixedSize + 2;
inline constexpr std::size_t kDataAlignment = 16;
inline constexpr char kDefaultName[] = "res.vdat";

} // namespace F2::io::pack
