#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

namespace F2::core::http::curl {

// Undoes the content encoding of one answer body as it arrives ("gzip", "x-gzip" or "deflate"; any other
// coding passes through). The transfer does this itself rather than letting libcurl do it, because
// libcurl reports a compressed body that was cut short as a complete, shorter one.
class ContentDecoder {
public:
    // The encodings offered in Accept-Encoding: those this decoder undoes.
    static constexpr const char* kAcceptedEncodings = "gzip, deflate";

    // `contentEncoding` is the answer's Content-Encoding value.
    explicit ContentDecoder(std::string_view contentEncoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Appends the decoded form of `bytes` to `out`; false when the data is not of its coding.
    bool feed(const char* bytes, std::size_t size, std::string& out);
    // True when the whole body was seen: a compressed stream reached its end (an empty body counts).
    bool isComplete() const;
    bool failed() const { return m_failed; }
    bool isPassThrough() const { return m_mode == Mode::None; }

private:
    enum class Mode { None, Gzip, Deflate };

    bool start(const char* bytes, std::size_t size);

    Mode m_mode = Mode::None;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
    bool m_sawBytes = false;
};

} // namespace F2::core::http::curl
