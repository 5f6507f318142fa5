#include "engine/net/curl/ContentDecoder.h"

#include "engine/net/http/Headers.h"
#include "engine/text/StringUtils.h"

#include <zlib.h>

namespace F2::core::http::curl {

ContentDecoder::ContentDecoder(std::string_view contentEncoding) {
    const std::string coding = trimWhitespace(contentEncoding);
    if (headerNameEquals(coding, "gzip") || headerNameEquals(coding, "x-gzip"))
        m_mode = Mode::Gzip;
    else if (headerNameEquals(coding, "deflate"))
        m_mode = Mode::Deflate;
}

ContentDecoder::~ContentDecoder() {
    if (m_started)
        inflateEnd(m_stream.get());
}

bool ContentDecoder::start(const char* bytes, std::size_t size) {
    m_stream = std::make_unique<z_stream_s>();
    int windowBits = 15 + 16; // gzip
    if (m_mode == Mode::Deflate) {
        // "deflate" is meant to be zlib-wrapped, but servers send raw deflate too.
        const bool zlibHeader =
            size >= 2 && (static_cast<unsigned char>(bytes[0]) & 0x0F) == 8 &&
            ((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1])) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }
    if (inflateInit2(m_stream.get(), windowBits) != Z_OK)
        return false;
    m_started = true;
    return true;
}

bool ContentDecoder::feed(const char* bytes, std::size_t size, std::string& out) {
    if (m_failed)
        return false;
    if (size == 0)
        return true;
    if (m_mode == Mode::None) {
        out.append(bytes, size);
        return true;
    }
    m_sawBytes = true;
    if (m_ended)
        return true; // bytes after the end of the stream are ignored
    if (!m_started && !start(bytes, size)) {
        m_failed = true;
        return false;
    }
    z_stream_s& z = *m_stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    z.avail_in = static_cast<uInt>(size);
    char buffer[16384];
    while (z.avail_in > 0 && !m_ended) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        if (rc == Z_STREAM_END) {
            m_ended = true;
        } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_in == 0)) {
            m_failed = true;
            return false;
        }
    }
    // Output may still be pending inside zlib with no input left.
    while (!m_ended) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - z.avail_out;
        out.append(buffer, produced);
        if (rc == Z_STREAM_END)
            m_ended = true;
        else if (rc == Z_BUF_ERROR || produced == 0)
            break;
        else if (rc != Z_OK) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool ContentDecoder::isComplete() const {
    return !m_failed && (m_mode == Mode::None || !m_sawBytes || m_ended);
}

} // namespace F2::core::http::curl
