#!/usr/bin/env python3
"""The kiosk beside a browser kiosk (chromium --kiosk) showing equivalent pages.

Both run in turn under one private Xvfb (1920x1080x24, software rendering), alternating, and
the script prints per run and as medians:
  first frame   start of the process to the first frame showing the program: two probe
                pixels (the page background and the first button) read through Xlib every
                2 ms until both carry the program's colours;
  PSS           proportional set size summed over the process tree, 3 s after the first
                frame;
  CPU           CPU time of the process tree over 10 s of a page with a clock and a
                scrolling marquee, in percent of one core;
  entrance p95  the frame p95 of each page entrance onto a page of 30 components, from
                bench_presentation_shell_bench (our side only: the browser has no entrances).

Usage: bench/kiosk_compare/kiosk_compare.py [--build build] [--runs 3]
Installs chromium on first use (apt-get). Needs Xvfb (the project's setup installs it).
"""
import argparse
import ctypes
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1920, 1080

# The pages, described once and written both as a program and as HTML.
BACKGROUNDS = [0x1F4E79, 0x2E7D32, 0x6A1B9A]
BUTTON_COLOR = 0xE65100
BACKGROUND_PROBE = (12, HEIGHT - 12)
BUTTON_PROBE = (160 + 20, 900 + 10)
PAGES = [
    {
        "title": "欢迎光临 展厅导览",
        "paragraphs": ["本展厅介绍企业历史、产品与服务。", "请点击下方按钮浏览各个展区。",
                       "开放时间：周一至周日 9:00-18:00"],
    },
    {
        "title": "企业历史",
        "paragraphs": ["1998 年创立于杭州。", "2008 年进入海外市场。", "2020 年服务客户超过一万家。"],
    },
    {
        "title": "产品与服务",
        "paragraphs": ["智能终端", "信息发布系统", "互动展示方案"],
    },
]
BUTTONS = ["首页", "企业历史", "产品与服务"]


def argb(rgb):
    return 0xFF000000 | rgb


def text_component(page_id, cid, text, x, y, w, h, size, weight=400):
    return {"id": cid, "pageId": page_id, "type": "text", "name": cid, "x": x, "y": y,
            "width": w, "height": h, "zIndex": 1, "content": text, "fontSize": size,
            "fontWeight": weight, "textColor": 0xFFFFFFFF, "backgroundColor": 0,
            "alignment": "left"}


def button_component(page_id, cid, text, x, target):
    return {"id": cid, "pageId": page_id, "type": "button", "name": text, "x": x, "y": 900,
            "width": 360, "height": 100, "zIndex": 2, "text": text, "fontSize": 36,
            "fontWeight": 500, "textColor": 0xFFFFFFFF, "backgroundColor": argb(BUTTON_COLOR),
            "radius": 0, "action": {"type": "navigatePage", "target": target}}


def page_id(i):
    return "page-%d" % (i + 1)


def kiosk_program():
    pages = []
    for i, page in enumerate(PAGES):
        pid = page_id(i)
        comps = [text_component(pid, pid + "-title", page["title"], 160, 120, 1600, 120, 72, 700)]
        for j, line in enumerate(page["paragraphs"]):
            comps.append(text_component(pid, "%s-p%d" % (pid, j), line, 160, 320 + j * 110, 1600, 90, 44))
        for j, label in enumerate(BUTTONS):
            comps.append(button_component(pid, "%s-b%d" % (pid, j), label, 160 + j * 420, page_id(j)))
        pages.append({"id": pid, "name": page["title"], "durationSeconds": 600,
                      "background": {"type": "color", "color": argb(BACKGROUNDS[i])},
                      "transitionEffect": "none", "effect": "none", "components": comps})
    return program("演示节目", pages)


def clock_program():
    pid = "page-1"
    comps = [
        {"id": "clock", "pageId": pid, "type": "time", "name": "时钟", "x": 660, "y": 300,
         "width": 600, "height": 160, "zIndex": 1, "format": "HH:mm:ss", "fontSize": 120,
         "fontWeight": 700, "textColor": 0xFFFFFFFF, "backgroundColor": 0},
        {"id": "marquee", "pageId": pid, "type": "marquee", "name": "跑马灯", "x": 0, "y": 900,
         "width": 1920, "height": 100, "zIndex": 1, "fontSize": 48, "speed": 120,
         "direction": "left", "textColor": 0xFFFFFFFF, "backgroundColor": argb(BUTTON_COLOR),
         "text": "欢迎光临 本展厅开放时间为每日 9:00 至 18:00 请勿触摸展品 谢谢合作"},
    ]
    return program("时钟节目", [{"id": pid, "name": "时钟", "durationSeconds": 600,
                                 "background": {"type": "color", "color": argb(BACKGROUNDS[0])},
                                 "transitionEffect": "none", "effect": "none", "components": comps}])


