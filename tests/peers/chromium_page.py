#!/usr/bin/env python3
"""One page of a headless Chromium, driven through its DevTools pipe, for the page tests.

Reads one command a line on standard input and answers each with one line:
  open URL          "ok" once the page has loaded
  eval EXPRESSION   the value of the expression (awaited when it is a promise) as JSON, or
                    "error: ..." when it threw
  screenshot FILE   "ok" once the PNG is written
Chromium's own output, the page's console and its uncaught errors go to standard error. The
page has the size --width x --height; --backdrop RRGGBB is the colour behind the page, which
shows where the page paints nothing (streaming software shows its scene there).
"""
import argparse
import base64
import ctypes
import fcntl
import json
import os
import select
import sys
import time

TIMEOUT = 30  # seconds for one command


class Browser:
    def __init__(self, width, height, profile):
        os.makedirs(profile, exist_ok=True)
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            ctypes.CDLL(None).prctl(1, 9)  # PR_SET_PDEATHSIG, SIGKILL: never outlives the driver
            commands = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            answers = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(commands, 3)  # the pipe's fixed descriptors: Chromium reads 3, writes 4
            os.dup2(answers, 4)
            os.dup2(2, 1)
            os.environ["TMPDIR"] = profile  # its scratch files go with the profile
            os.execvp("chromium", ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                   "--no-first-run", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                                   "--window-size=%d,%d" % (width, height), "about:blank"])
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})
        self.session = self.call("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session=True)

    def close(self):
        try:
            self.call("Browser.close")  # ends its helper processes too
        except Exception:
            pass
        os.close(self.to_browser)
        for _ in range(500):
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                return
            time.sleep(0.01)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)

    def message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("Chromium did not answer")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise EOFError("Chromium ended")
            self.buffer += chunk
        text, _, self.buffer = self.buffer.partition(b"\0")
        message = json.loads(text)
        method = message.get("method", "")
        if method == "Runtime.consoleAPICalled":
            print("console:", *[a.get("value", a.get("description")) for a in message["params"]["args"]],
                  file=sys.stderr, flush=True)
        elif method == "Runtime.exceptionThrown":
            print("uncaught:", message["params"]["exceptionDetails"], file=sys.stderr, flush=True)
        return message

    def call(self, method, params=None, session=False):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            message = self.message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]
            if "method" in message:
                self.events.append(message["method"])

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", {"url": url}, session=True)
        deadline = time.monotonic() + TIMEOUT
        while "Page.loadEventFired" not in self.events:
            message = self.message(deadline)
            if "method" in message:
                self.events.append(message["method"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--profile", required=True, help="a folder for the browser's profile")
    parser.add_argument("--width", type=int, default=800)
    parser.add_argument("--height", type=int, default=600)
    parser.add_argument("--backdrop")
    args = parser.parse_args()
    browser = Browser(args.width, args.height, args.profile)
    if args.backdrop:
        red, green, blue = (int(args.backdrop[i:i + 2], 16) for i in (0, 2, 4))
        browser.call("Emulation.setDefaultBackgroundColorOverride",
                     {"color": {"r": red, "g": green, "b": blue, "a": 1}}, session=True)
    try:
        for line in sys.stdin:
            command, _, argument = line.rstrip("\n").partition(" ")
            if command == "open":
                browser.open(argument)
                answer = "ok"
            elif command == "eval":
                try:
                    result = browser.call("Runtime.evaluate", {"expression": argument, "awaitPromise": True,
                                                               "returnByValue": True}, session=True)
                except RuntimeError as error:  # such as the page going away under a promise
                    result = {"exceptionDetails": {"text": str(error)}}
                if "exceptionDetails" in result:
                    answer = "error: " + json.dumps(result["exceptionDetails"].get("exception", {}).get(
                        "description", result["exceptionDetails"].get("text")))
                else:
                    answer = json.dumps(result["result"].get("value"), separators=(",", ":"))
            elif command == "screenshot":
                data = browser.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
                with open(argument, "wb") as out:
                    out.write(base64.b64decode(data))
                answer = "ok"
            else:
                answer = "error: unknown command " + command
            print(answer.replace("\n", " "), flush=True)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
