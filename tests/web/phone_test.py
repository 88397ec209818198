#!/usr/bin/python3
"""The built site on phones (Chromium's mobile emulation, 390x844 at ratio 3 and 360x640 at
ratio 2): narrower than the window, the page lays the calculator out for the screen. Every
control is visible without sideways scrolling, in the Tab order from top to bottom, its
texts as on the desktop; fields' text is at least 16 CSS px and targets at least 24x24 px;
the boxes lie inside the viewport; the passes window comes below the calculator; it
computes. At 1280x1024 the window keeps its designed place and size.

    phone_test.py SITE_FOLDER
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support", "web"))
import browsers  # noqa: E402
import chromium  # noqa: E402

SITE = sys.argv.pop(1) if __name__ == "__main__" else None
PHONES = ((390, 844, 3), (360, 640, 2))
SHOWN = ("var e = document.getElementById('Edit1');"
         " return !!e && !e.closest('[hidden]') && !document.getElementById('loading');")

# What a person reaches on the page now: the focusable controls of the shown frames in the
# DOM's (the Tab) order, with their places, texts and sizes.
CONTROLS = """
var seen = [];
document.querySelectorAll('.w-frame:not([hidden]) .w-client > *').forEach(function(el) {
  var focus = el.matches('fieldset') ? el.querySelector('input') : el;
  if (!focus || !focus.matches('input,button,[tabindex="0"]')) return;
  var r = el.getBoundingClientRect();
  var label = el.id && document.querySelector('label[for="' + el.id + '"]');
  seen.push({id: el.id, top: r.top + scrollY, left: r.left, right: r.right,
             width: r.width, height: r.height,
             text: el.tagName === 'FIELDSET' ? el.textContent : (label ? label.textContent :
                   el.textContent),
             font: parseFloat(getComputedStyle(el).fontSize), tag: el.tagName});
});
return seen;
"""
# Every target a finger may press: buttons, radio items (with their labels), close boxes.
TARGETS = """
var small = [];
document.querySelectorAll('.w-frame:not([hidden]) button, .w-frame:not([hidden]) label,' +
                          ' dialog[open] button').forEach(function(el) {
  if (el.tagName === 'LABEL' && !el.querySelector('input')) return;
  var r = el.getBoundingClientRect();
  if (r.width < 24 || r.height < 24) small.push((el.id || el.textContent) + ' ' +
                                                r.width + 'x' + r.height);
});
return small;
"""
INSIDE = """
var box = document.querySelector('dialog[open]');
if (!box) return null;
var r = box.getBoundingClientRect();
return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
"""


class Phone(unittest.TestCase):
    def setUp(self):
        self.server, self.address = chromium.serve_web.serve(SITE)
        self.browser = None

    def tearDown(self):
        if self.browser:
            self.browser.quit()
        self.server.shutdown()
        self.server.server_close()

    def open(self, mobile=None):
        self.browser = browsers.start("chromium", mobile=mobile)
        self.browser.get(self.address)
        browsers.wait(lambda: self.browser.run(SHOWN), 60, "the window")
        return self.browser.run(CONTROLS)

    def test_desktop_keeps_the_designed_window(self):
        desktop = self.open()
        self.assertFalse(self.browser.run("return document.body.classList.contains('w-phone')"))
        frame = self.browser.run(
            "var f = document.querySelector('.w-frame'); return [f.offsetWidth, f.offsetHeight]")
        self.assertGreater(frame[0], 600)
        self.assertLess(max(c["font"] for c in desktop), 16)  # the window's own 11 px

    def test_phones_lay_the_calculator_out_for_the_screen(self):
        desktop = self.open()
        self.browser.quit()
        for width, height, ratio in PHONES:
            with self.subTest(phone="%dx%d" % (width, height)):
                phone = self.open((width, height, ratio))
                b = self.browser
                self.assertEqual([c["id"] for c in phone], [c["id"] for c in desktop])
                self.assertEqual([c["text"] for c in phone], [c["text"] for c in desktop])
                self.assertLessEqual(b.run("return document.documentElement.scrollWidth"), width)
                for c in phone:
                    self.assertGreaterEqual(c["left"], 0, c["id"])
                    self.assertLessEqual(c["right"], width, c["id"])
                    if c["tag"] == "INPUT":
                        self.assertGreaterEqual(c["font"], 16, c["id"])
                tops = [c["top"] for c in phone]
                self.assertEqual(tops, sorted(tops), "the Tab order runs from top to bottom")
                self.assertEqual(b.run(TARGETS), [])
                # A box: "Ничего не выбрано" first, then the method's, inside the viewport.
                b.click("#Button2")
                for field, text in (("#Edit1", "0"), ("#Edit2", "1"), ("#Edit3", "0.001")):
                    b.type(field, text)
                b.click("#Button1")
                self.assertTrue(browsers.wait(lambda: b.run(INSIDE) is not None, 10, "a box"))
                self.assertTrue(b.run(INSIDE))
                self.assertEqual(b.run(TARGETS), [])
                b.shot(os.path.abspath("phone-%dx%d-box.png" % (width, height)))
                b.run("document.querySelector('dialog[open] .w-buttons button').click()")
                browsers.wait(lambda: b.run(INSIDE) is not None, 10, "the second box")
                b.run("document.querySelector('dialog[open] .w-buttons button').click()")
                browsers.wait(lambda: b.run(INSIDE) is None, 10, "no box")
                b.click("#RadioGroup1-1")
                b.click("#RadioGroup2-0")
                b.click("#Button1")
                self.assertEqual(browsers.wait(lambda: b.run(
                    "return document.getElementById('Edit4').value"), 30, "the result"),
                    "0.840861")
                # The passes window below the calculator, at the screen's width.
                b.run("document.getElementById('Edit4').focus()")
                b.keys("Ctrl+Shift+H")
                frames = browsers.wait(lambda: b.run(
                    "var f = document.querySelectorAll('.w-frame:not([hidden])');"
                    " return f.length === 2 && Array.prototype.map.call(f, function(e) {"
                    "  var r = e.getBoundingClientRect();"
                    "  return [r.top + scrollY, r.bottom + scrollY, r.left, r.right]; });"),
                    10, "the passes window")
                self.assertGreaterEqual(frames[1][0], frames[0][1])
                self.assertGreaterEqual(frames[1][2], 0)
                self.assertLessEqual(frames[1][3], width)
                self.assertLessEqual(b.run("return document.documentElement.scrollWidth"), width)
                self.assertEqual(b.run(TARGETS), [])
                b.shot(os.path.abspath("phone-%dx%d-passes.png" % (width, height)))
                b.quit()
                self.browser = None


if __name__ == "__main__":
    unittest.main()
