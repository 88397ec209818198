#!/usr/bin/python3
"""The web's own standards for the built site, served compressed as static hosts serve it:
axe-core (WCAG 2.1 AA and best practices) finds nothing in any state of the page, and
Lighthouse's mobile and desktop presets score as the goals say.

    audit_test.py SITE_FOLDER    (WEB_NODE_MODULES: the folder scripts/npm-deps filled)
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support", "web"))
import browsers  # noqa: E402
import chromium  # noqa: E402

SITE = sys.argv.pop(1) if __name__ == "__main__" else None
NODE_MODULES = os.environ.get("WEB_NODE_MODULES", "")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"]
SHOWN = ("var e = document.getElementById('Edit1');"
         " return !!e && !e.closest('[hidden]') && !document.getElementById('loading');")
BOX = ("var b = Array.prototype.filter.call(document.querySelectorAll('dialog[open]'),"
       " function(d) { return d.isBox; })[0];"
       " return b ? b.querySelector('.w-text').textContent : null;")
# Lighthouse's goals, category by category, and the metrics' bounds on the phone.
GOALS = {
    "mobile": {"performance": 95, "accessibility": 100, "best-practices": 100, "seo": 100},
    "desktop": {"performance": 100, "accessibility": 100, "best-practices": 100, "seo": 100},
}
# The performance score and the largest paint are timings, which the machine's speed and load
# decide (a 2-core machine scored the same page 72 to 86 on mobile, a 15-core one 100): printed
# always, held to their goals only when asked, on a quiet machine (WEB_AUDIT_TIMINGS=1).
TIMED = {"performance"}
HOLD_TIMINGS = os.environ.get("WEB_AUDIT_TIMINGS") == "1"


class Audits(unittest.TestCase):
    def setUp(self):
        self.server, self.address = chromium.serve_web.serve(SITE)
        self.browser = None
        with open(os.path.join(NODE_MODULES, "axe-core", "axe.min.js"), encoding="utf-8") as f:
            self.axe = f.read()

    def tearDown(self):
        if self.browser:
            self.browser.quit()
        self.server.shutdown()
        self.server.server_close()

    def open(self, mobile=None):
        if self.browser:
            self.browser.quit()
        self.browser = browsers.start("chromium", mobile=mobile)
        self.browser.get(self.address)
        browsers.wait(lambda: self.browser.run(SHOWN), 60, "the window")

    def check(self, state):
        """axe-core over the page as it is now: no violation."""
        b = self.browser
        if not b.run("return typeof axe !== 'undefined'"):
            b.run(self.axe + "\n;return true;")
        found = b.run("return axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
                      ".then(function(r) { return r.violations.map(function(v) {"
                      "  return v.impact + ' ' + v.id + ': ' + v.nodes.map(function(n) {"
                      "    return n.target.join(' '); }).join(', '); }); });", TAGS)
        self.assertEqual(found, [], state)

    def fill(self, lower, upper, accuracy, integrand=None, method=None):
        b = self.browser
        b.click("#Button2")
        for field, text in (("#Edit1", lower), ("#Edit2", upper), ("#Edit3", accuracy)):
            b.type(field, text)
        if integrand is not None:
            b.click("#RadioGroup1-%d" % integrand)
        if method is not None:
            b.click("#RadioGroup2-%d" % method)

    def answer_boxes(self):
        b = self.browser
        while b.run(BOX) is not None:
            b.run("document.querySelector('dialog[open] .w-buttons button').click()")
            b.run("return new Promise(function(r) { setTimeout(r, 100); })")

    # A result, then the passes window by its shortcut, checked.
    def open_passes(self, state):
        b = self.browser
        self.fill("0", "1", "0.001", 1, 0)
        b.click("#Button1")
        browsers.wait(lambda: b.run("return document.getElementById('Edit4').value"), 30,
                      "the result: " + state)
        b.run("document.getElementById('Edit4').focus()")
        b.keys("Ctrl+Shift+H")
        browsers.wait(lambda: b.run("return document.querySelectorAll("
                                    "'.w-frame:not([hidden])').length === 2"), 10, state)
        self.check(state)

    def test_axe_finds_nothing_in_any_state(self):
        self.open()
        b = self.browser
        self.check("after load")
        self.fill("1", "2", "0.01", 0, 0)
        b.click("#Button1")
        browsers.wait(lambda: b.run("return document.getElementById('Edit4').value"), 30,
                      "the result")
        self.check("a result")
        # Each box: nothing chosen, no method, the error box.
        for given, state in ((("0", "1", "0.1", None, 0), "the message that nothing is chosen"),
                             (("0", "1", "0.1", 0, None), "the message that no method is"),
                             (("x", "1", "0.1", 0, 0), "the error box")):
            self.fill(*given)
            b.click("#Button1")
            browsers.wait(lambda: b.run(BOX) is not None, 10, state)
            self.check(state)
            self.answer_boxes()
        # The progress dialog, then cancelled.
        self.fill("0", "1000000", "1e-12", 1, 0)
        b.click("#Button1")
        browsers.wait(lambda: b.run("return !!document.querySelector('dialog[open] progress')"),
                      10, "the progress dialog")
        self.check("the progress dialog")
        b.run("var d = document.querySelector('dialog[open] progress').closest('dialog');"
              " d.querySelector('.w-buttons button:last-child').click();")  # Отмена
        browsers.wait(lambda: not b.run("return !!document.querySelector('dialog[open]')"), 10,
                      "the cancel")
        self.open_passes("the passes window")
        # On a phone: after load, and with the passes window.
        self.open((390, 844, 3))
        self.check("a phone, after load")
        self.open_passes("a phone, the passes window")

    def test_lighthouse_meets_the_goals(self):
        cli = os.path.join(NODE_MODULES, "lighthouse", "cli", "index.js")
        env = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
        for preset, goals in GOALS.items():
            with self.subTest(preset=preset), tempfile.TemporaryDirectory() as folder:
                report = os.path.join(folder, "report.json")
                command = ["node", cli, self.address, "--output=json", "--output-path=" + report,
                           "--quiet", "--chrome-flags=--headless=new --no-sandbox",
                           "--only-categories=" + ",".join(goals)]
                if preset == "desktop":
                    command.append("--preset=desktop")
                subprocess.run(command, env=env, check=True, timeout=240)
                with open(report, encoding="utf-8") as f:
                    result = json.load(f)
                scores = {name: round(category["score"] * 100)
                          for name, category in result["categories"].items()}
                print(preset, scores, flush=True)
                for name, goal in goals.items():
                    if name not in TIMED or HOLD_TIMINGS:
                        self.assertGreaterEqual(scores[name], goal, "%s %s" % (preset, name))
                if preset == "mobile":
                    audits = result["audits"]
                    paint = audits["largest-contentful-paint"]["numericValue"]
                    print("mobile largest contentful paint %.0f ms" % paint, flush=True)
                    if HOLD_TIMINGS:
                        self.assertLess(paint, 2000)
                    self.assertEqual(audits["cumulative-layout-shift"]["numericValue"], 0)


if __name__ == "__main__":
    unittest.main()
