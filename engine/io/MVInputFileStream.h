#pragma once

#include "engine/io/FileDevice.h"
#include "engine/io/MVDataSource.h"

#include <string>

namespace F2 {

// A data source over `length` bytes of a file from `offset` (MVDataSource::kToEnd: to
// the end). The range is clipped to the file as it is when the stream is made; a file
// that cannot be opened reads nothing.
class MVInputFileStream : public MVDataSource {
public:
    MVInputFileStream(std::string path, std::int64_t offset = 0, std::int64_t length = kToEnd);
    ~MVInputFileStream() override;
    MVInputFileStream(const MVInputFileStream&) = delete;
    MVInputFileStream& operator=(const MVInputFileStream&) = delete;

    std::int64_t read(void* buffer, std::int64_t count) override;
    bool setPosition(std::int64_t offset) override;
    bool applyPosition() override;
    void close() override;

    std::int64_t size() const override;
    std::int64_t position() const override;

    bool isOpen() const { return m_file.isOpen(); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    // The one way files are read: the stream is a window onto a file device.
    io::FileDevice m_file;
    std::int64_t m_start = 0;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
};

} // namespace F2
