// SPDX-License-Identifier: MIT
// libFuzzer target for the registry export format: no input may crash, hang
// or leak, and whatever parses must print and parse back to the same values.
#include "platform/core/regformat.h"

#include <QHashSeed>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Platform::RegFormat;

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_regformat: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The same input takes the same paths in every process, so that a run
    // from a fixed seed repeats and a finding reproduces.
    QHashSeed::setDeterministicGlobalSeed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto document = parse(input);
    if (!document)
        return 0;

    const auto printed = print(*document);
    check(printed.has_value(), "a parsed document cannot be printed");
    const auto reparsed = parse(*printed);
    check(reparsed.has_value(), "a printed document does not parse");
    check(*reparsed == *document, "a printed document parses to other values");
    check(print(*reparsed) == printed, "printing is not stable");
    return 0;
}
