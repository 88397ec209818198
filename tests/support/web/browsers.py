"""The three engines the page is tested in, behind one small interface: Chromium and WebKitGTK
through Selenium, Firefox ESR through puppeteer-core over WebDriver BiDi (firefox.js). Each
starts with a fresh profile, quiet and offline, at 1280x1024.

    browser = browsers.start("firefox", lang="ru-RU")
    browser.get(url); browser.run("return document.title"); browser.click("#Button1")
"""
import atexit
import json
import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = ("chromium", "firefox", "webkit")
# The name a non-secure origin is tried under: 127.0.0.1 by another name is no secure context.
INSECURE_HOST = "calc.test"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# The page's test tools from npm (scripts/npm-deps), beside the build's tests.
NODE_MODULES = os.environ.get("WEB_NODE_MODULES", "")


def _display():
    """WebKitGTK needs a display: an Xvfb of its own when none is there."""
    if os.environ.get("DISPLAY"):
        return
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    # Xvfb writes the number, then a line feed, and ends itself if the pipe has closed by then:
    # read up to the line feed.
    number = b""
    while not number.endswith(b"\n"):
        part = os.read(read, 16)
        if not part:
            break
        number += part
    number = number.decode().strip()
    os.close(read)
    os.environ["DISPLAY"] = ":" + number
    atexit.register(server.terminate)


class Selenium:
    """Chromium or WebKitGTK through Selenium."""

    def __init__(self, engine, lang, scale, mobile):
        from selenium import webdriver
        self.profile = tempfile.mkdtemp(prefix=engine + "-profile-")
        self.engine = engine
        if engine == "chromium":
            import chromium
            options = chromium.options(lang, scale, self.profile, mobile)
            options.add_argument("--host-resolver-rules=MAP %s 127.0.0.1" % INSECURE_HOST)
            from selenium.webdriver.chrome.service import Service
            service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
            self.driver = webdriver.Chrome(service=service, options=options)
        else:
            _display()
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            options.overlay_scrollbars_enabled = False
            # The language and the data of a fresh profile, through MiniBrowser's environment;
            # the language's locale built for it, as a machine may have none but C.
            locale = lang.replace("-", "_")
            locales = os.path.join(self.profile, "locales")
            os.makedirs(locales)
            subprocess.run(["localedef", "-i", locale, "-f", "UTF-8",
                            os.path.join(locales, locale + ".UTF-8")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.environ["LOCPATH"] = locales
            os.environ["LANGUAGE"] = locale
            os.environ["LANG"] = locale + ".UTF-8"
            os.environ["XDG_DATA_HOME"] = os.path.join(self.profile, "data")
            os.environ["XDG_CACHE_HOME"] = os.path.join(self.profile, "cache")
            self.driver = webdriver.WebKitGTK(options=options)
            self.driver.set_window_size(1280, 1024)
        self.driver.set_script_timeout(60)

    def get(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, selector):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def click(self, selector):
        self.element(selector).click()

    def type(self, selector, text):
        self.element(selector).send_keys(text)

    def keys(self, chord):
        """"Enter", "Escape", "Tab" or a chord such as "Ctrl+Shift+H", to the focused element."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        *held, last = chord.split("+")
        modifiers = {"Ctrl": Keys.CONTROL, "Shift": Keys.SHIFT, "Alt": Keys.ALT}
        named = {"Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Tab": Keys.TAB}
        actions = ActionChains(self.driver)
        for name in held:
            actions.key_down(modifiers[name])
        actions.send_keys(named.get(last, last.lower()))
        for name in reversed(held):
            actions.key_up(modifiers[name])
        actions.perform()

    def frame(self, selector=None):
        """Later calls go into the iframe `selector`, or back to the page for None."""
        if selector is None:
            self.driver.switch_to.default_content()
        else:
            self.driver.switch_to.frame(self.element(selector))

    def shot(self, path):
        self.driver.save_screenshot(path)

    def grant_clipboard(self, origin):
        if self.engine == "chromium":
            self.driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": origin,
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Firefox:
    """Firefox ESR through puppeteer-core (firefox.js), one JSON line each way per call."""

    def __init__(self, lang, scale):
        env = dict(os.environ)
        if NODE_MODULES:
            env["NODE_PATH"] = NODE_MODULES + os.pathsep + env.get("NODE_PATH", "")
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "firefox.js")], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, env=env, text=True, bufsize=1)
        self.call("open", lang=lang, scale=scale, insecureHost=INSECURE_HOST)

    def call(self, op, **args):
        args["op"] = op
        self.process.stdin.write(json.dumps(args) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("firefox.js ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("firefox: %s: %s" % (op, answer["error"]))
        return answer.get("value")

    def get(self, url):
        self.call("get", url=url)

    def run(self, script, *args):
        return self.call("run", script=script, args=list(args))

    def click(self, selector):
        self.call("click", selector=selector)

    def type(self, selector, text):
        self.call("type", selector=selector, text=text)

    def keys(self, chord):
        self.call("keys", chord=chord)

    def frame(self, selector=None):
        self.call("frame", selector=selector)

    def shot(self, path):
        self.call("shot", path=path)

    def grant_clipboard(self, origin):
        pass  # Firefox lets a page read what it wrote itself

    def quit(self):
        try:
            self.call("quit")
        except (RuntimeError, OSError, ValueError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def start(engine="chromium", lang="en-US", scale=1.0, mobile=None):
    """A fresh browser of `engine` in `lang`; `mobile` (Chromium only): a phone's metrics."""
    if engine == "firefox":
        return Firefox(lang, scale)
    if engine in ("chromium", "webkit"):
        return Selenium(engine, lang, scale, mobile)
    raise ValueError("no such engine: %s" % engine)


def wait(condition, timeout=60, what="the page"):
    """Polls `condition` until it is true; raises naming `what` after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.02)
