#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Golden outputs of ondrix-cli: setups, SYX and MIDI files and info texts for
every model and a few edited setups and songs. `check` runs every command into
a scratch folder and compares each output with the stored one byte for byte;
`update` rewrites the stored outputs (only when a change of output is meant).

    golden.py check|update CLI GOLDEN_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

MODELS = ["MU80", "MU50", "DB50", "SW60", "LVL1"]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    """events: (delta, bytes) pairs; an end-of-track is appended."""
    body = b"".join(vlq(d) + e for d, e in events) + b"\x00\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, division, tracks):
    return (b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division)
            + b"".join(tracks))


def sysex(*data):
    payload = bytes(data) + b"\xF7"
    return b"\xF0" + vlq(len(payload)) + payload


def xg_change(hi, mid, lo, *data):
    return sysex(0x43, 0x10, 0x4C, hi, mid, lo, *data)


def xg_bulk(hi, mid, lo, data):
    count = len(data)
    body = [count >> 7, count & 0x7F, hi, mid, lo] + list(data)
    checksum = (-sum(body)) & 0x7F
    return sysex(0x43, 0x00, 0x4C, *body, checksum)


def tempo(us):
    return b"\xFF\x51\x03" + us.to_bytes(3, "big")


def song_parts():
    """Format 1, 480 ticks: XG on, parameter changes in every area, a part
    bulk dump, controllers, NRPN and RPN, bank and program changes, then notes."""
    t0 = track([
        (0, tempo(500000)),
        (0, b"\xFF\x03\x05Parts"),
        (0, xg_change(0x00, 0x00, 0x7E, 0x00)),
        (10, xg_change(0x00, 0x00, 0x04, 0x70)),            # master volume
        (0, xg_change(0x02, 0x01, 0x00, 0x01, 0x10)),       # reverb type
        (0, xg_change(0x02, 0x01, 0x20, 0x42, 0x08)),       # chorus type
        (0, xg_change(0x02, 0x01, 0x40, 0x05, 0x00)),       # variation type
        (0, xg_change(0x02, 0x01, 0x0C, 0x50)),             # reverb return
        (0, xg_change(0x08, 0x02, 0x0B, 0x30)),             # part 3 volume
        (0, xg_change(0x08, 0x04, 0x13, 0x20)),             # part 5 chorus send
        (0, xg_change(0x08, 0x05, 0x07, 0x02)),             # part 6 part mode
        (0, xg_change(0x08, 0x06, 0x04, 0x0A)),             # part 7 receive channel
        (0, xg_change(0x30, 0x24, 0x01, 0x48)),             # drum 1 key 36 level
        (0, xg_change(0x31, 0x26, 0x00, 0x44)),             # drum 2 key 38 pitch
        (0, xg_bulk(0x08, 0x09, 0x00, [0x00, 0x00, 0x05, 0x00, 0x09, 0x01, 0x00, 0x01])),
    ])
    t1 = track([
        (0, b"\xB0\x00\x00"), (0, b"\xB0\x20\x08"), (0, b"\xC0\x10"),
        (0, b"\xB0\x07\x5A"), (0, b"\xB0\x0A\x20"), (0, b"\xB0\x5B\x10"),
        (0, b"\xB0\x63\x01"), (0, b"\xB0\x62\x08"), (0, b"\xB0\x06\x50"),
        (0, b"\xB0\x65\x00"), (0, b"\xB0\x64\x00"), (0, b"\xB0\x06\x0C"),
        (0, b"\xB1\x00\x40"), (0, b"\xC1\x03"), (0, b"\xB1\x47\x50"),
        (0, b"\xB9\x07\x64"), (0, b"\xB9\x63\x18"), (0, b"\xB9\x62\x24"), (0, b"\xB9\x06\x30"),
        (480, b"\x90\x3C\x64"), (240, b"\x80\x3C\x00"),
        (0, b"\x91\x40\x50"), (480, b"\x81\x40\x00"),
    ])
    t2 = track([
        (0, b"\xB3\x07\x28"), (0, b"\xC3\x20"), (0, b"\xB3\x5D\x40"),
        (960, b"\x93\x30\x40"), (120, b"\x83\x30\x00"),
    ])
    return smf(1, 480, [t0, t1, t2])


def song_tempo():
    """Format 0, 96 ticks, tempo changes, drum bulk data and an effect dump."""
    t = track([
        (0, tempo(422535)),
        (0, xg_change(0x00, 0x00, 0x7E, 0x00)),
        (0, xg_bulk(0x02, 0x01, 0x00, [0x02, 0x00, 0x20, 0x40, 0x10, 0x20, 0x30, 0x40])),
        (0, xg_bulk(0x30, 0x2A, 0x00, [0x40, 0x40, 0x70, 0x40, 0x40, 0x40, 0x40, 0x40])),
        (0, xg_change(0x02, 0x40, 0x00, 0x02)),             # EQ type
        (0, b"\xB2\x07\x33"), (0, b"\xC2\x28"),
        (96, b"\x92\x3C\x50"), (48, tempo(333333)), (48, b"\x82\x3C\x00"),
        (96, tempo(600000)), (0, b"\x92\x3E\x50"), (96, b"\x82\x3E\x00"),
    ])
    return smf(0, 96, [t])


