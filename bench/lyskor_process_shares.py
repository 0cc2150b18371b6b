#!/usr/bin/env python3
"""Shares of a whole Lyskor process by what its threads do, from a `perf
record --call-graph dwarf` of it (bench/lyskor_process.sh with
DVR_BENCH_PERF): each sample goes to the first part whose function stands in
its call chain, in the order of PARTS.

    bench/lyskor_process_shares.py FILE.data

Run it where the build's libraries are found under the paths the recording
saw (scripts/at_stable_path for a build made through the project's scripts).
libavcodec's own assembly often stops the unwinding: samples in its library
without a caller count as decoding apart."""
import collections
import subprocess
import sys

PARTS = [
    ("display thread (SDL present)", ("SdlBackend::Run",)),
    ("main window paint and timers", ("CLyskorDlg::",)),
    ("tile paint: conversion to the tile's size", ("CTileOverlay::ConvertPlanes", "CTileOverlay::Convert")),
    ("tile paint: caption text", ("CTileOverlay::PaintCaption",)),
    ("tile paint: copy, device contexts, regions, hand-over", ("CVideoTileWnd::OnPaint", "CTilePaintRounds::")),
    ("decoding (libavcodec)", ("YarvikDecoder::DecodePlanes",)),
    ("picture hand-over to the tiles", ("ZOziRORWnd::CallGeneral", "CLiveViewWnd::General")),
    ("decoding (libavcodec, not unwound)", ("libavcodec", "libavutil")),
    ("receiving and frame assembly", ("CNetSession::", "CStreamReceiver::")),
    ("window thread: waits, wake-ups, messages", ("GetMessage", "PeekMessage", "CWnd::RunModalLoop")),
]


def samples(data):
    out = subprocess.run(["perf", "script", "-i", data, "-F", "tid,ip,sym,dso", "--no-inline"],
                         capture_output=True, text=True, check=True).stdout
    chain = None
    for line in out.split("\n"):
        if not line.strip():
            if chain is not None:
                yield chain
            chain = None
        elif not line.startswith("\t"):
            chain = []
        elif chain is not None:
            chain.append(line.strip())
    if chain is not None:
        yield chain


def main():
    counts = collections.Counter()
    total = 0
    for chain in samples(sys.argv[1]):
        text = " ".join(chain)
        total += 1
        counts[next((name for name, marks in PARTS if any(m in text for m in marks)), "other")] += 1
    for name in [name for name, _ in PARTS] + ["other"]:
        print("%-55s %5.1f %%" % (name, 100.0 * counts[name] / max(total, 1)))
    print("samples", total)


if __name__ == "__main__":
    main()
