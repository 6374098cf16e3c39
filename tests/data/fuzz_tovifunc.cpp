/*
 * Decodes each libFuzzer input as UTF-8 and checks it. Any reported problem goes to stderr and
 * aborts, so the fuzzer records that input as a crash.
 */
#include "tovifunc_fuzz_check.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString problem = vt::test::CheckTovifuncInput(QString::fromUtf8(bytes));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        std::abort();
    }
    return 0;
}