def program(name, pages):
    return {"schemaVersion": 1, "id": str(uuid.uuid4()), "name": name, "homePageId": pages[0]["id"],
            "programSettings": {"autoRotateEnabled": False, "idleReturnEnabled": False,
                                "backgroundMusicEnabled": False, "touchFeedbackEnabled": False,
                                "scheduleEnabled": False, "launchAtStartup": False},
            "pages": pages}


def css(rgb):
    return "#%06x" % rgb


def kiosk_html():
    sections = []
    for i, page in enumerate(PAGES):
        body = ['<div class="t" style="left:160px;top:120px;font-size:72px;font-weight:700">%s</div>' % page["title"]]
        for j, line in enumerate(page["paragraphs"]):
            body.append('<div class="t" style="left:160px;top:%dpx;font-size:44px">%s</div>' % (320 + j * 110, line))
        for j, label in enumerate(BUTTONS):
            body.append('<button style="left:%dpx" onclick="show(%d)">%s</button>' % (160 + j * 420, j, label))
        sections.append('<section id="p%d" style="background:%s;display:%s">%s</section>'
                        % (i, css(BACKGROUNDS[i]), "block" if i == 0 else "none", "".join(body)))
    return HTML_HEAD + "".join(sections) + """
<script>function show(n){for(let i=0;i<3;i++)document.getElementById('p'+i).style.display=i==n?'block':'none';}</script>
</body></html>"""


def clock_html():
    return HTML_HEAD + """
<section style="background:%s;display:block">
<div class="t" id="clock" style="left:660px;top:300px;width:600px;font-size:120px;font-weight:700"></div>
<div id="marquee"><span>欢迎光临 本展厅开放时间为每日 9:00 至 18:00 请勿触摸展品 谢谢合作</span></div>
</section>
<script>
const c=document.getElementById('clock');
function tick(){const d=new Date();c.textContent=[d.getHours(),d.getMinutes(),d.getSeconds()].map(v=>String(v).padStart(2,'0')).join(':');}
tick();setInterval(tick,1000);
</script></body></html>""" % css(BACKGROUNDS[0])


HTML_HEAD = """<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html,body{margin:0;width:1920px;height:1080px;overflow:hidden;font-family:sans-serif}
section{position:absolute;left:0;top:0;width:1920px;height:1080px}
.t{position:absolute;color:#fff;white-space:pre}
button{position:absolute;top:900px;width:360px;height:100px;border:0;border-radius:0;
  background:%s;color:#fff;font-size:36px;font-weight:500}
#marquee{position:absolute;left:0;top:900px;width:1920px;height:100px;background:%s;overflow:hidden;
  color:#fff;font-size:48px;line-height:100px;white-space:nowrap}
#marquee span{display:inline-block;padding-left:1920px;animation:m 25s linear infinite}
@keyframes m{from{transform:translateX(0)}to{transform:translateX(-100%%)}}
</style></head><body>""" % (css(BUTTON_COLOR), css(BUTTON_COLOR))


# --- X probing -------------------------------------------------------------------------------

