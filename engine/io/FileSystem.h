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

// Copies the file with its permissions, replacing an existing target only with `overwrite`. False after
// "Unable to copy file '{}' to '{}': {}".
bool copyFile(const std::string& source, const std::string& target, bool overwrite);

// Replaces the file with the bytes: they go to a temporary file beside it that is then
// renamed over it, so readers see the old or the new contents, never a mix. With
// `flush`, the data reaches the disk before the rename. False after
// "Unable to save file: '{}': {}".
bool saveFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush = false);
bool saveFile(const std::string& path, std::string_view bytes, bool flush = false);

// saveFile without the log line, for callers that report failures themselves: 0 on
// success, else the errno value of the step that failed.
int replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush);

// True when the path names an existing directory (symbolic links followed).
bool directoryExists(const std::string& path);
// Makes the directory and every missing parent; true at once when the path exists. Logs "Unable to
// create directory '{}': {}" for the level that fails.
bool createDirectories(const std::string& path);
// Makes one directory (parents must exist); true when it exists as a directory afterwards.
bool createDirectory(const std::string& path);
// Deletes the directory with everything in it (symbolic links inside are removed, never followed);
// true when it was a directory and is gone, else false after "Can't remove dir '{}': {}".
bool removeDirectory(const std::string& path);
// False, logged, when the file cannot be deleted.
bool removeFile(const std::string& path);
// Size in bytes; 0 after "Unable to get file size: '{}': {}".
std::int64_t fileSize(const std::string& path);
// zlib's CRC-32 of the whole file, read in blocks of 4096 bytes; 0 for an empty or unreadable file.
std::uint32_t fileCrc32(const std::string& path);
// The names in a directory, "." and ".." included, in the order the system lists them.
std::vector<std::string> listDirectory(const std::string& path);
// The lexically normal form of a path ("." and ".." folded, separators single); an empty path stays empty.
std::string normalizePath(std::string_view path);
// The folder part of a path, up to and including its last "/"; empty without one.
std::string parentPath(std::string_view path);
// The text after the last "/" (leading white space ignored), or the whole path without one.
std::string fileNameOf(std::string_view path);
// The last component, "/" and "\" both separating; the path unchanged when it has neither.
std::string pathFileName(std::string_view path);
// Every decimal digit replaced by one of ten fixed letters; other bytes unchanged. File names depend on
// it, so the letters never change.
std::string digitsToLetters(std::string_view text);

// Makes the directory (and its parents) for this user only when it is missing, then answers whether it
// is a real directory (no symbolic link) that this user owns and no one else may write. Files read back
// from such a folder can be trusted as the program's own. Logs nothing: callers say what they skip.
bool ensurePrivateDirectory(const std::string& path);

// The text of an errno value.
std::string errorText(int error);

// Runs after the temporary file is written and before it is renamed over the target,
// so a test can kill the process at the worst moment.
void setBeforeRenameHookForTesting(std::function<void()> hook);

} // namespace F2