SONGS = {"parts.mid": song_parts, "tempo.mid": song_tempo}


def commands(inputs):
    """(output name, argument list) in order; earlier outputs feed later ones."""
    cmds = []
    for m in MODELS:
        cmds.append((f"new-{m}.XGS", ["new", "{out}", "--synth", m]))
        cmds.append((f"info-new-{m}.txt", ["info", "{golden:new-%s.XGS}" % m, "--synth", m]))
        for song in SONGS:
            base = song.split(".")[0]
            cmds.append((f"merge-{base}-{m}.XGS",
                         ["merge", "{input:%s}" % song, "-o", "{out}", "--synth", m]))
            cmds.append((f"info-{base}-{m}.txt",
                         ["info", "{golden:merge-%s-%s.XGS}" % (base, m), "--synth", m]))
        edited = "{golden:merge-parts-%s.XGS}" % m
        for content in ["edits", "xf", "sysex"]:
            cmds.append((f"mid-parts-{m}-{content}.mid",
                         ["mid", edited, "-o", "{out}", "--synth", m, "--content", content]))
        cmds.append((f"syx-parts-{m}.syx", ["syx", edited, "-o", "{out}"]))
    edited = "{golden:merge-parts-MU80.XGS}"
    cmds += [
        ("mid-parts-MU80-32.mid", ["mid", edited, "-o", "{out}", "--parts", "32"]),
        ("mid-parts-MU80-f0-96.mid",
         ["mid", edited, "-o", "{out}", "--format", "0", "--timebase", "96", "--tempo", "97.5"]),
        ("mid-parts-MU80-dev3.mid", ["mid", edited, "-o", "{out}", "--device", "3"]),
        ("syx-parts-MU80-part3.syx", ["syx", edited, "-o", "{out}", "--kind", "part", "--part", "3"]),
        ("syx-parts-MU80-drum6.syx", ["syx", edited, "-o", "{out}", "--kind", "drum", "--part", "6"]),
        ("merge-tempo-MU80-kept.XGS",
         ["merge", "{input:tempo.mid}", "-o", "{out}", "--mid", "{out2:merge-tempo-MU80-kept.mid}"]),
        ("merge-parts-into.XGS",
         ["merge", "{input:parts.mid}", "-o", "{out}", "--into", "{golden:merge-tempo-MU80.XGS}",
          "--mid", "{out2:merge-parts-into.mid}", "--content", "sysex"]),
    ]
    return cmds


def run(cli, work, golden_src, inputs):
    produced = []
    for name, args in commands(inputs):
        argv = [cli]
        for a in args:
            if a == "{out}":
                a = os.path.join(work, name)
            elif a.startswith("{out2:"):
                extra = a[6:-1]
                a = os.path.join(work, extra)
                produced.append(extra)
            elif a.startswith("{golden:"):
                a = os.path.join(work, a[8:-1])
            elif a.startswith("{input:"):
                a = os.path.join(inputs, a[7:-1])
            argv.append(a)
        res = subprocess.run(argv, capture_output=True)
        if name.endswith(".txt"):
            with open(os.path.join(work, name), "wb") as f:
                f.write(res.stdout)
        if res.returncode != 0:
            sys.exit(f"command failed ({res.returncode}): {' '.join(argv)}\n{res.stderr.decode()}")
        produced.append(name)
    return produced


def main():
    mode, cli, golden = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as tmp:
        inputs = os.path.join(tmp, "in")
        work = os.path.join(tmp, "out")
        os.makedirs(inputs)
        os.makedirs(work)
        for name, make in SONGS.items():
            with open(os.path.join(inputs, name), "wb") as f:
                f.write(make())
        produced = run(cli, work, golden, inputs)
        outdir = os.path.join(golden, "outputs")
        if mode == "update":
            shutil.rmtree(outdir, ignore_errors=True)
            os.makedirs(outdir)
            for name in produced:
                shutil.copy(os.path.join(work, name), outdir)
            print(f"golden: {len(produced)} outputs written")
            return
        bad = []
        for name in produced:
            want = os.path.join(outdir, name)
            if not os.path.exists(want):
                bad.append(f"{name}: no stored output")
                continue
            with open(want, "rb") as a, open(os.path.join(work, name), "rb") as b:
                wa, got = a.read(), b.read()
            if wa != got:
                at = next((i for i in range(min(len(wa), len(got))) if wa[i] != got[i]),
                          min(len(wa), len(got)))
                bad.append(f"{name}: differs at byte {at} (stored {len(wa)} bytes, now {len(got)})")
        stored = set(os.listdir(outdir))
        for extra in sorted(stored - set(produced)):
            bad.append(f"{extra}: stored but no longer produced")
        if bad:
            sys.exit("golden outputs changed:\n  " + "\n  ".join(bad))
        print(f"golden: {len(produced)} outputs unchanged")


if __name__ == "__main__":
    main()
