#!/usr/bin/env python3
"""The files of a release, made so that the same inputs always give the same bytes.

    release_files.py zip OUT.zip --epoch SECONDS FILE...
        A zip of the files, by their base names, in the order given: each entry dated SECONDS
        (UTC, the commit's time), with the attributes of a plain file made on Windows, and
        compressed at the highest level. No other time, owner or system detail goes in.
    release_files.py sums OUT FILE...
        SHA-256 sums of the files, one line each ("<hex>  <base name>", as sha256sum -c reads it).
    release_files.py compare A B
        Exit 0 when the two files are byte for byte the same. Otherwise says where they first
        differ: for zips, the first entry that differs; for Windows programs and their debug
        files (PE), the first differing header field or section, by name; exit 1.

Python's standard library only.
"""

import hashlib
import os
import struct
import sys
import time
import zipfile

# MS-DOS (FAT) as the system that made the entries: Windows reads their attributes as its own.
ZIP_SYSTEM_MSDOS = 0
FILE_ATTRIBUTE_ARCHIVE = 0x20


def make_zip(out, epoch, files):
    # A zip's times start in 1980; the entries carry the commit's time in UTC.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for path in files:
            info = zipfile.ZipInfo(os.path.basename(path), date_time=stamp)
            info.create_system = ZIP_SYSTEM_MSDOS
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED,
                                 compresslevel=9)
    os.replace(out + ".part", out)


def write_sums(out, files):
    lines = []
    for path in files:
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        lines.append(f"{digest}  {os.path.basename(path)}\n")
    with open(out, "w", newline="\n") as f:
        f.writelines(lines)


# ---------------------------------------------------------------------------------------------
# Where two PE files first differ.

def pe_regions(data):
    """The file's regions in file order, as (start, end, name); None when it is not a PE file."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if pe + 24 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        return None
    coff = pe + 4
    (_, sections, _, symbols_at, symbols, optional_size, _) = struct.unpack_from(
        "<HHIIIHH", data, coff)
    optional = coff + 20
    table = optional + optional_size
    strings_at = symbols_at + 18 * symbols if symbols_at else 0

    def section_name(raw):
        name = raw.rstrip(b"\0").decode("latin-1")
        # Long names (the debug sections') stand in the string table after the symbols.
        if name.startswith("/") and name[1:].isdigit() and strings_at:
            at = strings_at + int(name[1:])
            end = data.find(b"\0", at)
            if at < len(data) and end > at:
                return data[at:end].decode("latin-1")
        return name

    regions = [
        (0, pe, "DOS header and stub"),
        (pe, coff, "PE signature"),
        (coff, coff + 4, "COFF header (machine, number of sections)"),
        (coff + 4, coff + 8, "COFF header TimeDateStamp (the link time)"),
        (coff + 8, optional, "COFF header (symbol table, sizes, characteristics)"),
    ]
    if optional_size >= 68:
        # The checksum is at the same place in the 32- and 64-bit optional headers.
        regions += [
            (optional, optional + 64, "optional header"),
            (optional + 64, optional + 68, "optional header CheckSum"),
            (optional + 68, table, "optional header (data directories)"),
        ]
    else:
        regions.append((optional, table, "optional header"))
    regions.append((table, table + 40 * sections, "section table"))
    laid = []
    for i in range(sections):
        header = table + 40 * i
        if header + 40 > len(data):
            break
        name = section_name(data[header:header + 8])
        size, at = struct.unpack_from("<II", data, header + 16)
        if size and at:
            laid.append((at, at + size, f"section {name}"))
    regions += sorted(laid)
    if symbols_at:
        regions.append((symbols_at, len(data), "COFF symbol and string table"))
    return regions


def first_difference(a, b):
    n = min(len(a), len(b))
    for i in range(0, n, 4096):
        if a[i:i + 4096] != b[i:i + 4096]:
            for j in range(i, min(i + 4096, n)):
                if a[j] != b[j]:
                    return j
    return n if len(a) != len(b) else None


def describe_pe(a, b, label):
    at = first_difference(a, b)
    if at is None:
        return None
    where = "beyond the end of the shorter file"
    for start, end, name in pe_regions(a) or []:
        if start <= at < end:
            where = f"{name} (offset {at - start:#x} in it)"
            break
    return (f"{label}: first difference at byte {at:#x}, in {where}; "
            f"{len(a)} and {len(b)} bytes")


def describe(a, b, label):
    if a == b:
        return None
    if pe_regions(a) is not None and pe_regions(b) is not None:
        return describe_pe(a, b, label)
    if a[:4] == b"PK\3\4" and b[:4] == b"PK\3\4":
        import io
        za, zb = zipfile.ZipFile(io.BytesIO(a)), zipfile.ZipFile(io.BytesIO(b))
        names_a, names_b = za.namelist(), zb.namelist()
        if names_a != names_b:
            return f"{label}: the entries differ: {names_a} and {names_b}"
        for name in names_a:
            inner = describe(za.read(name), zb.read(name), f"{label}: {name}")
            if inner:
                return inner
        for ia, ib in zip(za.infolist(), zb.infolist()):
            fields = ("date_time", "external_attr", "create_system", "compress_type")
            for field in fields:
                if getattr(ia, field) != getattr(ib, field):
                    return f"{label}: {ia.filename}: {field} {getattr(ia, field)} and {getattr(ib, field)}"
        return f"{label}: same entries, different zip bytes at {first_difference(a, b):#x}"
    return f"{label}: first difference at byte {first_difference(a, b):#x}"


def main(argv):
    if len(argv) >= 4 and argv[1] == "zip" and argv[3] == "--epoch":
        make_zip(argv[2], int(argv[4]), argv[5:])
        return 0
    if len(argv) >= 3 and argv[1] == "sums":
        write_sums(argv[2], argv[3:])
        return 0
    if len(argv) == 4 and argv[1] == "compare":
        with open(argv[2], "rb") as f:
            a = f.read()
        with open(argv[3], "rb") as f:
            b = f.read()
        difference = describe(a, b, os.path.basename(argv[2]))
        if difference:
            print(difference)
            return 1
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
