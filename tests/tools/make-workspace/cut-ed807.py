#!/usr/bin/env python3
"""Cuts a few entries out of a real full ED807 file, byte for byte, keeping its header.

    cut-ed807.py FULL.xml BIC... > CUT.xml

The entries keep the full file's order, whatever the order of the BICs given.
"""
import re
import sys

full = open(sys.argv[1], 'rb').read()
wanted = set(arg.encode() for arg in sys.argv[2:])
start = full.index(b'<BICDirectoryEntry ')
end = full.rindex(b'</ED807>')
entries = list(re.finditer(rb'<BICDirectoryEntry BIC="(\d{9})".*?</BICDirectoryEntry>', full[start:end], re.S))
missing = wanted - set(m.group(1) for m in entries)
if missing:
    sys.exit('not in the file: ' + ' '.join(sorted(b.decode() for b in missing)))
kept = b''.join(m.group(0) for m in entries if m.group(1) in wanted)
sys.stdout.buffer.write(full[:start] + kept + full[end:])
