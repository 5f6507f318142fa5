#include "engine/json/JsonOutputStream.h"

namespace F2::json {

int64_t ByteArrayOutputStream::write(const char* data, int64_t count) {
    if (count > 0)
        m_bytes.insert(m_bytes.end(), reinterpret_cast<const uint8_t*>(data),
                       reinterpret_cast<const uint8_t*>(data) + count);
    return count;
}

int64_t StringOutputStream::write(const char* data, int64_t count) {
    if (count > 0)
        m_text.append(data, static_cast<size_t>(count));
    return count;
}

} // namespace F2::json
