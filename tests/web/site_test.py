#!/usr/bin/python3
"""The built site as a person uses it, in one engine, served as a plain static host serves
files (no headers of its own): it computes in a full-stop and in a comma language with the
same result texts; it loads again on a reload and offline after one visit; it works inside a
course page's cross-origin iframe and on a non-secure origin; Exit leaves the icon and
caption that start it again; the address after a computation is a link that opens it again,
there as well.

    site_test.py SITE_FOLDER [--engine chromium|firefox|webkit]
"""
import os
import sys
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support", "web"))
import browsers  # noqa: E402
import chromium  # noqa: E402

SITE = None
ENGINE = "chromium"
if __name__ == "__main__":
    SITE = sys.argv.pop(1)
    if len(sys.argv) > 2 and sys.argv[1] == "--engine":
        ENGINE = sys.argv[2]
        del sys.argv[1:3]

# The window there to use: its fields shown, the page's loading note gone.
IS_SHOWN = ("(function() { var e = document.getElementById('Edit1');"
            " return !!e && !e.closest('[hidden]') && !document.getElementById('loading'); })()")
SHOWN = "return " + IS_SHOWN
ROWS = [(("1", "2", "0{}01", 0, 0), "1{}490250"), (("0", "1", "0{}001", 1, 1), "0{}840861"),
        (("1", "2", "0{}01", 2, 0), "0{}949050")]
# A computation's link, as a course page would hold one, and what the window then shows.
LINK = "?a=1&b=2&eps=0.01&f=2&m=1"
LINKED = ["1", "2", "0.01", "0.949050", 2, 1]
# The window's four fields and the chosen items of its two groups.
WINDOW = ("var v = function(id) { return document.getElementById(id).value; };"
          " var chosen = function(group) { var c = document.querySelector("
          "  '#' + group + ' input:checked'); return c ? +c.id.split('-').pop() : -1; };"
          " return [v('Edit1'), v('Edit2'), v('Edit3'), v('Edit4'), chosen('RadioGroup1'),"
          "         chosen('RadioGroup2')];")
BOX = ("var t = document.querySelector('dialog[open] .w-text');"
       " return t && t.textContent;")


