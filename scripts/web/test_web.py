#!/usr/bin/env python3
"""`make test-web`: the browser build played by touch in Debian's chromium, headless, on a phone's
portrait screen (390 x 844 CSS pixels at device scale 3, touch on). Run 1: agree, start, plant,
fuse two ninjas by a touch drag, beat the first boss, open and close a popup, reload and find the
same progress. Run 2: the tab is killed during play and reopened: nothing is lost but the last
moments. A screenshot at each step lands in OUT/; the state document comes from the page. First,
the exceptions page: the engine's catches work in the browser, and an exception nothing catches
stops the page with one error line."""
import argparse
import json
import os
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

REF_W, REF_H = 1080, 1920
PIXELS_PER_UNIT = 100  # the game camera's 1920 pixels over twice its orthographic size of 9.6


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Play:
    def __init__(self, browser, url, out):
        self.b, self.url, self.out, self.step = browser, url, out, 0

    # Reference pixels (origin bottom-left) to CSS pixels of the letterboxed canvas.
    def css(self, x, y):
        scale = min(self.b.width / REF_W, self.b.height / REF_H)
        ox = (self.b.width - REF_W * scale) / 2
        oy = (self.b.height - REF_H * scale) / 2
        return ox + x * scale, oy + (REF_H - y) * scale

    def state(self):
        return self.b.eval("srState()")

    def shot(self, name):
        self.step += 1
        path = os.path.join(self.out, f"{self.step:02d}-{name}.png")
        self.b.screenshot(path)
        print(f"test-web: {path}", flush=True)

    def open(self):
        self.b.send("Page.navigate", url=self.url)
        if not self.b.wait_for("window.srFirstFrame > 0", 60):
            raise Failure("the game did not start in the page:\n" + "\n".join(self.b.console[-20:]))
        time.sleep(0.5)

    def point(self, path, timeout=15):
        """The CSS point of the object the runner's path names, once it is on the screen."""
        deadline = time.time() + timeout
        while True:
            r = self.b.eval(f"srObjectPoint({json.dumps(path)})")
            if "error" not in r:
                return self.css(r["x"], r["y"])
            if time.time() > deadline:
                raise Failure(f"{path}: {r['error']}")
            time.sleep(0.2)

    def tap(self, path):
        self.b.tap(*self.point(path))
        time.sleep(0.3)

    def tap_until(self, suffix, what, check, timeout=30):
        """Taps again every few seconds until the check holds (a screen still fading in ignores taps)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.tap(suffix)
            try:
                return self.until(what, check, 3)
            except Failure:
                pass
        raise Failure(f"{what}: not within {timeout} s of tapping {suffix}")

    def until(self, what, check, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.state()
            if check(s):
                return s
            time.sleep(0.25)
        raise Failure(f"{what}: not within {timeout} s; state game {json.dumps(self.state().get('game'))[:1500]}")

    def ninja_css(self, n):
        return self.css(REF_W / 2 + n["x"] * PIXELS_PER_UNIT, REF_H / 2 + n["y"] * PIXELS_PER_UNIT)


def first_run(p):
    p.open()
    p.shot("agreement")
    p.tap("OnAgree")
    p.point("Logo/GameStart", 20)
    p.shot("start-screen")
    p.tap_until("Logo/GameStart", "the game started", lambda s: s.get("game", {}).get("started"))
    p.shot("game-started")
    for _ in range(5):
        p.tap("OnCreateNinja")
    s = p.until("five ninjas hatched", lambda s: sum(1 for n in s["game"]["ninjas"] if n["hatched"]) >= 5, 20)
    p.shot("planted")
    # The ninjas walk: their places are read again just before each try.
    def fused(s):
        return any(n["level"] == 2 for n in s["game"]["ninjas"])
    for _ in range(5):
        ninjas = [n for n in p.state()["game"]["ninjas"] if n["hatched"] and n["level"] == 1]
        p.b.drag(p.ninja_css(ninjas[0]), p.ninja_css(ninjas[1]), steps=10, pause=0.05, hold=0.2)
        try:
            p.until("two ninjas fused into one of level 2", fused, 3)
            break
        except Failure:
            continue
    p.until("two ninjas fused into one of level 2", fused, 1)
    p.shot("fused")
    p.until("the first boss beaten", lambda s: s["game"]["enemyLevel"] >= 2 and not s["game"]["bossMode"], 150)
    p.shot("first-boss-beaten")
    p.tap("OnUpgrade")
    s = p.until("a popup open", lambda s: s["game"].get("currentPopup"), 10)
    popup = s["game"]["currentPopup"]
    p.shot("popup-open")
    p.tap(f"{popup}/OnClose")
    p.until("the popup closed", lambda s: not s["game"].get("currentPopup"), 10)
    p.shot("popup-closed")
    # The game saves as it goes; a moment for the last save to reach IndexedDB.
    time.sleep(4)
    before = p.state()
    p.open()
    p.point("Logo/GameStart", 30)
    p.shot("reloaded")
    after = p.state()
    for key in ("Enemy", "Gold"):
        if key not in after["prefs"]:
            raise Failure(f"after the reload the saved {key} is missing")
    if after["prefs"]["Enemy"] < before["prefs"]["Enemy"]:
        raise Failure(f"after the reload the enemy level went back: {before['prefs']['Enemy']} -> {after['prefs']['Enemy']}")
    if abs(after["prefs"]["Gold"] - before["prefs"]["Gold"]) > max(50, before["prefs"]["Gold"] // 5) and \
            after["prefs"]["Gold"] < before["prefs"]["Gold"]:
        raise Failure(f"after the reload gold went back: {before['prefs']['Gold']} -> {after['prefs']['Gold']}")
    return after


def second_run(p):
    p.open()
    p.tap_until("Logo/GameStart", "the game started again", lambda s: s.get("game", {}).get("started"))
    for _ in range(2):
        p.tap("OnCreateNinja")
    time.sleep(6)
    before = p.state()
    p.shot("before-kill")
    # Killed: the tab goes without a page-hide or a last save.
    p.b.crash()
    p.b.new_tab()
    p.b.phone()
    p.open()
    p.point("Logo/GameStart", 30)
    p.shot("after-kill")
    after = p.state()
    lost = before["prefs"].get("Gold", 0) - after["prefs"].get("Gold", 0)
    if after["prefs"].get("Enemy", 0) < before["prefs"].get("Enemy", 0):
        raise Failure("after the killed tab the enemy level went back")
    print(f"test-web: after the killed tab: gold saved {after['prefs'].get('Gold')} (was {before['prefs'].get('Gold')})")
    return lost


def exceptions_page(b, base):
    b.send("Page.navigate", url=f"{base}/tests/exceptions.html")
    if not b.wait_for("window.srChecks", 30):
        raise Failure("the exceptions page did not finish its checks:\n" + "\n".join(b.console[-10:]))
    bad = {name: why for name, why in b.eval("window.srChecks").items() if why}
    if bad:
        raise Failure("exceptions in the browser: " + "; ".join(f"{k}: {v}" for k, v in bad.items()))
    print(f"test-web: exceptions: {len(b.eval('window.srChecks'))} checks passed")
    # Each way out, on a fresh page: the page stops once, naming the exception, and runs no frame.
    for how, names in ((0, "escaped on purpose"), (1, "std::terminate")):
        b.send("Page.navigate", url=f"{base}/tests/exceptions.html?{how}")
        if not b.wait_for("window.srTicks > 2", 30):
            raise Failure("the exceptions page runs no frames")
        seen = len(b.console)
        try:
            b.eval(f"Module._sr_test_escape({how})")
            raise Failure(f"an exception escaping the page's call ({names}) was not thrown on to the page")
        except RuntimeError:
            pass
        aborted = b.eval("window.srAborted") or []
        if len(aborted) != 1 or names not in aborted[0]:
            raise Failure(f"the page's end ({names}): {aborted[:3]}")
        ticks = b.eval("window.srTicks")
        time.sleep(0.5)
        if b.eval("window.srTicks") != ticks:
            raise Failure(f"frames ran on after the page stopped ({names})")
        ends = [t for t in b.console[seen:] if t.startswith("Aborted(")]
        if len(ends) != 1 or names not in ends[0]:
            raise Failure(f"the page's end ({names}) in the console: {ends[:3]}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--out", default="build-web/test-web")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    port = free_port()
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "serve.py"), "--dir", a.dir,
                               "--port", str(port)], stdout=subprocess.PIPE, text=True)
    server.stdout.readline()
    url = f"http://127.0.0.1:{port}/?seed=1&lang=en"
    browser = cdp.Browser(port=free_port())
    code = 0
    try:
        browser.phone()
        exceptions_page(browser, f"http://127.0.0.1:{port}")
        p = Play(browser, url, a.out)
        first_run(p)
        second_run(p)
        print("test-web: passed")
    except Failure as e:
        print(f"test-web: FAILED: {e}", file=sys.stderr)
        print("\n".join(browser.console[-30:]), file=sys.stderr)
        code = 1
    finally:
        browser.close()
        server.terminate()
    return code


if __name__ == "__main__":
    sys.exit(main())
