#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2::io {

// The base of the program's byte devices (files, standard streams, HTTP responses, local sockets).
// Reads and writes go through the device only while it is open; a closed device answers -1.
class IODevice {
public:
    static constexpr std::int64_t kBlockSize = 4096;

    virtual ~IODevice();

    // Open modes (flags, combined with |).
    static constexpr std::uint32_t ReadOnly = 2;
    static constexpr std::uint32_t WriteOnly = 4;
    static constexpr std::uint32_t ReadWrite = ReadOnly | WriteOnly;
    static constexpr std::uint32_t OpenOrCreate = 8;
    static constexpr std::uint32_t CreateOrTruncate = 0x10;

    virtual bool open(const std::string& path, std::uint32_t mode, bool extra = false);
    virtual bool isOpen() const = 0;
    // Calls closeImpl when open.
    virtual void close();
    // writeData when open, else -1.
    virtual std::int64_t write(const void* buffer, std::int64_t count);
    std::int64_t write(const std::vector<std::uint8_t>& bytes);
    // Repeats read in kBlockSize blocks until one returns 0 or less.
    virtual std::vector<std::uint8_t> readAllBytes();
    // readData when open, else -1.
    virtual std::int64_t read(void* buffer, std::int64_t count);
    std::vector<std::uint8_t> read(std::int64_t count);
    // -1: unknown.
    virtual std::int64_t size() const { return -1; }
    std::vector<std::uint8_t> peek(std::int64_t count);
    // peekData when open, else -1.
    virtual std::int64_t peek(void* buffer, std::int64_t count);
    std::vector<std::uint8_t> peekAll();
    virtual const std::string& name() const { return m_name; }
    // True when the device has no positions (a stream); its size is then unknown.
    virtual bool isSequential() const { return true; }
    virtual bool seek(std::int64_t position) { return false; }
    virtual std::int64_t pos() const { return 0; }
    std::uint32_t openMode() const { return m_openMode; }

protected:
    virtual std::int64_t readData(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t writeData(const void* buffer, std::int64_t count) = 0;
    // -1: the device cannot peek.
    virtual std::int64_t peekData(void* buffer, std::int64_t count) { return -1; }
    virtual void closeImpl() = 0;

    std::string m_name;
    std::uint32_t m_openMode = 0;
};

// Logs "IO error: {}: {}" at error level with the message and the text of errno; answers false.
bool reportIoError(const std::string& message);

} // namespace F2::io
