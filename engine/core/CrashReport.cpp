#include "engine/core/CrashReport.h"

#include <charconv>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2 {

namespace {

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr == text.data())
        return std::nullopt;
    return value;
}

// "key: value" → value, when the line starts with the key.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view key) {
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ':')
        return std::nullopt;
    auto value = line.substr(key.size() + 1);
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    return value;
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, std::string_view text) {
    const std::string valid = toValidUtf8(text);
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

} // namespace

std::string toValidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        }
        bool valid = length != 0 && i + length <= text.size();
        char32_t code = length ? lead & (0xFF >> (length + 1)) : 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

std::optional<CrashReport> CrashReport::parse(std::string_view text) {
    enum class Section { Header, Backtrace, Log, Done };
    CrashReport report;
    Section section = Section::Header;
    bool first = true;
    bool haveSignal = false;

    while (!text.empty() && section != Section::Done) {
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (first) {
            if (line != kMagic)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line == "end") {
            report.complete = true;
            section = Section::Done;
            continue;
        }
        if (line == "backtrace:") {
            section = Section::Backtrace;
            continue;
        }
        if (line == "log:") {
            section = Section::Log;
            continue;
        }
        switch (section) {
        case Section::Header:
            if (auto value = headerValue(line, "signal")) {
                const auto space = value->find(' ');
                auto number = parseInteger(value->substr(0, space));
                if (!number)
                    return std::nullopt;
                report.signal = static_cast<int>(*number);
                if (space != std::string_view::npos)
                    report.signalName = std::string(value->substr(space + 1));
                haveSignal = true;
            } else if (auto value = headerValue(line, "address")) {
                report.address = std::string(*value);
            } else if (auto value = headerValue(line, "time")) {
                report.time = parseInteger(*value).value_or(0);
            } else if (auto value = headerValue(line, "pid")) {
                report.pid = parseInteger(*value).value_or(0);
            } else if (auto value = headerValue(line, "release")) {
                report.release = std::string(*value);
            } else if (auto value = headerValue(line, "environment")) {
                report.environment = std::string(*value);
            } else if (auto value = headerValue(line, "user")) {
                report.userId = parseInteger(*value).value_or(0);
            }
            break;
        case Section::Backtrace:
            if (!line.empty())
                report.backtrace.emplace_back(line);
            break;
        case Section::Log:
            if (line.substr(0, kLogLinePrefix.size()) == kLogLinePrefix)
                report.logLines.emplace_back(line.substr(kLogLinePrefix.size()));
            break;
        case Section::Done:
            break;
        }
    }
    if (!haveSignal)
        return std::nullopt;
    return report;
}

std::string CrashReport::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("type");
    writer.String("crash");
    writer.Key("signal");
    writer.Int(signal);
    writer.Key("signal_name");
    writeString(writer, signalName);
    if (!address.empty()) {
        writer.Key("address");
        writeString(writer, address);
    }
    writer.Key("time");
    writer.Int64(time);
    writer.Key("pid");
    writer.Int64(pid);
    writer.Key("release");
    writeString(writer, release);
    writer.Key("environment");
    writeString(writer, environment);
    writer.Key("user_id");
    writer.Int64(userId);
    writer.Key("backtrace");
    writer.StartArray();
    for (const auto& frame : backtrace)
        writeString(writer, frame);
    writer.EndArray();
    writer.Key("log");
    writer.StartArray();
    for (const auto& line : logLines)
        writeString(writer, line);
    writer.EndArray();
    writer.Key("complete");
    writer.Bool(complete);
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace F2
