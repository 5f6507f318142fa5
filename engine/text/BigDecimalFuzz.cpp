// libFuzzer entry for decimal parsing; not part of the normal build. Build with, for example:
//   clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. engine/text/BigDecimalFuzz.cpp \
//     engine/text/BigDecimal.cpp engine/text/BigInteger.cpp engine/base/Logger.cpp -lfmt
#include "engine/text/BigDecimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const dvcalc::BigDecimal value = dvcalc::BigDecimal::fromString(text.c_str());

    // Printing and reading back must give the same number; the specials print words that read as
    // zero, so they are checked by kind instead.
    const std::string printed = value.toString();
    const dvcalc::BigDecimal reread = dvcalc::BigDecimal::fromString(printed.c_str());
    if (value.specialKind() == dvcalc::SpecialKind::Finite) {
        if (reread.compare(value) != dvcalc::CompareResult::Equal) {
            std::abort();
        }
    } else if (reread.compare(dvcalc::BigDecimal()) != dvcalc::CompareResult::Equal) {
        std::abort();
    }

    // Arithmetic on whatever was parsed must stay well defined.
    dvcalc::BigDecimal work = value;
    work.add(reread).multiply(value).divide(value);
    work.rescale(-19, dvcalc::RoundingMode::HalfAwayFromZero);
    (void)work.toDouble();
    (void)work.toInt64Scaled(6);
    (void)work.hash();
    return 0;
}
