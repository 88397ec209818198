// The page's side of the web GuiDriver: a person's clicks and typing as DOM events, and
// requests to the Selenium runner for what only it can do (real keys, screenshots).
var LibraryWebDriver = {
  $WebTest: {
    // Whether a person could reach the element now: shown, enabled, not behind a modal box.
    reachable: function(el) {
      if (!el || !el.isConnected || el.closest('[inert]') || el.closest('[hidden]')) return false;
      if (el.disabled || (el.querySelector && el.querySelector('input:disabled'))) return false;
      var boxes = document.querySelectorAll('dialog[open]');
      for (var i = 0; i < boxes.length; ++i)
        if (boxes[i].isBox && !boxes[i].contains(el)) return false;
      return true;
    },
    box: function() {
      var boxes = document.querySelectorAll('dialog[open]');
      for (var i = 0; i < boxes.length; ++i)
        if (boxes[i].isBox) return boxes[i];
      return null;
    },
    progress: function() {
      var boxes = document.querySelectorAll('dialog[open]');
      for (var i = 0; i < boxes.length; ++i)
        if (boxes[i].bar) return boxes[i];
      return null;
    },
  },

  web_test_type__deps: ['$WebTest', '$WebDom'],
  web_test_type: function(id, text, replace) {
    var el = WebDom.els[id];
    if (!WebTest.reachable(el)) return 0;
    el.focus();
    var value = UTF8ToString(text);
    if (replace) {
      el.select();
      el.setRangeText(value, 0, el.value.length, 'end');
    } else {
      for (var i = 0; i < value.length; ++i) {
        el.dispatchEvent(new KeyboardEvent('keydown', {key: value[i], bubbles: true}));
        el.setRangeText(value[i], el.value.length, el.value.length, 'end');
        el.dispatchEvent(new InputEvent('input', {data: value[i], bubbles: true}));
        el.dispatchEvent(new KeyboardEvent('keyup', {key: value[i], bubbles: true}));
      }
    }
    el.dispatchEvent(new Event('change', {bubbles: true}));
    return 1;
  },

  // A click on the element, or on a radio item's button, or on a frame's close box.
  web_test_click__deps: ['$WebTest', '$WebDom'],
  web_test_click: function(id, closeBox) {
    var el = WebDom.els[id];
    if (closeBox) el = el.querySelector('.w-close');
    else if (el.radio) el = el.firstChild;
    if (!closeBox && !WebTest.reachable(el)) return 0;
    el.click();
    return 1;
  },

  web_test_reachable__deps: ['$WebTest', '$WebDom'],
  web_test_reachable: function(id) {
    var el = WebDom.els[id];
    if (el.client) el = el.client.firstChild || el.client;
    return WebTest.reachable(el) ? 1 : 0;
  },

  // caption, text, bar's share in thousandths, button: joined, or 0 when none is shown.
  web_test_progress__deps: ['$WebTest'],
  web_test_progress: function() {
    var box = WebTest.progress();
    if (!box) return 0;
    return allocateUTF8([box.querySelector('.w-title span').textContent, box.message.textContent,
                         String(box.bar.value / box.bar.max), box.button.textContent].join('\x1f'));
  },

  // how: 0 the button, 2 the close box; Esc goes through the runner.
  web_test_cancel__deps: ['$WebTest'],
  web_test_cancel: function(how) {
    var box = WebTest.progress();
    if (!box) return 0;
    (how === 2 ? box.querySelector('.w-close') : box.button).click();
    return 1;
  },

  // caption, text, "1" for the error icon, then the buttons: joined, or 0 when none is shown.
  web_test_box__deps: ['$WebTest'],
  web_test_box: function() {
    var box = WebTest.box();
    if (!box) return 0;
    var parts = [box.querySelector('.w-title span').textContent,
                 box.querySelector('.w-text').textContent, box.querySelector('.w-icon') ? '1' : ''];
    box.querySelectorAll('.w-buttons button').forEach(function(b) { parts.push(b.textContent); });
    return allocateUTF8(parts.join('\x1f'));
  },

  web_test_dismiss__deps: ['$WebTest'],
  web_test_dismiss: function() {
    var box = WebTest.box();
    if (!box) return 0;
    box.querySelector('.w-buttons button').click();
    return 1;
  },

  // Asks the runner for a real key on the focused element (after focusing `id`, or the
  // progress dialog's button for -1), or for a screenshot; see run-in-browser.
  web_test_request__deps: ['$WebDom', '$WebTest'],
  web_test_request: function(kind, id, text) {
    var el = id > 0 ? WebDom.els[id] : id < 0 ? (WebTest.progress() || {}).button : null;
    if (el) el.focus();
    webPage.request = {kind: UTF8ToString(kind), text: UTF8ToString(text)};
  },

  web_test_language_change: function() {
    window.dispatchEvent(new Event('languagechange'));
  },

  web_test_request_pending: function() {
    return webPage.request ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryWebDriver);
