#!/usr/bin/python3
"""The built site as a person uses it, in headless Chromium: served with the two headers the
page is isolated at once; it computes in a full-stop and in a comma language with the same
result texts, and Exit leaves the icon and caption that start it again.

    site_test.py SITE_FOLDER
"""
import os
import sys
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support", "web"))
import chromium  # noqa: E402

SITE = None


class Site(unittest.TestCase):
    def open(self, lang):
        self.server, self.address = chromium.serve_web.serve(SITE)
        self.profile, self.driver = chromium.start(lang)
        self.driver.get(self.address)
        WebDriverWait(self.driver, 60).until(
            lambda d: d.execute_script(
                "var e = document.getElementById('Edit1');"
                " return !!e && !e.closest('[hidden]');"))

    def close(self):
        chromium.stop(self.driver, self.profile)
        self.server.shutdown()
        self.server.server_close()

    def compute(self, lower, upper, accuracy, integrand, method):
        d = self.driver
        d.find_element(By.ID, "Button2").click()
        for field, text in (("Edit1", lower), ("Edit2", upper), ("Edit3", accuracy)):
            d.find_element(By.ID, field).send_keys(text)
        d.find_element(By.ID, "RadioGroup1-%d" % integrand).click()
        d.find_element(By.ID, "RadioGroup2-%d" % method).click()
        d.find_element(By.ID, "Button1").click()
        WebDriverWait(d, 30).until(
            lambda d: d.find_element(By.ID, "Edit4").get_property("value") != "")
        return d.find_element(By.ID, "Edit4").get_property("value")

    def test_computes_in_both_languages_and_exit_offers_a_new_start(self):
        for lang, sep in (("en-US", "."), ("ru-RU", ",")):
            with self.subTest(lang=lang):
                self.open(lang)
                try:
                    self.use(sep, lang)
                finally:
                    self.close()

    def use(self, sep, lang):
        d = self.driver
        self.assertEqual(d.title, "Вычисление интеграла")
        self.assertEqual(
            d.find_element(By.CSS_SELECTOR, "label[for=Edit1]").text, "Нижний пердел")
        rows = [(("1", "2", "0%s01" % sep, 0, 0), "1%s490250" % sep),
                (("0", "1", "0%s001" % sep, 1, 1), "0%s840861" % sep),
                (("1", "2", "0%s01" % sep, 2, 0), "0%s949050" % sep)]
        for given, shown in rows:
            self.assertEqual(self.compute(*given), shown, given)
        d.find_element(By.ID, "Button3").click()
        restart = WebDriverWait(d, 10).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, ".w-restart button"))
        self.assertIn("Вычисление интеграла", restart[0].text)
        d.save_screenshot(os.path.abspath("site-ended-%s.png" % lang))
        restart[0].click()
        WebDriverWait(d, 60).until(
            lambda d: d.execute_script("return !!document.getElementById('Edit1')"))


if __name__ == "__main__":
    SITE = sys.argv.pop(1)
    unittest.main()
