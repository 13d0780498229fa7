#!/usr/bin/env python3
"""Zip archives in the forms common tools write, for the tests of the asset
managers' packages and of script archives. Every member is a Lua chunk that
returns a string, so a test can check an unpacked file or a required chunk.

  make_zips.py DIR   writes into DIR:
      py-forms.zip   Python's zipfile: stored.lua (ZIP_STORED),
                     deflate.lua (ZIP_DEFLATED) and bzip2.lua (ZIP_BZIP2)
      py-lzma.zip    ok.lua stored, then lzma.lua in ZIP_LZMA
      dos-names.zip  names without the UTF-8 flag, as older Windows tools
                     write them: caf<0x82>.lua (code page 437 for "café.lua")
                     and na<0xc3 0xaf>.lua (valid UTF-8, "naï.lua"); and
                     日本.lua, which Python writes with the UTF-8 flag
  and copies the archives of this folder that Debian's zip wrote
  (make_tool_zips.sh): zip-fz.zip, zip-bzip2.zip, zip-encrypted.zip;
      stub-py-forms.zip, stub-zip-fz.zip   py-forms.zip and zip-fz.zip (with
                     Zip64 records) after a shell script stub, their offsets
                     as written (counted from the archive's start)"""
import os
import shutil
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(text):
    return "return '%s'\n" % text


def make(directory):
    os.makedirs(directory, exist_ok=True)
    with zipfile.ZipFile(os.path.join(directory, "py-forms.zip"), "w") as z:
        z.writestr("stored.lua", chunk("stored"), compress_type=zipfile.ZIP_STORED)
        z.writestr("deflate.lua", chunk("deflate " * 10), compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("bzip2.lua", chunk("bzip2 " * 10), compress_type=zipfile.ZIP_BZIP2)
    with zipfile.ZipFile(os.path.join(directory, "py-lzma.zip"), "w") as z:
        z.writestr("ok.lua", chunk("ok"))
        z.writestr("lzma.lua", chunk("lzma"), compress_type=zipfile.ZIP_LZMA)
    # zipfile writes a name that is not ASCII as UTF-8 with the flag: these
    # are written as ASCII of the same length, and their bytes replaced in
    # the local and the central headers (the flag stays clear).
    raw = {"caf#.lua": b"caf\x82.lua", "na##.lua": "na\u00ef.lua".encode("utf-8")}
    path = os.path.join(directory, "dos-names.zip")
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("caf#.lua", chunk("dos"))
        z.writestr("na##.lua", chunk("utf-8 without the flag"))
        z.writestr("\u65e5\u672c.lua", chunk("utf-8 with the flag"))
    with open(path, "rb") as f:
        data = f.read()
    for placeholder, name in raw.items():
        assert data.count(placeholder.encode("ascii")) == 2
        data = data.replace(placeholder.encode("ascii"), name)
    with open(path, "wb") as f:
        f.write(data)
    for name in ("zip-fz.zip", "zip-bzip2.zip", "zip-encrypted.zip"):
        shutil.copy(os.path.join(HERE, name), directory)
    stub = b"#!/bin/sh\necho 'a program fused before the archive'\nexit 0\n"
    for name in ("py-forms.zip", "zip-fz.zip"):
        with open(os.path.join(directory, name), "rb") as f:
            archive = f.read()
        with open(os.path.join(directory, "stub-" + name), "wb") as f:
            f.write(stub + archive)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    make(sys.argv[1])
