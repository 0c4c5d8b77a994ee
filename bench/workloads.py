#!/usr/bin/env python3
"""Writes the deterministic workloads of bench/peers.sh into a folder.

W1  dense image from address 0, as BIN and as HEX with 16-byte records (4 and 16 MiB)
W2  1 MiB at 0x08000000 with a few gaps, as HEX (an STM32 image)
W3  two equal 128 MiB BIN files
W4  two BIN files differing at every 16th byte (4 and 16 MiB)
W5  two 4 MiB HEX files differing in 1 % of the bytes, one with 32-byte records and one
    with 16-byte records, and the first one again with its records shuffled
W6  the images of W1 as Motorola S-records (S2, 16-byte records) and the image of W2 as
    S3 records of 32 bytes, as linkers' objcopy steps write them
W7  three 8 MiB HEX images to merge: a bootloader region at 0x08000000, an application
    at 0x08800000 and a data partition at 0xF0000000, almost 4 GiB apart
"""

import random
import sys
from pathlib import Path

MIB = 1 << 20


def image_bytes(seed, size):
    return random.Random(seed).randbytes(size)


def hex_lines(chunks, record_size):
    """Intel HEX lines for (address, bytes) chunks that start at multiples of the record
    size, so that no record crosses a 64 KiB boundary; a type-04 record wherever the
    upper half of the address changes."""
    upper = 0
    for address, data in chunks:
        assert address % record_size == 0
        for start in range(0, len(data), record_size):
            at = address + start
            if at >> 16 != upper:
                upper = at >> 16
                yield record(0x04, 0, upper.to_bytes(2, "big"))
            yield record(0x00, at & 0xFFFF, data[start:start + record_size])


def record(kind, offset, data):
    body = bytes([len(data), offset >> 8, offset & 0xFF, kind]) + data
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


def srec_lines(chunks, record_size, kind):
    """S-record lines of type S1, S2 or S3 for (address, bytes) chunks, a header first and
    the count and end records last."""
    width = kind + 1
    count = 0
    yield srec(0, 0, 2, b"bench")
    for address, data in chunks:
        for start in range(0, len(data), record_size):
            yield srec(kind, address + start, width, data[start:start + record_size])
            count += 1
    yield srec(5, count & 0xFFFF, 2, b"") if count <= 0xFFFF else srec(6, count, 3, b"")
    yield srec(10 - kind, 0, width, b"")


def srec(kind, field, width, data):
    body = bytes([width + len(data) + 1]) + field.to_bytes(width, "big") + data
    return f"S{kind}" + (body + bytes([~sum(body) & 0xFF])).hex().upper()


def write_lines(path, lines):
    Path(path).write_text("\r\n".join(lines) + "\r\n", newline="")


def write_hex(path, lines):
    Path(path).write_text("\r\n".join(list(lines) + [":00000001FF"]) + "\r\n", newline="")


def main(folder):
    out = Path(folder)
    for mib in (4, 16):
        data = image_bytes(1, mib * MIB)
        (out / f"w1-{mib}.bin").write_bytes(data)
        write_hex(out / f"w1-{mib}.hex", hex_lines([(0, data)], 16))
        write_lines(out / f"w1-{mib}.srec", srec_lines([(0, data)], 16, 2))

    stm32 = image_bytes(2, MIB)
    gaps = [(0x08000000 + start, stm32[start:end])
            for start, end in ((0, 0x30000), (0x30400, 0x80000), (0x80100, 0xC0000), (0xC2000, MIB))]
    write_hex(out / "w2.hex", hex_lines(gaps, 16))
    write_lines(out / "w2.s37", srec_lines(gaps, 32, 3))

    equal = image_bytes(3, 128 * MIB)
    (out / "w3-a.bin").write_bytes(equal)
    (out / "w3-b.bin").write_bytes(equal)

    for mib in (4, 16):
        data = image_bytes(4, mib * MIB)
        other = bytearray(data)
        for a in range(0, len(other), 16):
            other[a] ^= 0x5A
        (out / f"w4-{mib}-a.bin").write_bytes(data)
        (out / f"w4-{mib}-b.bin").write_bytes(bytes(other))

    data = image_bytes(5, 4 * MIB)
    other = bytearray(data)
    for a in random.Random(6).sample(range(len(other)), len(other) // 100):
        other[a] ^= 0xFF
    lines = list(hex_lines([(0, data)], 32))
    write_hex(out / "w5-a.hex", lines)
    write_hex(out / "w5-b.hex", hex_lines([(0, bytes(other))], 16))
    # Every data record gets its own type-04 record, so the shuffled file means the same.
    shuffled = []
    upper = "0000"
    for line in lines:
        if line[7:9] == "04":
            upper = line[9:13]
        else:
            shuffled.append((record(0x04, 0, bytes.fromhex(upper)), line))
    random.Random(7).shuffle(shuffled)
    write_hex(out / "w5-shuffled.hex", (line for pair in shuffled for line in pair))

    for seed, name, address in ((8, "a", 0x08000000), (9, "b", 0x08800000), (10, "c", 0xF0000000)):
        write_hex(out / f"w7-{name}.hex", hex_lines([(address, image_bytes(seed, 8 * MIB))], 16))


if __name__ == "__main__":
    main(sys.argv[1])
