#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// True when the UTF-8 path names an existing file or directory.
bool fileExists(const std::string& path);

// The path, one "/" (only when the path is not empty and does not already end with
// one) and the component.
std::string appendPathComponent(std::string_view path, std::string_view component);

// The whole file; empty after "Unable to load file: '{}': {}" when it cannot be read.
std::vector<std::uint8_t> loadFile(const std::string& path);

// loadFile without the log line, for callers that tell a missing file from one they cannot read: 0 on
// success, else the errno value of the step that failed (ENOENT: missing; EISDIR: a folder).
int readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Renames the file to the first of <path><suffix>, <path><suffix>.2, <path><suffix>.3 ... that does not
// exist, so that no earlier copy is replaced. The new path, or empty when the file could not be moved.
std::string moveAside(const std::string& path, std::string_view suffix);

// Replaces the file with the bytes: they go to a temporary file beside it that is then
// renamed over it, so readers see the old or the new contents, never a mix. With
// `flush`, the data reaches the disk before the rename. False after
// "Unable to save file: '{}': {}".
bool saveFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush = false);
bool saveFile(const std::string& path, std::string_view bytes, bool flush = false);

// saveFile without the log line, for callers that report failures themselves: 0 on
// success, else the errno value of the step that failed.
int replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush);

// The text of an errno value.
std::string errorText(int error);

// Runs after the temporary file is written and before it is renamed over the target,
// so a test can kill the process at the worst moment.
void setBeforeRenameHookForTesting(std::function<void()> hook);

} // namespace F2
