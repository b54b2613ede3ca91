// The record of a Test Menu drive, as the next start reads it back from the
// user's registry, where anything may have been written: a record read is
// written back as the same text, and always shows its own target.
#include <memory>

#include "fuzz_input.h"
#include "test_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text in a buffer of its exact size, so that a read beyond it is seen.
    FuzzInput in(data, size);
    std::unique_ptr<char[]> text(new char[size + 1]);
    const size_t length = in.text(text.get(), size + 1);
    TestDriveRecord record;
    if (!parseTestDriveRecord(text.get(), record)) return 0;
    FUZZ_CHECK(record.kind == TestDriveKind::Device || record.kind == TestDriveKind::Wine);
    FUZZ_CHECK(std::memchr(record.target, '\0', sizeof record.target) != nullptr && record.target[0] != '\0');
    static char written[TEST_RECORD_WIDTH];
    FUZZ_CHECK(formatTestDriveRecord(record, written));
    FUZZ_CHECK(std::strlen(written) == length && std::memcmp(written, text.get(), length) == 0);
    FUZZ_CHECK(sameTestDriveTarget(record.kind, record.target, record.target));
    return 0;
}
