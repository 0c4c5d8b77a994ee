#!/usr/bin/env python3
"""Prints the rows of kCrcmodValues in crc_catalogue_test.cpp: the CRC of the test's second
input by python3-crcmod, for every catalogue model that crcmod can express (widths 8, 16, 24,
32 and 64, refin equal to refout). Run it from the repository's top folder after a change of
the catalogue or of the input:
    python3 tests/checksum/crcmod_values.py
"""
import re

import crcmod

SECOND_INPUT = bytes((i * 167 + 13) & 0xFF for i in range(1003))


def reflect(value, width):
    return int(format(value, '0%db' % width)[::-1], 2)


def models():
    text = open('src/checksum/crc_catalogue.cpp').read()
    pattern = r'CatalogueModel\{"([^"]+)", "[^"]*", \{(\d+), (0x[0-9a-f]+), (0x[0-9a-f]+), (true|false), (true|false), (0x[0-9a-f]+)\}'
    for name, width, poly, init, refin, refout, xorout in re.findall(pattern, text):
        yield name, int(width), int(poly, 16), int(init, 16), refin == 'true', refout == 'true', int(xorout, 16)


for name, width, poly, init, refin, refout, xorout in models():
    if width not in (8, 16, 24, 32, 64) or refin != refout:
        continue
    # crcmod starts from the value of an empty message: init as the register holds it
    # (reflected for a reflected model), XORed with xorout.
    start = (reflect(init, width) if refin else init) ^ xorout
    crc = crcmod.mkCrcFun(poly | (1 << width), initCrc=start, rev=refin, xorOut=xorout)
    print('    {"%s", 0x%0*x},' % (name, (width + 3) // 4, crc(SECOND_INPUT)))
