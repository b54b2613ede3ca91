// The save's record as recovery reads it, on any bytes: a file under the
// record's name may hold anything. The bytes are read as they are, then once
// more with their checksums made right, so that the checks behind them are
// reached too. A record read as whole or started must be one the save could
// have written: its fields within their bounds, its bytes given back unchanged.
#include <cstring>
#include <vector>

#include "save_protocol.h"

namespace {

void check(const uint8_t* data, size_t size) {
    SaveRecord record;
    const uint32_t bytes = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    const RecordState state = readSaveRecord(data, bytes, record);
    if (state == RecordState::Cut && (size >= sizeof(SaveRecordHead) || size < 8)) __builtin_trap();
    if (state != RecordState::Started && state != RecordState::Whole) return;
    if (std::memcmp(&record.head, data, sizeof record.head) != 0) __builtin_trap();
    const size_t name = strnlen(record.head.project, PATH_WIDTH);
    if (name == 0 || name == PATH_WIDTH) __builtin_trap();
    if (record.head.newData.present != 1 || record.head.oldProject.present > 1) __builtin_trap();
    if (state == RecordState::Whole &&
        (size != SAVE_RECORD_BYTES || std::memcmp(&record.tail, data + sizeof record.head, sizeof record.tail) != 0 ||
         record.tail.newProject.present != 1))
        __builtin_trap();
    if (state == RecordState::Started && (size < sizeof record.head || size >= SAVE_RECORD_BYTES)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    if (size < sizeof(SaveRecordHead) || size > SAVE_RECORD_BYTES) return 0;
    static std::vector<uint8_t> fixed;
    fixed.assign(data, data + size);
    const uint64_t head = checksum(CHECKSUM_START, fixed.data(), offsetof(SaveRecordHead, check));
    std::memcpy(fixed.data() + offsetof(SaveRecordHead, check), &head, sizeof head);
    if (size == SAVE_RECORD_BYTES) {
        const uint64_t tail = checksum(CHECKSUM_START, fixed.data(), sizeof(SaveRecordHead) + offsetof(SaveRecordTail, check));
        std::memcpy(fixed.data() + sizeof(SaveRecordHead) + offsetof(SaveRecordTail, check), &tail, sizeof tail);
    }
    check(fixed.data(), fixed.size());
    return 0;
}
