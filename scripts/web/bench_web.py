#!/usr/bin/env python3
"""The browser build's three budgets, measured in headless chromium on 127.0.0.1 (phone screen):
the first load's transferred size (every response of the first open, as the network sent it), the
time from navigation to the game's first frame, and the battle frame's logic (100 ninjas, 5
enemies, about 200 shurikens) in the page against the native benchmark of the same run."""
import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from test_web import free_port  # noqa: E402

BUDGET_BYTES = 8 * 1024 * 1024
BUDGET_FIRST_FRAME_S = 3.0
BUDGET_RATIO = 2.0


def first_load(url):
    b = cdp.Browser(port=free_port())
    try:
        b.phone()
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        b.send("Page.navigate", url=url)
        if not b.wait_for("window.srFirstFrame > 0", 60):
            raise SystemExit("bench-web: the game did not start")
        first_frame = b.eval("window.srFirstFrame") / 1000.0
        time.sleep(1.0)
        b.eval("1")
        sizes = {}
        urls = {}
        for e in b.events:
            if e.get("method") == "Network.responseReceived":
                urls[e["params"]["requestId"]] = e["params"]["response"]["url"]
            elif e.get("method") == "Network.loadingFinished":
                rid = e["params"]["requestId"]
                sizes[rid] = e["params"]["encodedDataLength"]
        parts = {}
        for rid, n in sizes.items():
            name = urls.get(rid, rid).split("?")[0].rsplit("/", 1)[-1] or "index.html"
            parts[name] = parts.get(name, 0) + n
        return first_frame, parts
    finally:
        b.close()


def battle_in_page(url):
    b = cdp.Browser(port=free_port())
    try:
        b.send("Page.navigate", url=url)
        if not b.wait_for("window.srBench", 180, 0.5):
            raise SystemExit("bench-web: the battle benchmark did not finish in the page:\n" + "\n".join(b.console[-10:]))
        return b.eval("window.srBench")
    finally:
        b.close()


def battle_native(build):
    exe = os.path.join(build, "bench_battle")
    out = subprocess.run([exe, "--benchmark_filter=BM_BattleFrame100NinjasAttacking$", "--benchmark_format=json",
                          "--benchmark_min_time=0.5"], capture_output=True, text=True,
                         env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
    if out.returncode != 0:
        raise SystemExit(f"bench-web: {exe} failed: {out.stderr[-500:]}")
    b = json.loads(out.stdout)["benchmarks"][0]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--native", default="build")
    a = ap.parse_args()
    port = free_port()
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "serve.py"), "--dir", a.dir,
                               "--port", str(port)], stdout=subprocess.PIPE, text=True)
    server.stdout.readline()
    failed = []
    try:
        first_frame, parts = first_load(f"http://127.0.0.1:{port}/?seed=1&lang=en")
        total = sum(parts.values())
        print("bench-web: first load, transferred (gzip):")
        for name, n in sorted(parts.items(), key=lambda kv: -kv[1]):
            print(f"bench-web:   {n / 1024:9.1f} KB  {name}")
        print(f"bench-web:   {total / 1024 / 1024:9.2f} MB  in all (budget 8 MB)")
        print(f"bench-web: navigation to the first game frame: {first_frame:.2f} s (budget 3 s)")
        if total > BUDGET_BYTES:
            failed.append("transferred size")
        if first_frame > BUDGET_FIRST_FRAME_S:
            failed.append("first frame")
        page = battle_in_page(f"http://127.0.0.1:{port}/bench/")
        native = battle_native(a.native)
        ratio = page["usPerFrame"] / native
        print(f"bench-web: battle frame logic ({page['ninjas']} ninjas, {page['enemies']} enemies, "
              f"{page['shurikens']:.0f} shurikens): page {page['usPerFrame']:.0f} us, native {native:.0f} us, "
              f"{ratio:.2f}x (budget 2x)")
        if ratio > BUDGET_RATIO:
            failed.append("battle frame")
    finally:
        server.terminate()
    if failed:
        print("bench-web: over budget: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
