"""Headless Chromium through Selenium for the web tests: quiet, offline, a fresh profile."""
import importlib.machinery
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
serve_web = importlib.machinery.SourceFileLoader(
    "serve_web", os.path.join(HERE, "..", "..", "..", "scripts", "serve-web")).load_module()

# Nothing of the browser's own reaches the network or the screen.
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-dev-shm-usage", "--window-size=1280,1024"]


def options(lang, scale, profile, mobile=None):
    """The browser's options: `lang`, the device scale `scale`, the profile folder, and for
    a phone's viewport `mobile` = (width, height, ratio)."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + profile)
    options.add_argument("--lang=" + lang)
    if mobile is None:
        options.add_argument("--force-device-scale-factor=%g" % scale)
    else:
        width, height, ratio = mobile
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio,
                              "touch": True}})
    options.add_experimental_option("prefs", {"intl.accept_languages": lang})
    return options


def start(lang="en-US", scale=1.0):
    """Starts the browser in `lang` at the device scale `scale`; returns its profile folder
    and the driver."""
    profile = tempfile.mkdtemp(prefix="chromium-profile-")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    try:
        return profile, webdriver.Chrome(service=service, options=options(lang, scale, profile))
    except Exception:
        shutil.rmtree(profile, ignore_errors=True)
        raise


def stop(driver, profile):
    try:
        driver.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
