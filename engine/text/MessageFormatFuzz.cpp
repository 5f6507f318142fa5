// libFuzzer entry for the message parser and formatter; built by the ZR_FUZZ build (tools/fuzz.sh).
#include "engine/text/FormatStringContext.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/MessageParser.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

using namespace F2;
using namespace F2::l10n;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryPool pool;
    details::MessageParser parser(pool);
    parser.parse(reinterpret_cast<const char*>(data), size);
    if (parser.failed()) {
        // A failed parse must say where, and must not leave parts behind.
        if (parser.root() || parser.error().rfind("Unexpected token '", 0) != 0)
            __builtin_trap();
        return 0;
    }

    // Each argument slot and the usual names get a value of a different kind, so that every style
    // meets numbers, texts, durations, time points and missing values.
    FormatStringContext context;
    // A symbol first, a symbol after the number, and the currency with the most decimals.
    const char* currencies[] = {"USD", "RUB", "ETH"};
    context.setCurrency(currencies[(size / 2) % 3]);
    context.setTimeOffset(size % 3 ? 10800 : -86400);
    context.addArgument(std::int64_t(size) - 3);
    context.addArgument(std::string("male"));
    context.addArgument(-1234.5678);
    context.addArgument(std::chrono::milliseconds(3661234));
    context.addArgument(ModelValue());
    context.addArgument(std::int64_t(1) << 62);
    // Amounts that are not numbers, infinite, or beyond every integer type.
    context.addArgument(std::numeric_limits<double>::quiet_NaN());
    context.addArgument(std::numeric_limits<double>::infinity());
    context.addArgument(-std::numeric_limits<double>::infinity());
    context.addArgument(1e300);
    context.addArgument(-9.3e18);
    context.setArgument("count", 21);
    context.setArgument("ticker", std::string("EURUSD"));
    context.setArgument("at", std::chrono::system_clock::time_point(std::chrono::seconds(1704412800)));
    for (const char* locale : {"en_US", "ru_RU", "hi_IN"}) {
        context.setLocale(locale);
        details::OutputBuffer out;
        details::formatParts(parser.root(), out, context);
    }
    return 0;
}
