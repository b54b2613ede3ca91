// A file as the readers of what files say see it: its size and reads at
// offsets they choose, each into a buffer of theirs. The glue reads through
// kernel32, the tests and fuzz targets from memory.
#pragma once

#include <cstddef>
#include <cstdint>

class FileBytes {
public:
    virtual uint64_t size() const = 0;
    // At most `length` bytes from `offset`; how many were read (fewer at the
    // end, none past it or when the file cannot be read).
    virtual size_t read(uint64_t offset, uint8_t* buffer, size_t length) = 0;

protected:
    ~FileBytes() = default;
};

// Bytes in memory as a file.
class MemoryBytes final : public FileBytes {
public:
    MemoryBytes(const uint8_t* bytes, size_t length) : bytes(bytes), length(length) {}
    uint64_t size() const override { return length; }
    size_t read(uint64_t offset, uint8_t* buffer, size_t count) override;

private:
    const uint8_t* bytes;
    size_t length;
};
