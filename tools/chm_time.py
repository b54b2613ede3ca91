#!/usr/bin/env python3
"""Sets the two times chmcmd stamps into a .chm (the time of day of the
compile, in milliseconds) to the time of day of SOURCE_DATE_EPOCH, so that
two builds of one commit give the same guide. chmcmd reads no such variable.

  chm_time.py FILE.chm EPOCH

The times: the ITSF header's (big-endian, at 0x10) and the #SYSTEM file's
entry 10 (little-endian), found through the directory's PMGL chunks."""
import struct
import sys


def encint(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, pos


def system_file(data):
    """Offset and length of #SYSTEM in the file, from the directory."""
    if data[:4] != b"ITSF":
        raise ValueError("not a CHM file (no ITSF header)")
    version, header_length = struct.unpack_from("<II", data, 4)
    directory, directory_length = struct.unpack_from("<QQ", data, 0x48)
    content = struct.unpack_from("<Q", data, 0x58)[0] if version >= 3 else directory + directory_length
    if data[directory:directory + 4] != b"ITSP":
        raise ValueError("no ITSP directory header")
    itsp_length = struct.unpack_from("<I", data, directory + 8)[0]
    chunk_size = struct.unpack_from("<I", data, directory + 0x10)[0]
    chunks = directory + itsp_length
    for start in range(chunks, directory + directory_length, chunk_size):
        if data[start:start + 4] != b"PMGL":
            continue
        free = struct.unpack_from("<I", data, start + 4)[0]
        pos, end = start + 0x14, start + chunk_size - free
        while pos < end:
            name_length, pos = encint(data, pos)
            name = data[pos:pos + name_length]
            pos += name_length
            section, pos = encint(data, pos)
            offset, pos = encint(data, pos)
            length, pos = encint(data, pos)
            if name == b"/#SYSTEM":
                if section != 0:
                    raise ValueError("#SYSTEM is not in the uncompressed section")
                return content + offset, length
    raise ValueError("no #SYSTEM in the directory")


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    stamp = (epoch % 86400) * 1000
    data = bytearray(open(path, "rb").read())
    struct.pack_into(">I", data, 0x10, stamp)
    start, length = system_file(data)
    pos, end, found = start + 4, start + length, False
    while pos + 4 <= end:
        code, size = struct.unpack_from("<HH", data, pos)
        if code == 10 and size == 4:
            struct.pack_into("<I", data, pos + 4, stamp)
            found = True
        pos += 4 + size
    if not found:
        raise SystemExit(f"chm_time.py: {path}: #SYSTEM holds no time (entry 10)")
    open(path, "wb").write(data)


if __name__ == "__main__":
    main()
