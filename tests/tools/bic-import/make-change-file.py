#!/usr/bin/env python3
"""Writes the change file (InfoTypeCode SIRR) that turns the 2022-06-21 directory into the
2022-06-30 one: every entry added (ADDD) or changed (CHGD) as the later file holds it, in its
order, then every removed entry (DLTD) with its last content and ParticipantStatus PSDL.

    make-change-file.py > 20220630_ED807_changes.xml
"""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ENTRY = re.compile(rb'<BICDirectoryEntry BIC="(\d+)".*?</BICDirectoryEntry>')


def read(name):
    data = (HERE / name).read_bytes()
    head = data[:data.index(b'<BICDirectoryEntry')]
    return head, {m.group(1): m.group(0) for m in ENTRY.finditer(data)}, [m.group(1) for m in ENTRY.finditer(data)]


def with_change(entry, change):
    return entry.replace(b'<BICDirectoryEntry ', b'<BICDirectoryEntry ChangeType="' + change + b'" ', 1)


_, before, order_before = read('20220621_ED807_full.xml')
head, after, order_after = read('20220630_ED807_full.xml')
parts = [head.replace(b'InfoTypeCode="FIRR"', b'InfoTypeCode="SIRR"').replace(b'CreationReason="FCBD"',
                                                                            b'CreationReason="CIBD"')]
for bic in order_after:
    if bic not in before:
        parts.append(with_change(after[bic], b'ADDD'))
    elif before[bic] != after[bic]:
        parts.append(with_change(after[bic], b'CHGD'))
for bic in order_before:
    if bic not in after:
        parts.append(with_change(before[bic].replace(b'ParticipantStatus="PSAC"', b'ParticipantStatus="PSDL"'), b'DLTD'))
parts.append(b'</ED807>')
sys.stdout.buffer.write(b''.join(parts))