class Probe:
    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)
        if not image:
            return None
        value = self.x.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x.XDestroyImage(image)
        return value

    def wait_for(self, wanted, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if all(close(self.pixel(*point), rgb) for point, rgb in wanted):
                return time.monotonic()
            time.sleep(0.002)
        return None


def close(value, rgb):
    if value is None:
        return False
    return all(abs(((value >> s) & 0xFF) - ((rgb >> s) & 0xFF)) <= 6 for s in (0, 8, 16))


# --- process tree ----------------------------------------------------------------------------

def tree(root_pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    pids, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        pids.append(pid)
        todo.extend(children.get(pid, []))
    return pids


def pss_mb(root_pid):
    total = 0
    for pid in tree(root_pid):
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def cpu_ticks(root_pid):
    total = 0
    for pid in tree(root_pid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(5)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


# --- the two sides ---------------------------------------------------------------------------

class Kiosk:
    name = "kiosk"

    def __init__(self, binary):
        self.binary = binary

    def start(self, env, work, prog):
        home = os.path.join(work, "home-%s" % uuid.uuid4().hex[:8])
        root = os.path.join(home, "Documents", "orvdata")
        os.makedirs(os.path.join(root, "programs"))
        with open(os.path.join(root, "programs", prog["id"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(prog, f, ensure_ascii=False)
        with open(os.path.join(root, "settings.json"), "w", encoding="utf-8") as f:
            json.dump({"currentProgramId": prog["id"], "launchAtStartup": False}, f)
        # One instance runs per runtime folder: a run of its own keeps other instances on
        # the machine from turning this start into a hand-over.
        runtime = tempfile.mkdtemp(dir=work, prefix="runtime-")
        os.chmod(runtime, 0o700)
        env = dict(env, HOME=home, XDG_RUNTIME_DIR=runtime, QTWEBENGINE_DISABLE_SANDBOX="1")
        return subprocess.Popen([self.binary], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)


class Browser:
    name = "browser"

    def __init__(self, binary):
        self.binary = binary

    def start(self, env, work, page):
        profile = tempfile.mkdtemp(dir=work, prefix="chromium-")
        path = os.path.join(work, "page-%s.html" % uuid.uuid4().hex[:8])
        with open(path, "w", encoding="utf-8") as f:
            f.write(page)
        args = [self.binary, "--kiosk", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--noerrdialogs", "--disable-translate", "--disable-features=Translate",
                "--password-store=basic", "--user-data-dir=" + profile,
                "--window-position=0,0", "--window-size=%d,%d" % (WIDTH, HEIGHT), "file://" + path]
        return subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)


def measure(side, env, work, probe, first_content, clock_content):
    # First frame and memory on the three-page program.
    started = time.monotonic()
    process = side.start(env, work, first_content)
    try:
        shown = probe.wait_for([(BACKGROUND_PROBE, BACKGROUNDS[0]), (BUTTON_PROBE, BUTTON_COLOR)], 60)
        if shown is None:
            raise RuntimeError("%s showed no program within 60 s" % side.name)
        first_ms = (shown - started) * 1000
        time.sleep(3)
        pss = pss_mb(process.pid)
    finally:
        stop(process)
    time.sleep(1)
    # Steady CPU on the clock and marquee page.
    process = side.start(env, work, clock_content)
    try:
        if probe.wait_for([(BACKGROUND_PROBE, BACKGROUNDS[0])], 60) is None:
            raise RuntimeError("%s showed no clock page within 60 s" % side.name)
        time.sleep(3)
        hz = os.sysconf("SC_CLK_TCK")
        t0, c0 = time.monotonic(), cpu_ticks(process.pid)
        time.sleep(10)
        t1, c1 = time.monotonic(), cpu_ticks(process.pid)
        cpu = (c1 - c0) / hz / (t1 - t0) * 100
    finally:
        stop(process)
    time.sleep(1)
    return {"first_ms": first_ms, "pss_mb": pss, "cpu_pct": cpu}


def ensure_chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    print("installing chromium (first use) ...", flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "chromium"],
                   check=True, env=env)
    return shutil.which("chromium")


def entrance_p95(build):
    binary = os.path.join(build, "bin", "bench_presentation_shell_bench")
    out = subprocess.run([binary, "--benchmark_filter=BM_TransitionFrames", "--benchmark_format=json"],
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), capture_output=True,
                         text=True, check=True).stdout
    return {b["label"]: b["frame_p95_ms"] for b in json.loads(out)["benchmarks"] if "frame_p95_ms" in b}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--display", default=":93")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    chromium = ensure_chromium()

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    work = tempfile.mkdtemp(prefix="kiosk-compare-")
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=args.display)
        env.pop("QT_QPA_PLATFORM", None)
        probe = Probe(args.display)
        sides = [(Kiosk(os.path.join(build, "bin", "orvanta")), kiosk_program, clock_program),
                 (Browser(chromium), kiosk_html, clock_html)]
        results = {"kiosk": [], "browser": []}
        for run in range(args.runs):
            order = sides if run % 2 == 0 else list(reversed(sides))
            for side, first, clock in order:
                r = measure(side, env, work, probe, first(), clock())
                results[side.name].append(r)
                print("run %d %-7s first frame %7.1f ms  PSS %6.1f MB  CPU %5.1f %%"
                      % (run + 1, side.name, r["first_ms"], r["pss_mb"], r["cpu_pct"]), flush=True)
        print()
        targets = {"first_ms": 1 / 3, "pss_mb": 1 / 3, "cpu_pct": 1 / 4}
        labels = {"first_ms": "first frame (ms)", "pss_mb": "PSS (MB)", "cpu_pct": "CPU (% of a core)"}
        ok = True
        for key, target in targets.items():
            ours = statistics.median(r[key] for r in results["kiosk"])
            theirs = statistics.median(r[key] for r in results["browser"])
            ratio = ours / theirs if theirs else float("inf")
            met = ratio <= target
            ok &= met
            print("%-18s kiosk %8.1f  browser %8.1f  ratio %.2f  target <= %.2f  %s"
                  % (labels[key], ours, theirs, ratio, target, "met" if met else "MISSED"))
        for label, p95 in entrance_p95(build).items():
            met = p95 <= 16
            ok &= met
            print("entrance %-9s frame p95 %6.1f ms  target <= 16 ms  %s" % (label, p95, "met" if met else "MISSED"))
        return 0 if ok else 1
    finally:
        stop(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