class Site(unittest.TestCase):
    def setUp(self):
        self.servers = []
        self.browser = None

    def tearDown(self):
        if self.browser:
            self.browser.quit()
        for server in self.servers:
            server.shutdown()
            server.server_close()

    def serve(self, folder=None, host="127.0.0.1"):
        server, address = chromium.serve_web.serve(folder or SITE, host=host)
        self.servers.append(server)
        return server, address

    def open(self, address, lang="en-US"):
        if not self.browser:
            self.browser = browsers.start(ENGINE, lang)
        self.browser.get(address)
        self.wait_shown()

    def wait_shown(self, what="the window"):
        browsers.wait(lambda: self.browser.run(SHOWN), 60, what)

    def fill_in_and_press(self, lower, upper, accuracy, integrand, method):
        b = self.browser
        b.click("#Button2")
        for field, text in (("#Edit1", lower), ("#Edit2", upper), ("#Edit3", accuracy)):
            b.type(field, text)
        b.click("#RadioGroup1-%d" % integrand)
        b.click("#RadioGroup2-%d" % method)
        b.click("#Button1")

    def compute(self, lower, upper, accuracy, integrand, method):
        b = self.browser
        self.fill_in_and_press(lower, upper, accuracy, integrand, method)
        return browsers.wait(lambda: b.run("return document.getElementById('Edit4').value"),
                             30, "the result")

    def linked(self, shown=LINKED, what="the computation of the link"):
        """Waits for the window to show what the link opened; returns it."""
        return browsers.wait(lambda: self.browser.run(WINDOW)[3] == shown[3] and
                             self.browser.run(WINDOW), 60, what)

    def computes(self, sep):
        for given, shown in ROWS:
            given = tuple(g.format(sep) if isinstance(g, str) else g for g in given)
            self.assertEqual(self.compute(*given), shown.format(sep), given)

    def test_computes_in_both_languages_and_exit_offers_a_new_start(self):
        for lang, sep in (("en-US", "."), ("ru-RU", ",")):
            with self.subTest(lang=lang):
                _, address = self.serve()
                self.open(address, lang)
                try:
                    self.use(sep, lang)
                finally:
                    self.browser.quit()
                    self.browser = None

    def use(self, sep, lang):
        b = self.browser
        self.assertEqual(b.run("return document.title"), "Вычисление интеграла")
        self.assertEqual(b.run("return document.querySelector('label[for=Edit1]').textContent"),
                         "Нижний пердел")
        self.computes(sep)
        b.click("#Button3")
        text = browsers.wait(lambda: b.run(
            "var e = document.querySelector('.w-restart button'); return e && e.textContent"),
            10, "the icon that starts it again")
        self.assertIn("Вычисление интеграла", text)
        b.shot(os.path.abspath("site-ended-%s-%s.png" % (ENGINE, lang)))
        b.click(".w-restart button")
        self.wait_shown("the window started again")

    def test_reloads_and_works_offline_after_one_visit(self):
        server, address = self.serve()
        self.open(address)
        has_worker = self.browser.run("return 'serviceWorker' in navigator")
        if has_worker:
            browsers.wait(lambda: self.browser.run(
                "return !!navigator.serviceWorker.controller ||"
                " (navigator.serviceWorker.ready.then(function() {}), false)"), 30,
                "the service worker")
        for reload in range(2):
            self.browser.run("window.reloading = true; location.reload()")
            browsers.wait(lambda: self.browser.run("return !window.reloading && " + IS_SHOWN),
                          60, "the window after reload %d" % (reload + 1))
            if reload:  # the address holds the computation before, which opens again
                window = ["1", "2", "0.01", "1.490250", 0, 0]
                self.assertEqual(self.linked(window, "the computation reloaded"), window)
            self.assertEqual(self.compute("1", "2", "0.01", 0, 0), "1.490250")
        if not has_worker:
            return
        # Every file is kept once the worker controls the page; the host then goes away.
        browsers.wait(lambda: self.browser.run(
            "return caches.keys().then(function(keys) { return keys.length > 0; })"), 30,
            "the cache")
        server.shutdown()
        server.server_close()
        self.servers.remove(server)
        self.browser.get("about:blank")
        self.browser.get(address)
        self.wait_shown("the window offline")
        self.assertEqual(self.compute("0", "1", "0.001", 1, 1), "0.840861")
        # A link is the same page to the cache, whatever its query.
        self.browser.get("about:blank")
        self.open(address + LINK)
        self.assertEqual(self.linked(what="the link offline"), LINKED)

    def test_works_in_a_course_pages_cross_origin_iframe(self):
        _, address = self.serve()
        parent = os.path.join(os.getcwd(), "course-page-%s" % ENGINE)
        os.makedirs(parent, exist_ok=True)
        with open(os.path.join(parent, "index.html"), "w", encoding="utf-8") as f:
            f.write('<!doctype html><html lang="ru"><title>Курс</title><h1>Курс</h1>'
                    '<iframe id="tool" src="%s" title="Калькулятор" width="1000" height="760">'
                    '</iframe>' % address)
        _, course = self.serve(parent, host="127.0.0.2")
        self.browser = browsers.start(ENGINE)
        self.browser.get(course)
        browsers.wait(lambda: self.browser.run(
            "return !!document.getElementById('tool')"), 30, "the course page")
        self.browser.frame("#tool")
        self.wait_shown("the window in the iframe")
        self.assertFalse(self.browser.run("return window.top === window"))
        self.computes(".")
        self.browser.frame(None)
        self.browser.shot(os.path.abspath("site-in-iframe-%s.png" % ENGINE))
        # A link in a course page's frame opens its computation there; the frame's address then
        # names the frame's own computations.
        with open(os.path.join(parent, "linked.html"), "w", encoding="utf-8") as f:
            f.write('<!doctype html><html lang="ru"><title>Курс</title><h1>Курс</h1>'
                    '<iframe id="tool" src="%s" title="Калькулятор" width="1000" height="760">'
                    '</iframe>' % (address + LINK).replace("&", "&amp;"))
        self.browser.get(course + "linked.html")
        browsers.wait(lambda: self.browser.run(
            "return !!document.getElementById('tool')"), 30, "the course page with a link")
        self.browser.frame("#tool")
        self.wait_shown("the window of the link in the iframe")
        self.assertEqual(self.linked(what="the link in the iframe"), LINKED)
        self.compute("0", "1", "0.001", 1, 0)
        query = urllib.parse.parse_qs(self.browser.run("return location.search")[1:])
        self.assertEqual(query, {"a": ["0"], "b": ["1"], "eps": ["0.001"], "f": ["1"], "m": ["0"]})
        self.browser.frame(None)

    def test_the_passes_window_closes_from_the_keyboard_and_menus_stay_in_front(self):
        _, address = self.serve()
        self.open(address)
        b = self.browser
        self.compute("0", "1", "0.001", 1, 0)
        # However often the windows were raised, the result's context menu opens in front.
        b.run("var frames = document.querySelectorAll('.w-frame');"
              " for (var i = 0; i < 30; ++i) frames[i % frames.length].dispatchEvent("
              "  new PointerEvent('pointerdown', {bubbles: true}));"
              " var e = document.getElementById('Edit4'), r = e.getBoundingClientRect();"
              " e.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,"
              "  clientX: r.left + 10, clientY: r.top + 5}));")
        self.assertTrue(b.run(
            "var m = document.querySelector('.w-menu'); if (!m) return false;"
            " var r = m.getBoundingClientRect();"
            " return m.contains(document.elementFromPoint(r.left + r.width / 2,"
            "                                               r.top + r.height / 2));"))
        b.keys("Escape")
        b.run("document.getElementById('Edit4').focus()")
        b.keys("Ctrl+Shift+H")
        passes = "return document.querySelectorAll('.w-frame')[1]"
        browsers.wait(lambda: b.run(passes + " && !document.querySelectorAll('.w-frame')[1]"
                                    ".hidden"), 10, "the passes window")
        # Its close box is a Tab stop, the first in the window.
        close = b.run("var f = document.querySelectorAll('.w-frame')[1];"
                      " var c = f.querySelector('.w-close'); return [c.tabIndex,"
                      " Array.prototype.indexOf.call(f.querySelectorAll("
                      "  'button,input,[tabindex=\"0\"]'), c)];")
        self.assertEqual(close, [0, 0])
        # Esc closes it with the focus in it, and with the focus on nothing in particular.
        for where in ("document.querySelectorAll('.w-frame')[1].querySelector('.w-close')",
                      "document.body"):
            with self.subTest(focus=where):
                b.run("var f = document.querySelectorAll('.w-frame')[1];"
                      " if (f.hidden) { document.getElementById('Edit4').focus(); }")
                if b.run("return document.querySelectorAll('.w-frame')[1].hidden"):
                    b.keys("Ctrl+Shift+H")
                    browsers.wait(lambda: not b.run(
                        "return document.querySelectorAll('.w-frame')[1].hidden"), 10,
                        "the passes window again")
                b.run("var e = %s; if (e === document.body) document.activeElement.blur();"
                      " else e.focus();" % where)
                b.keys("Escape")
                browsers.wait(lambda: b.run(
                    "return document.querySelectorAll('.w-frame')[1].hidden"), 10,
                    "the passes window closed by Esc")

    @unittest.skipIf(ENGINE != "chromium", "a page's script is changed through Chromium's CDP")
    def test_says_what_to_do_without_webassembly(self):
        _, address = self.serve()
        self.browser = browsers.start(ENGINE)
        self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": "delete window.WebAssembly;"})
        self.browser.get(address)
        text = browsers.wait(lambda: self.browser.run(
            "var e = document.getElementById('loading');"
            " return e && e.textContent.indexOf('WebAssembly') >= 0 && e.textContent"), 30,
            "the message")
        self.assertIn("откройте страницу в современном браузере", text)
        self.assertFalse(self.browser.run("return !!document.querySelector('.w-frame')"))

    @unittest.skipIf(ENGINE == "webkit", "WebKitGTK's driver cannot map a name to 127.0.0.1")
    def test_works_on_a_non_secure_origin(self):
        _, address = self.serve()
        insecure = address.replace("127.0.0.1", browsers.INSECURE_HOST)
        self.open(insecure)
        self.assertFalse(self.browser.run("return window.isSecureContext"))
        self.computes(".")
        self.browser.get("about:blank")
        self.open(insecure + LINK)
        self.assertEqual(self.linked(what="the link on a non-secure origin"), LINKED)

    def test_the_address_after_a_computation_is_a_link_that_opens_it_again(self):
        _, address = self.serve()
        self.open(address)
        b = self.browser
        entries = b.run("return history.length")
        typed = ["-1,5", " 2", "1e-3", 1, 1]
        self.fill_in_and_press(*typed)  # no number under a full stop: no link
        self.assertEqual(browsers.wait(lambda: b.run(BOX), 30, "the error box"),
                         "'-1,5' is not a valid floating point value.")
        self.assertEqual(b.run("return location.search"), "")
        b.keys("Escape")
        browsers.wait(lambda: not b.run(BOX), 30, "the error box answered")
        typed[0] = "-1.5"
        shown = self.compute(*typed)
        self.assertRegex(shown, r"^1\.9\d{5}$")
        link = b.run("return location.href")
        self.assertEqual(b.run("return history.length"), entries)
        self.assertEqual(urllib.parse.parse_qs(urllib.parse.urlsplit(link).query,
                                               keep_blank_values=True),
                         {"a": ["-1.5"], "b": [" 2"], "eps": ["1e-3"], "f": ["1"], "m": ["1"]})
        # A fresh browser opened at the link: the same texts, choices and result.
        b.quit()
        self.browser = None
        self.open(link)
        window = typed[:3] + [shown] + typed[3:]
        self.assertEqual(self.linked(window), window)
        self.browser.shot(os.path.abspath("site-opened-by-a-link-%s.png" % ENGINE))
        # Outside input is only ever a field's text: a value that is no number gets the typed
        # input's message, and markup is shown, never made part of the page.
        markup = "<img src=x onerror=\"window.ran=1\">"
        for given, error in ((("abc", "1"), "'abc' is not a valid floating point value."),
                             ((markup, "1"), "'%s' is not a valid floating point value." % markup)):
            with self.subTest(value=given[0]):
                self.browser.get("about:blank")
                self.open(address + "?" + urllib.parse.urlencode(
                    {"a": given[0], "b": given[1], "eps": "0.001", "f": "1", "m": "0"}))
                self.assertEqual(browsers.wait(lambda: self.browser.run(BOX), 30, "the error box"),
                                 error)
                self.assertEqual(self.browser.run(WINDOW), [given[0], "1", "0.001", "", 1, 0])
                self.assertFalse(self.browser.run("return !!window.ran ||"
                                                  " !!document.querySelector('img[src=x]')"))
        # In the fragment as in the query.
        self.browser.get("about:blank")
        self.open(address + "#" + LINK[1:])
        self.assertEqual(self.linked(what="the link in the fragment"), LINKED)


if __name__ == "__main__":
    unittest.main()
