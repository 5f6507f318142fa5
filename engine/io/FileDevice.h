#pragma once

#include "engine/io/IODevice.h"

namespace F2::io {

// A device over a regular file, read and written at its position. Directories, pipes and other special
// files are refused when opening.
class FileDevice : public IODevice {
public:
    FileDevice() = default;
    ~FileDevice() override;
    FileDevice(const FileDevice&) = delete;
    FileDevice& operator=(const FileDevice&) = delete;

    // Modes: ReadOnly (an existing file), WriteOnly, both; OpenOrCreate or CreateOrTruncate make the file
    // when missing. Logs "Can't open file '{}': {}" and answers false when it cannot be opened.
    bool open(const std::string& path, std::uint32_t mode, bool extra = false) override;
    // As open, without the log line: 0, or the errno value of the failure.
    int openQuietly(const std::string& path, std::uint32_t mode);
    bool isOpen() const override { return m_fd >= 0; }
    // 0 when unknown.
    std::int64_t size() const override;
    // The file name after the last "/" while open, else the stored path.
    const std::string& name() const override;
    const std::string& path() const { return m_name; }
    bool isSequential() const override { return false; }
    bool seek(std::int64_t position) override;
    std::int64_t pos() const override;

    // Reads at `offset` without moving the position: the count read (fewer at the end), -1 on a read
    // error (logged as "Failed to read file '{}': {}").
    std::int64_t readAt(std::int64_t offset, void* buffer, std::int64_t count);
    // Pushes what was written to the disk.
    bool flush();

protected:
    std::int64_t readData(void* buffer, std::int64_t count) override;
    std::int64_t writeData(const void* buffer, std::int64_t count) override;
    std::int64_t peekData(void* buffer, std::int64_t count) override;
    void closeImpl() override;

private:
    int m_fd = -1;
    std::int64_t m_position = 0;
    std::string m_fileName;
};

} // namespace F2::io
