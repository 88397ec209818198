// The DOM side of the web backend, on the page's own thread beside the program: it applies
// the changes the window asks for and forwards DOM events into its queue (web_post), waking
// the loop's wait (web_wait). Elements travel to C++ as small integers.
var LibraryWebDom = {
  $WebDom__deps: ['web_post'],
  $WebDom__postset: "if (typeof document !== 'undefined' && document.currentScript) " +
                    "WebDom.script = document.currentScript.src;",
  $WebDom: {
    els: [null],
    // What web_post's `kind` means; WebEvents.h has the same numbers.
    CLICK: 1, CLOSE: 2, SELECT: 3, MENU: 4, DISMISS: 5, CANCEL: 6, RESIZE: 7, LOCALE: 8,
    COMMAND: 10,
    // Keys the test runner is asked to press as a person would (see web_request_key).
    request: null,
    add: function(el) {
      WebDom.els.push(el);
      return WebDom.els.length - 1;
    },
    post: function(handler, kind, a) {
      _web_post(handler, kind, a | 0);
      WebDom.wakeUp();
    },
    // The loop's wait in progress (web_wait): ended by what it waits for, once, and never
    // while the program runs, but from a task of its own.
    waking: null,
    wakeUp: function() {
      var wake = WebDom.waking;
      if (!wake) return;
      WebDom.waking = null;
      Promise.resolve().then(wake);
    },
    // The program's script, read as it loads (the postset).
    script: '',
    text: function(ptr) {
      return ptr ? UTF8ToString(ptr) : '';
    },
    styled: false,
    style: function() {
      if (WebDom.styled) return;
      WebDom.styled = true;
      var css = document.createElement('style');
      css.textContent = [
        'body{margin:0;background:#3a6ea5;overflow:hidden;font-family:"DejaVu Sans",sans-serif}',
        '.w-frame{position:absolute;display:flex;flex-direction:column;background:Canvas;',
        ' border:1px solid #444;box-shadow:0 4px 16px rgba(0,0,0,.35);transform-origin:0 0}',
        '.w-title{display:flex;align-items:center;height:24px;padding:0 2px 0 8px;',
        ' background:#2b579a;color:#fff;font:bold 12px "DejaVu Sans",sans-serif;cursor:default;',
        ' user-select:none;touch-action:none;flex:none}',
        '.w-title span{flex:1;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}',
        '.w-close{width:22px;height:20px;border:0;background:transparent;color:#fff;',
        ' font:14px sans-serif;padding:0}',
        '.w-close:hover{background:#c42b1c}',
        '.w-client{position:relative;flex:1;overflow:hidden;background:ButtonFace}',
        '.w-client>*{position:absolute;box-sizing:border-box;margin:0;font:inherit}',
        '.w-client label{white-space:pre}',
        '.w-client fieldset{border:1px solid #a0a0a0;padding:4px 8px;display:flex;',
        ' flex-direction:column;justify-content:space-around}',
        '.w-client fieldset label{display:flex;align-items:center;gap:4px}',
        '.w-client fieldset input{margin:0}',
        '.w-client input[type=text]{padding:1px 3px}',
        '.w-list{overflow:auto;background:Canvas;border:1px solid #a0a0a0}',
        '.w-list:focus{outline:1px dotted}',
        '.w-list table{border-collapse:collapse;white-space:nowrap}',
        '.w-list th{position:sticky;top:0;background:ButtonFace;font-weight:normal;',
        ' text-align:left;border-right:1px solid #c0c0c0;padding:1px 6px}',
        '.w-list td{padding:1px 6px;overflow:hidden;text-overflow:ellipsis}',
        '.w-list th{overflow:hidden;text-overflow:ellipsis;box-sizing:border-box}',
        '.w-list tr.stressed td{font-weight:bold}',
        '.w-list tr.chosen td{background:Highlight;color:HighlightText}',
        '.w-menu{position:fixed;z-index:2147483000;background:Canvas;border:1px solid #888;',
        ' box-shadow:2px 2px 6px rgba(0,0,0,.3);padding:2px 0;margin:0;list-style:none}',
        '.w-menu li{display:flex;gap:24px;justify-content:space-between;padding:3px 16px;',
        ' white-space:nowrap;cursor:default}',
        '.w-menu li:hover,.w-menu li:focus{background:Highlight;color:HighlightText;outline:0}',
        'dialog.w-box{padding:0;border:1px solid #444;background:ButtonFace;min-width:240px;',
        ' max-width:min(560px,90vw);box-shadow:0 4px 16px rgba(0,0,0,.35);',
        ' font:13px "DejaVu Sans",sans-serif;color:CanvasText}',
        'dialog.w-box::backdrop{background:transparent}',
        '.w-body{display:flex;gap:12px;padding:14px 16px 8px;align-items:flex-start}',
        '.w-text{white-space:pre-wrap;overflow-wrap:anywhere;max-height:60vh;overflow-y:auto;',
        ' user-select:text}',
        '.w-icon{flex:none;width:32px;height:32px;border-radius:50%;background:#d32f2f;',
        ' color:#fff;font:bold 22px/32px sans-serif;text-align:center}',
        '.w-buttons{display:flex;justify-content:center;gap:8px;padding:6px 16px 12px}',
        '.w-buttons button{min-width:75px;min-height:23px}',
        '.w-bar{display:block;box-sizing:border-box;width:calc(100% - 32px);height:16px;',
        ' margin:10px 16px 0}',
        '.w-restart{position:absolute;inset:0;display:flex;flex-direction:column;',
        ' align-items:center;justify-content:center;gap:8px;color:#fff}',
        '.w-restart button{background:transparent;border:0;color:#fff;font:16px sans-serif;',
        ' display:flex;flex-direction:column;align-items:center;gap:8px;cursor:pointer}',
        '.w-restart img{width:96px;height:96px}',
        '.w-close:focus-visible{outline:2px solid #fff;outline-offset:-3px}',
        // The phone's layout (fit): nothing of the desktop's geometry counts there.
        'body.w-phone{overflow:auto}',
        '.w-phone .w-frame{position:relative!important;left:auto!important;top:auto!important;',
        ' width:auto!important;height:auto!important;margin:0 0 8px;box-shadow:none}',
        '.w-phone .w-title{height:40px;font-size:16px}',
        '.w-phone .w-close{width:40px;height:40px;font-size:20px}',
        '.w-phone .w-client{display:flex;flex-direction:column;gap:6px;padding:10px 12px 14px;',
        ' overflow:visible;font-size:16px!important;line-height:1.3}',
        '.w-phone .w-client>*{position:static!important;width:auto!important;',
        ' height:auto!important;max-width:100%;font-size:16px!important}',
        '.w-phone .w-client label{white-space:normal}',
        '.w-phone .w-client input[type=text]{min-height:40px;padding:4px 8px}',
        '.w-phone .w-client button{min-height:44px}',
        '.w-phone .w-client fieldset{padding:4px 10px 8px}',
        '.w-phone .w-client fieldset label{min-height:40px;gap:10px}',
        '.w-phone .w-client fieldset input{width:24px;height:24px}',
        '.w-phone .w-list{height:45vh!important;overflow:auto}',
        '.w-phone .w-list table{table-layout:auto!important;width:auto!important}',
        '.w-phone .w-list th{width:auto!important}',
        '.w-phone .w-list th,.w-phone .w-list td{padding:4px 8px}',
        '.w-phone .w-client canvas{width:100%!important;height:auto!important}',
        '.w-phone dialog.w-box{max-width:calc(100vw - 16px);font-size:16px}',
        '.w-phone .w-buttons button{min-height:44px;min-width:96px;font-size:16px}',
        '.w-phone .w-menu li{padding:12px 16px;font-size:16px}',
      ].join('\n');
      document.head.appendChild(css);
    },
    // Narrower than the main window (a phone), the page lays the same controls out for the
    // screen: the windows one below the other at its width, each control on a line of its
    // own in the Tab order, its label above it, at sizes a finger and a phone's eyes want.
    fit: function() {
      var main = document.querySelector('.w-frame.w-main');
      var wide = main ? parseFloat(main.style.width) + 2 : 0;
      var phone = wide > document.documentElement.clientWidth;
      if (phone === document.body.classList.contains('w-phone')) return;
      document.body.classList.toggle('w-phone', phone);
      if (phone) WebDom.reading();
    },
    // Each frame's reading order on a phone: the controls that take the focus in the Tab
    // order (the DOM's), each field's label just before it, and what takes no focus (a text,
    // a plot) before the first of them that lies below it in the window.
    reading: function() {
      document.querySelectorAll('.w-client').forEach(function(client) {
        var focusable = [], still = [];
        Array.prototype.forEach.call(client.children, function(el) {
          if (el.tagName === 'LABEL' && el.htmlFor) return;
          var takes = el.matches('input,button,fieldset,[tabindex="0"]');
          (takes ? focusable : still).push(el);
        });
        focusable.forEach(function(el, i) {
          el.style.order = 4 * i + 4;
          var label = el.id && client.querySelector('label[for="' + el.id + '"]');
          if (label) label.style.order = 4 * i + 3;
        });
        still.forEach(function(el) {
          var top = parseFloat(el.style.top) || 0;
          var next = focusable.length;
          for (var i = 0; i < focusable.length; ++i) {
            if ((parseFloat(focusable[i].style.top) || 0) > top) {
              next = i;
              break;
            }
          }
          el.style.order = 4 * next + 2;
        });
      });
    },
    raise: function(frame) {
      WebDom.top = (WebDom.top || 1) + 1;
      frame.style.zIndex = WebDom.top;
    },
    closeMenus: function() {
      document.querySelectorAll('.w-menu').forEach(function(m) { m.remove(); });
    },
    keyName: function(event) {
      var parts = [];
      if (event.ctrlKey) parts.push('Ctrl');
      if (event.altKey) parts.push('Alt');
      if (event.shiftKey) parts.push('Shift');
      var key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
      if (event.code && event.code.indexOf('Key') === 0) key = event.code.substring(3);
      parts.push(key);
      return parts.join('+');
    },
    choose: function(el, row) {
      var rows = el.firstChild.tBodies[0].rows;
      if (el.chosen >= 0 && el.chosen < rows.length) rows[el.chosen].classList.remove('chosen');
      el.chosen = row >= 0 && row < rows.length ? row : -1;
      if (el.chosen < 0) return;
      rows[el.chosen].classList.add('chosen');
      rows[el.chosen].scrollIntoView({block: 'nearest'});
    },
    // A frame's shortcuts work wherever the focus is in it.
    shortcut: function(frame, event) {
      var name = WebDom.keyName(event);
      for (var i = 0; i < frame.shortcuts.length; ++i) {
        var s = frame.shortcuts[i];
        if (s.key !== name) continue;
        event.preventDefault();
        if (!frame.client.inert) WebDom.post(s.handler, WebDom.MENU, s.index);
        return;
      }
    },
    // The frame in front, or null.
    front: function() {
      var front = null;
      document.querySelectorAll('.w-frame:not([hidden])').forEach(function(f) {
        if (!front || (+f.style.zIndex || 0) > (+front.style.zIndex || 0)) front = f;
      });
      return front;
    },
    // A title bar: the caption and a close box.
    titleBar: function(caption) {
      var title = document.createElement('div');
      title.className = 'w-title';
      var span = document.createElement('span');
      span.textContent = caption;
      span.id = 'w-caption-' + (WebDom.captions = (WebDom.captions || 0) + 1);
      var close = document.createElement('button');
      close.className = 'w-close';
      close.textContent = '\u2715';
      close.title = 'Закрыть';
      close.setAttribute('aria-label', 'Закрыть');
      close.tabIndex = -1;
      title.appendChild(span);
      title.appendChild(close);
      title.caption = span;
      title.closeBox = close;
      return title;
    },
    // A dialog with its title bar, not yet shown.
    dialog: function(caption) {
      var box = document.createElement('dialog');
      box.className = 'w-box';
      var title = WebDom.titleBar(WebDom.text(caption));
      box.appendChild(title);
      box.setAttribute('aria-labelledby', title.caption.id);
      box.closeBox = title.closeBox;
      return box;
    },
    separator: function() {
      try {
        var parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        for (var i = 0; i < parts.length; ++i)
          if (parts[i].type === 'decimal' && parts[i].value) return parts[i].value;
      } catch (e) {
      }
      return '.';
    },
  },

  web_start__deps: ['$WebDom'],
  web_start: function(handler) {
    WebDom.style();
    window.addEventListener('languagechange', function() {
      WebDom.post(handler, WebDom.LOCALE, 0);
    });
    window.addEventListener('resize', WebDom.fit);
    document.addEventListener('pointerdown', function(event) {
      if (!event.target.closest('.w-menu')) WebDom.closeMenus();
    });
    // With the focus on no frame (the page itself), keys go to the frame in front.
    document.addEventListener('keydown', function(event) {
      if (event.target.closest && event.target.closest('.w-frame,dialog,.w-menu')) return;
      var front = WebDom.front();
      if (!front) return;
      if (front.escapeCloses && event.key === 'Escape' && !front.client.inert) {
        event.preventDefault();
        front.closeBox.click();
        return;
      }
      WebDom.shortcut(front, event);
    });
  },

  // The loop's wait: the program's stack put aside until an event, a message or `ms`.
  web_wait__deps: ['$WebDom', '$Asyncify'],
  web_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var pending = true;
      var timer = 0;
      var wake = function() {
        if (!pending) return;
        pending = false;
        clearTimeout(timer);
        if (WebDom.waking === wake) WebDom.waking = null;
        wakeUp();
      };
      WebDom.waking = wake;
      if (ms > 0) {
        timer = setTimeout(wake, ms);
        return;
      }
      // A turn for the browser, without a timer's least delay.
      if (!WebDom.turns) WebDom.turns = new MessageChannel();
      WebDom.turns.port1.onmessage = function() { wake(); };
      WebDom.turns.port2.postMessage(0);
    });
  },

  web_program_path__deps: ['$WebDom'],
  web_program_path: function() {
    var path = location.pathname;
    try {
      if (WebDom.script) path = new URL(WebDom.script).pathname;
    } catch (e) {}
    return allocateUTF8(path);
  },

  // The values a link opens the page with: the query's, then the fragment's, each decoded
  // once as form data. They are only ever texts handed to the program.
  web_start_values__deps: ['$WebDom'],
  web_start_values: function() {
    var values = [];
    [location.search, location.hash.substring(1)].forEach(function(part) {
      new URLSearchParams(part).forEach(function(text, name) { values.push([name, text]); });
    });
    WebDom.startValues = values;
    return values.length;
  },

  // part 0 the name, 1 the text.
  web_start_value__deps: ['$WebDom'],
  web_start_value: function(index, part) {
    return allocateUTF8(WebDom.startValues[index][part]);
  },

  // The values written into the query, encoded there, in place of any of the same names in the
  // query or the fragment; the rest of the address stays. In place: no reload, no new entry in
  // the history. A browser may refuse (too many calls, an opaque origin): the page goes on.
  web_keep_values: function(names, texts, count) {
    var url = new URL(location.href);
    var fragment = new URLSearchParams(url.hash.substring(1));
    var moved = false;
    for (var i = 0; i < count; ++i) {
      var name = UTF8ToString(HEAP32[(names >> 2) + i]);
      url.searchParams.set(name, UTF8ToString(HEAP32[(texts >> 2) + i]));
      if (fragment.has(name)) {
        fragment.delete(name);
        moved = true;
      }
    }
    if (moved) url.hash = fragment.toString();
    try {
      history.replaceState(history.state, '', url.href);
    } catch (e) {
    }
  },

  web_decimal_separator__deps: ['$WebDom'],
  web_decimal_separator: function() {
    return allocateUTF8(WebDom.separator());
  },

  web_viewport__deps: ['$WebDom'],
  web_viewport: function(out) {
    HEAP32[out >> 2] = 0;
    HEAP32[(out >> 2) + 1] = 0;
    HEAP32[(out >> 2) + 2] = Math.max(document.documentElement.clientWidth, 320);
    HEAP32[(out >> 2) + 3] = Math.max(document.documentElement.clientHeight, 240);
  },

  web_form_create__deps: ['$WebDom'],
  web_form_create: function(handler, main) {
    var frame = document.createElement('section');
    frame.className = 'w-frame';
    frame.hidden = true;
    frame.setAttribute('role', 'dialog');
    var title = WebDom.titleBar('');
    var caption = title.caption;
    var close = title.closeBox;
    close.addEventListener('click', function() { WebDom.post(handler, WebDom.CLOSE, 0); });
    // A window beside the main one is closed from the keyboard too: its close box takes the
    // focus, first in its Tab order; the main window's is Exit's, which the chain has.
    if (!main) close.tabIndex = 0;
    var client = document.createElement('div');
    client.className = 'w-client';
    frame.appendChild(title);
    frame.appendChild(client);
    frame.main = !!main;
    if (main) frame.classList.add('w-main');
    frame.caption = caption;
    frame.closeBox = close;
    frame.client = client;
    frame.shortcuts = [];
    frame.setAttribute('aria-labelledby', caption.id);
    // Moved by its title bar, as a desktop window is.
    title.addEventListener('pointerdown', function(event) {
      if (event.target === close || event.button !== 0) return;
      WebDom.raise(frame);
      var x = event.clientX - frame.offsetLeft, y = event.clientY - frame.offsetTop;
      title.setPointerCapture(event.pointerId);
      var move = function(e) {
        frame.style.left = Math.max(0, e.clientX - x) + 'px';
        frame.style.top = Math.max(0, e.clientY - y) + 'px';
      };
      var up = function() {
        title.removeEventListener('pointermove', move);
        title.removeEventListener('pointerup', up);
      };
      title.addEventListener('pointermove', move);
      title.addEventListener('pointerup', up);
    });
    frame.addEventListener('pointerdown', function() { WebDom.raise(frame); }, true);
    frame.addEventListener('keydown', function(event) {
      if (frame.escapeCloses && event.key === 'Escape' && !event.defaultPrevented &&
          !frame.client.inert) {
        event.preventDefault();
        WebDom.post(handler, WebDom.CLOSE, 0);
        return;
      }
      WebDom.shortcut(frame, event);
    });
    document.body.appendChild(frame);
    return WebDom.add(frame);
  },

  web_form_escape__deps: ['$WebDom'],
  web_form_escape: function(id, closes) {
    WebDom.els[id].escapeCloses = !!closes;
  },

  web_form_caption__deps: ['$WebDom'],
  web_form_caption: function(id, text) {
    var frame = WebDom.els[id];
    frame.caption.textContent = WebDom.text(text);
    if (frame.main) document.title = frame.caption.textContent;
  },

  web_form_font__deps: ['$WebDom'],
  web_form_font: function(id, name, pixels) {
    WebDom.els[id].client.style.font =
        pixels + 'px "' + WebDom.text(name) + '", "DejaVu Sans", sans-serif';
  },

  // Places the frame (outer rectangle) and returns its client area's size.
  web_form_place__deps: ['$WebDom'],
  web_form_place: function(id, left, top, width, height, out) {
    var frame = WebDom.els[id];
    frame.style.left = left + 'px';
    frame.style.top = top + 'px';
    frame.style.width = (width - 2) + 'px';
    frame.style.height = (height - 2) + 'px';
    HEAP32[out >> 2] = width - 2;
    HEAP32[(out >> 2) + 1] = height - 2 - 24;
  },

  web_form_rect__deps: ['$WebDom'],
  web_form_rect: function(id, out) {
    var frame = WebDom.els[id];
    HEAP32[out >> 2] = frame.offsetLeft;
    HEAP32[(out >> 2) + 1] = frame.offsetTop;
    HEAP32[(out >> 2) + 2] = frame.offsetWidth;
    HEAP32[(out >> 2) + 3] = frame.offsetHeight;
  },

  web_form_show__deps: ['$WebDom'],
  web_form_show: function(id, show) {
    var frame = WebDom.els[id];
    frame.hidden = !show;
    if (!show) return;
    WebDom.raise(frame);
    WebDom.fit();
    var phone = document.body.classList.contains('w-phone');
    if (phone) WebDom.reading();
    if (!frame.contains(document.activeElement)) {
      var first = frame.client.querySelector('input,button,[tabindex="0"]');
      (first || frame).focus({preventScroll: true});
    }
    // On a phone a window beside the main one comes below it, brought into view.
    if (phone && !frame.main) frame.scrollIntoView({block: 'start'});
  },

  web_form_visible__deps: ['$WebDom'],
  web_form_visible: function(id) {
    return WebDom.els[id].hidden ? 0 : 1;
  },

  // The client area deaf to input (background work, a modal box): input there never starts.
  web_form_block__deps: ['$WebDom'],
  web_form_block: function(id, blocked, busy) {
    var frame = WebDom.els[id];
    // An inert field loses the focus; it gets it back when the frame takes input again.
    if (blocked && !frame.client.inert && frame.client.contains(document.activeElement))
      frame.focused = document.activeElement;
    if (!blocked && frame.client.inert && frame.focused) {
      frame.client.inert = false;
      if (!document.querySelector('dialog[open]')) frame.focused.focus({preventScroll: true});
      frame.focused = null;
    }
    frame.client.inert = !!blocked;
    frame.style.cursor = busy ? 'progress' : '';
  },

  web_form_tab_order__deps: ['$WebDom'],
  web_form_tab_order: function(ids, count) {
    // The DOM order is the Tab order: the chain first, in its order, the rest after.
    for (var i = count - 1; i >= 0; --i) {
      var el = WebDom.els[HEAP32[(ids >> 2) + i]];
      el.parentNode.insertBefore(el, el.parentNode.firstChild);
    }
  },

  web_destroy__deps: ['$WebDom'],
  web_destroy: function(id) {
    var el = WebDom.els[id];
    if (el && el.open && el.close) el.close();  // a box gives the focus back as it closes
    if (el) el.remove();
    WebDom.els[id] = null;
  },

  // kind: 1 label, 2 edit, 3 button, 4 radio group, 5 list, 6 paint box.
  web_control_create__deps: ['$WebDom'],
  web_control_create: function(formId, kind, name, handler) {
    var frame = WebDom.els[formId];
    var el;
    switch (kind) {
      case 1:
        el = document.createElement('label');
        break;
      case 2:
        el = document.createElement('input');
        el.type = 'text';
        el.spellcheck = false;
        el.autocomplete = 'off';
        break;
      case 3:
        el = document.createElement('button');
        el.type = 'button';
        el.addEventListener('click', function() { WebDom.post(handler, WebDom.CLICK, 0); });
        break;
      case 4:
        el = document.createElement('fieldset');
        el.appendChild(document.createElement('legend'));
        break;
      case 5:
        el = document.createElement('div');
        el.className = 'w-list';
        el.tabIndex = 0;
        el.setAttribute('role', 'grid');
        // The grid's rows and cells by their roles, through a table that is only their frame.
        el.appendChild(document.createElement('table'));
        el.firstChild.setAttribute('role', 'presentation');
        el.firstChild.appendChild(document.createElement('thead'));
        el.firstChild.appendChild(document.createElement('tbody'));
        el.firstChild.tHead.setAttribute('role', 'rowgroup');
        el.firstChild.tBodies[0].setAttribute('role', 'rowgroup');
        el.chosen = -1;
        var choose = function(row) {
          var rows = el.firstChild.tBodies[0].rows;
          if (row < 0 || row >= rows.length || row === el.chosen) return;
          WebDom.choose(el, row);
          WebDom.post(handler, WebDom.SELECT, row);
        };
        el.addEventListener('click', function(event) {
          var tr = event.target.closest('tbody tr');
          if (tr) choose(tr.sectionRowIndex);
        });
        el.addEventListener('keydown', function(event) {
          var rows = el.firstChild.tBodies[0].rows.length;
          var to = {ArrowDown: el.chosen + 1, ArrowUp: el.chosen - 1, Home: 0, End: rows - 1,
                    PageDown: el.chosen + 10, PageUp: el.chosen - 10}[event.key];
          if (to === undefined) return;
          event.preventDefault();
          choose(Math.max(0, Math.min(rows - 1, to)));
        });
        break;
      case 6:
        el = document.createElement('canvas');
        el.setAttribute('role', 'img');
        break;
    }
    var id = WebDom.text(name);
    // Names are ids; a second window with a control of the same name prefixes its own.
    el.id = document.getElementById(id) ? 'w' + formId + '-' + id : id;
    frame.client.appendChild(el);
    return WebDom.add(el);
  },

  web_set_bounds__deps: ['$WebDom'],
  web_set_bounds: function(id, left, top, width, height) {
    var el = WebDom.els[id];
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    el.style.width = width + 'px';
    el.style.height = height + 'px';
    if (el.tagName === 'LABEL' && !el.wrapped) el.style.width = el.style.height = '';
    if (el.tagName === 'CANVAS') {
      var ratio = window.devicePixelRatio || 1;
      el.width = Math.max(1, Math.round(width * ratio));
      el.height = Math.max(1, Math.round(height * ratio));
    }
  },

  web_set_text__deps: ['$WebDom'],
  web_set_text: function(id, text) {
    var el = WebDom.els[id];
    var value = WebDom.text(text);
    if (el.tagName === 'INPUT')
      el.value = value;
    else if (el.tagName === 'FIELDSET')
      el.firstChild.textContent = value;
    else if (el.radio)
      el.lastChild.textContent = value;
    else
      el.textContent = value;
  },

  web_get_text__deps: ['$WebDom'],
  web_get_text: function(id) {
    var el = WebDom.els[id];
    var value = el.tagName === 'INPUT'    ? el.value
        : el.tagName === 'FIELDSET' ? el.firstChild.textContent
        : el.radio                  ? el.lastChild.textContent
                                    : el.textContent;
    return allocateUTF8(value);
  },

  web_label_for__deps: ['$WebDom'],
  web_label_for: function(labelId, controlId) {
    var target = WebDom.els[controlId];
    WebDom.els[labelId].htmlFor = target.id;
  },

  web_set_accessible__deps: ['$WebDom'],
  web_set_accessible: function(id, name, description) {
    var el = WebDom.els[id];
    el.setAttribute('aria-label', WebDom.text(name));
    el.textContent = WebDom.text(description);  // a canvas's content is what readers say
  },

  // What screen readers call an element, its content left as it is.
  web_set_label__deps: ['$WebDom'],
  web_set_label: function(id, name) {
    WebDom.els[id].setAttribute('aria-label', WebDom.text(name));
  },

  web_radio_add__deps: ['$WebDom'],
  web_radio_add: function(groupId, text) {
    var group = WebDom.els[groupId];
    var label = document.createElement('label');
    var input = document.createElement('input');
    input.type = 'radio';
    input.name = group.id;
    input.id = group.id + '-' + (group.querySelectorAll('input').length);
    label.radio = true;
    label.appendChild(input);
    label.appendChild(document.createElement('span'));
    label.lastChild.textContent = WebDom.text(text);
    group.appendChild(label);
    return WebDom.add(label);
  },

  web_radio_checked__deps: ['$WebDom'],
  web_radio_checked: function(id, set) {
    var input = WebDom.els[id].firstChild;
    if (set >= 0) input.checked = set > 0;
    return input.checked ? 1 : 0;
  },

  web_list_columns__deps: ['$WebDom'],
  web_list_columns: function(id, joined) {
    var head = WebDom.els[id].firstChild.tHead;
    head.textContent = '';
    var tr = head.insertRow();
    tr.setAttribute('role', 'row');
    WebDom.text(joined).split('\x1f').forEach(function(text) {
      var th = document.createElement('th');
      th.setAttribute('role', 'columnheader');
      th.textContent = text;
      tr.appendChild(th);
    });
  },

  web_list_rows__deps: ['$WebDom'],
  web_list_rows: function(id, count) {
    var el = WebDom.els[id];
    var body = el.firstChild.tBodies[0];
    var columns = el.firstChild.tHead.rows.length ? el.firstChild.tHead.rows[0].cells.length : 0;
    while (body.rows.length > count) body.deleteRow(-1);
    while (body.rows.length < count) {
      var tr = body.insertRow();
      tr.setAttribute('role', 'row');
      for (var c = 0; c < columns; ++c) tr.insertCell().setAttribute('role', 'gridcell');
    }
    if (el.chosen >= count) el.chosen = -1;
  },

  web_list_row__deps: ['$WebDom'],
  // fulls: each cell's fullest text where the shown one is shorter, else empty; it goes to
  // screen readers and the tooltip.
  web_list_row: function(id, row, joined, fulls, stressed) {
    var tr = WebDom.els[id].firstChild.tBodies[0].rows[row];
    var cells = WebDom.text(joined).split('\x1f');
    var full = WebDom.text(fulls).split('\x1f');
    for (var c = 0; c < tr.cells.length; ++c) {
      var td = tr.cells[c];
      td.textContent = cells[c] || '';
      if (full[c]) {
        td.title = full[c];
        td.setAttribute('aria-label', full[c]);
      } else {
        td.removeAttribute('title');
        td.removeAttribute('aria-label');
      }
    }
    tr.classList.toggle('stressed', !!stressed);
  },

  // Each column's width as its texts ask, then the room beside a vertical scroll bar last.
  web_list_wanted__deps: ['$WebDom'],
  web_list_wanted: function(id, widths, max) {
    var el = WebDom.els[id];
    var table = el.firstChild;
    table.style.tableLayout = 'auto';
    table.style.width = 'auto';
    var head = table.tHead.rows.length ? table.tHead.rows[0].cells : [];
    var count = Math.min(head.length, max - 1);
    var rows = table.tBodies[0].rows;
    for (var c = 0; c < count; ++c) {
      head[c].style.width = head[c].style.display = '';
      for (var r = 0; r < rows.length; ++r) if (rows[r].cells[c]) rows[r].cells[c].style.display = '';
    }
    for (c = 0; c < count; ++c) HEAP32[(widths >> 2) + c] = Math.ceil(head[c].getBoundingClientRect().width);
    // clientWidth leaves out a scroll bar that is there; room is kept for one that may come.
    var bar = el.offsetWidth - el.clientWidth - 2;  // the border's two pixels aside
    HEAP32[(widths >> 2) + count] = el.clientWidth - (bar > 0 ? 0 : 15);
    return count;
  },

  web_list_widths__deps: ['$WebDom'],
  web_list_widths: function(id, widths, count) {
    var table = WebDom.els[id].firstChild;
    var head = table.tHead.rows[0].cells;
    var total = 0;
    var rows = table.tBodies[0].rows;
    for (var c = 0; c < count; ++c) {
      var width = HEAP32[(widths >> 2) + c];
      // A column left out for want of room: 0 wide, and hidden from readers as from eyes.
      var display = width > 0 ? '' : 'none';
      head[c].style.display = display;
      for (var r = 0; r < rows.length; ++r) if (rows[r].cells[c]) rows[r].cells[c].style.display = display;
      head[c].style.width = width + 'px';
      total += width;
    }
    table.style.tableLayout = 'fixed';
    table.style.width = total + 'px';
  },

  // A label that wraps its text to the width it is given, and the height that takes.
  web_label_wrap__deps: ['$WebDom'],
  web_label_wrap: function(id, wrap) {
    var el = WebDom.els[id];
    el.wrapped = !!wrap;
    el.style.whiteSpace = wrap ? 'normal' : '';
  },

  web_label_height__deps: ['$WebDom'],
  web_label_height: function(id, width) {
    var el = WebDom.els[id];
    var old = el.style.width, oldHeight = el.style.height;
    el.style.width = width + 'px';
    el.style.height = 'auto';
    var height = Math.ceil(el.getBoundingClientRect().height);
    el.style.width = old;
    el.style.height = oldHeight;
    return height;
  },

  // News for screen readers from a polite live region of the page's own, the focus left alone;
  // emptied first, so that the same text twice is said twice.
  web_announce__deps: ['$WebDom'],
  web_announce: function(text) {
    var region = document.getElementById('w-announce');
    if (!region) {
      region = document.createElement('div');
      region.id = 'w-announce';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      region.style.cssText = 'position:absolute;width:1px;height:1px;overflow:hidden;' +
                             'clip:rect(0 0 0 0);white-space:nowrap';
      document.body.appendChild(region);
    }
    region.textContent = '';
    var said = WebDom.text(text);
    setTimeout(function() { region.textContent = said; }, 50);
  },

  web_list_choose__deps: ['$WebDom'],
  web_list_choose: function(id, row) {
    WebDom.choose(WebDom.els[id], row);
  },

  // Replays a paint: `ops` doubles (an opcode, then its operands), texts from `texts`.
  web_canvas_paint__deps: ['$WebDom'],
  web_canvas_paint: function(id, ops, count, texts, font) {
    var canvas = WebDom.els[id];
    var ratio = canvas.width / Math.max(1, canvas.clientWidth || parseFloat(canvas.style.width));
    var ctx = canvas.getContext('2d');
    var colors = ['Canvas', 'CanvasText', 'Highlight', 'GrayText'];
    var all = WebDom.text(texts).split('\x1f');
    var d = HEAPF64.subarray(ops >> 3, (ops >> 3) + count);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.font = WebDom.text(font);
    ctx.lineCap = 'butt';
    ctx.lineJoin = 'miter';
    var pen = true, brush = false;
    var path = function(i, n, close) {
      ctx.beginPath();
      for (var k = 0; k < n; ++k)
        k ? ctx.lineTo(d[i + 2 * k], d[i + 2 * k + 1]) : ctx.moveTo(d[i], d[i + 1]);
      if (close) ctx.closePath();
    };
    for (var i = 0; i < count;) {
      var op = d[i++];
      if (op === 1) {  // pen: colour, width, style
        ctx.strokeStyle = ctx.fillStyle = colors[d[i]];
        ctx.lineWidth = d[i + 1];
        ctx.setLineDash(d[i + 2] === 1 ? [3 * d[i + 1], 3 * d[i + 1]] : []);
        pen = d[i + 2] !== 2;
        ctx.textColor = colors[d[i]];
        i += 3;
      } else if (op === 2) {  // brush: colour, or -1 for none
        brush = d[i] >= 0;
        if (brush) ctx.brushColor = colors[d[i]];
        i += 1;
      } else if (op === 3 || op === 4) {  // polyline, polygon: n, points
        var n = d[i++];
        path(i, n, op === 4);
        if (op === 4 && brush) {
          ctx.fillStyle = ctx.brushColor;
          ctx.fill();
        }
        if (pen) ctx.stroke();
        i += 2 * n;
      } else if (op === 5) {  // rectangle
        var x = Math.min(d[i], d[i + 2]), y = Math.min(d[i + 1], d[i + 3]);
        var w = Math.abs(d[i + 2] - d[i]), h = Math.abs(d[i + 3] - d[i + 1]);
        if (brush) {
          ctx.fillStyle = ctx.brushColor;
          ctx.fillRect(x, y, w, h);
        }
        if (pen) ctx.strokeRect(x, y, w, h);
        i += 4;
      } else if (op === 6) {  // text: x, y, horizontal, vertical, index
        ctx.fillStyle = ctx.textColor || 'CanvasText';
        ctx.textAlign = ['left', 'center', 'right'][d[i + 2]];
        ctx.textBaseline = ['top', 'middle', 'bottom'][d[i + 3]];
        ctx.fillText(all[d[i + 4]], d[i], d[i + 1]);
        i += 5;
      } else if (op === 7) {  // clip
        ctx.save();
        ctx.beginPath();
        ctx.rect(d[i], d[i + 1], d[i + 2] - d[i], d[i + 3] - d[i + 1]);
        ctx.clip();
        i += 4;
      } else if (op === 8) {  // clip reset: the pen and brush as they were set last
        var stroke = ctx.strokeStyle, width = ctx.lineWidth, dash = ctx.getLineDash();
        ctx.restore();
        ctx.strokeStyle = stroke;
        ctx.lineWidth = width;
        ctx.setLineDash(dash);
      } else {
        break;
      }
    }
  },

  web_canvas_measure__deps: ['$WebDom'],
  web_canvas_measure: function(font, text) {
    var ctx = WebDom.measure || (WebDom.measure = document.createElement('canvas').getContext('2d'));
    ctx.font = WebDom.text(font);
    if (!text) {
      var m = ctx.measureText('Mg');
      return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
    }
    return ctx.measureText(WebDom.text(text)).width;
  },

  web_menu_add__deps: ['$WebDom'],
  // One item of a form's context menu; its shortcut works anywhere in the frame.
  web_menu_add: function(formId, handler, index, caption, shortcut) {
    var frame = WebDom.els[formId];
    frame.menu = frame.menu || [];
    var item = {text: WebDom.text(caption), key: WebDom.text(shortcut), handler: handler, index: index};
    frame.menu.push(item);
    if (item.key) frame.shortcuts.push(item);
  },

  web_menu_attach__deps: ['$WebDom'],
  // On `id` (0: the frame's background) the context menu shows the frame's items.
  web_menu_attach: function(formId, id) {
    var frame = WebDom.els[formId];
    var target = id ? WebDom.els[id] : frame.client;
    target.addEventListener('contextmenu', function(event) {
      if (!id && event.target !== frame.client) return;
      event.preventDefault();
      event.stopPropagation();
      WebDom.closeMenus();
      var menu = document.createElement('ul');
      menu.className = 'w-menu';
      menu.setAttribute('role', 'menu');
      frame.menu.forEach(function(item) {
        var li = document.createElement('li');
        li.setAttribute('role', 'menuitem');
        li.tabIndex = -1;
        var text = document.createElement('span');
        text.textContent = item.text;
        li.appendChild(text);
        if (item.key) {
          var key = document.createElement('span');
          key.textContent = item.key;
          li.appendChild(key);
        }
        var run = function() {
          WebDom.closeMenus();
          target.focus();
          WebDom.post(item.handler, WebDom.MENU, item.index);
        };
        li.addEventListener('click', run);
        li.addEventListener('keydown', function(e) {
          if (e.key === 'Enter' || e.key === ' ') run();
          if (e.key === 'Escape') { WebDom.closeMenus(); target.focus(); }
        });
        menu.appendChild(li);
      });
      document.body.appendChild(menu);
      var left = Math.min(event.clientX, window.innerWidth - menu.offsetWidth - 2);
      var top = Math.min(event.clientY, window.innerHeight - menu.offsetHeight - 2);
      menu.style.left = Math.max(0, left) + 'px';
      menu.style.top = Math.max(0, top) + 'px';
      menu.firstChild.focus();
    });
  },

  // The message dialog and the error box: a modal <dialog>, so the page is deaf meanwhile.
  web_box_show__deps: ['$WebDom'],
  web_box_show: function(handler, caption, text, error) {
    var box = WebDom.dialog(caption);
    var close = box.closeBox;
    var body = document.createElement('div');
    body.className = 'w-body';
    if (error) {
      var icon = document.createElement('div');
      icon.className = 'w-icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Ошибка');
      icon.textContent = '\u2715';
      body.appendChild(icon);
      box.setAttribute('role', 'alertdialog');
    }
    var message = document.createElement('div');
    message.className = 'w-text';
    message.textContent = WebDom.text(text);
    message.id = 'w-box-text-' + WebDom.els.length;
    box.setAttribute('aria-describedby', message.id);
    body.appendChild(message);
    var buttons = document.createElement('div');
    buttons.className = 'w-buttons';
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    buttons.appendChild(ok);
    box.appendChild(body);
    box.appendChild(buttons);
    var answered = false;
    var answer = function(event) {
      if (event) event.preventDefault();
      if (answered) return;
      answered = true;
      WebDom.post(handler, WebDom.DISMISS, 0);
    };
    ok.addEventListener('click', function() { answer(); });
    close.addEventListener('click', function() { answer(); });
    box.addEventListener('cancel', answer);  // Esc
    box.addEventListener('keydown', function(event) {
      // Ctrl+C copies the selected part of the text, or else all of it.
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c' &&
          !String(window.getSelection())) {
        navigator.clipboard.writeText(message.textContent).catch(function() {});
      }
    });
    document.body.appendChild(box);
    box.showModal();
    ok.focus();
    box.isBox = true;
    return WebDom.add(box);
  },

  // The progress dialog: not modal, so that the blocked frames' close boxes still answer.
  web_progress_show__deps: ['$WebDom'],
  // command: a second button's caption, for a command that may run beside the work (none
  // where empty), and shortcut its keys ("Ctrl+Shift+H"); both post COMMAND.
  web_progress_show: function(handler, ownerId, caption, widest, cancel, command, shortcut) {
    var box = WebDom.dialog(caption);
    var close = box.closeBox;
    var message = document.createElement('div');
    message.className = 'w-text';
    message.setAttribute('role', 'status');
    message.style.padding = '14px 16px 0';
    var bar = document.createElement('progress');
    bar.className = 'w-bar';
    bar.max = 1000;
    bar.value = 0;
    var buttons = document.createElement('div');
    buttons.className = 'w-buttons';
    var commandCaption = WebDom.text(command);
    var keys = WebDom.text(shortcut).split('+');
    var run = function(event) {
      if (event) {
        event.preventDefault();
        event.stopPropagation();  // the dialog's, not the window's menu shortcut as well
      }
      WebDom.post(handler, WebDom.COMMAND, 0);
    };
    if (commandCaption) {
      var second = document.createElement('button');
      second.textContent = commandCaption;
      if (keys[0]) second.setAttribute('aria-keyshortcuts', keys.join('+').replace('Ctrl', 'Control'));
      second.addEventListener('click', function() { run(); });
      buttons.appendChild(second);
    }
    var button = document.createElement('button');
    button.textContent = WebDom.text(cancel);
    buttons.appendChild(button);
    box.appendChild(message);
    box.appendChild(bar);
    box.appendChild(buttons);
    box.message = message;
    box.bar = bar;
    box.button = button;
    var stop = function(event) {
      if (event) event.preventDefault();
      if (button.disabled) return;
      button.disabled = true;  // it heard; the work ends within moments
      WebDom.post(handler, WebDom.CANCEL, 0);
    };
    button.addEventListener('click', function() { stop(); });
    close.addEventListener('click', function() { stop(); });
    var pressed = function(event) {
      if (!commandCaption || !keys[0]) return false;
      var key = keys[keys.length - 1].toLowerCase();
      return event.key.toLowerCase() === key && event.ctrlKey === keys.indexOf('Ctrl') >= 0 &&
             event.shiftKey === keys.indexOf('Shift') >= 0 &&
             event.altKey === keys.indexOf('Alt') >= 0;
    };
    box.keys = function(event) {
      // A window that takes input meanwhile keeps its own keys (Esc closes it).
      var frame = event.target.closest && event.target.closest('.w-frame');
      if (frame && !frame.client.inert) return;
      if (event.key === 'Escape') stop(event);
      else if (pressed(event)) run(event);
    };
    document.addEventListener('keydown', box.keys, true);
    // Sized once for the widest text, so that it neither grows nor drifts.
    message.textContent = WebDom.text(widest);
    box.style.position = 'fixed';
    box.style.margin = '0';
    box.style.zIndex = 1000000;
    document.body.appendChild(box);
    box.show();
    box.style.width = Math.ceil(box.offsetWidth) + 'px';
    message.style.height = Math.ceil(message.offsetHeight) + 'px';
    var owner = WebDom.els[ownerId];
    var area = owner && !owner.hidden ? owner.getBoundingClientRect()
                                      : {left: 0, top: 0, width: innerWidth, height: innerHeight};
    box.style.left = Math.max(0, area.left + (area.width - box.offsetWidth) / 2) + 'px';
    box.style.top = Math.max(0, area.top + (area.height - box.offsetHeight) / 2) + 'px';
    message.textContent = '';
    button.focus();
    return WebDom.add(box);
  },

  web_progress_set__deps: ['$WebDom'],
  web_progress_set: function(id, text, position) {
    var box = WebDom.els[id];
    box.message.textContent = WebDom.text(text);
    box.bar.value = position;
  },

  web_progress_close__deps: ['$WebDom'],
  web_progress_close: function(id) {
    var box = WebDom.els[id];
    document.removeEventListener('keydown', box.keys, true);
    box.close();
    box.remove();
    WebDom.els[id] = null;
  },

  web_clipboard_write__deps: ['$WebDom'],
  web_clipboard_write: function(text) {
    WebDom.clipboard = WebDom.text(text);
    // A read that follows waits for the write, as a paste after a copy does.
    if (navigator.clipboard)
      WebDom.writing = navigator.clipboard.writeText(WebDom.clipboard).catch(function() {});
  },

  // A plot's picture as drawn, as an image on the clipboard; its size is kept for the tests,
  // which cannot read images back without the user's leave.
  web_canvas_copy__deps: ['$WebDom'],
  web_canvas_copy: function(id) {
    var el = WebDom.els[id];
    var canvas = el.tagName === 'CANVAS' ? el : el.querySelector('canvas');
    if (!canvas) return;
    WebDom.picture = {width: canvas.width, height: canvas.height};
    if (!navigator.clipboard || typeof ClipboardItem === 'undefined') return;
    canvas.toBlob(function(blob) {
      if (!blob) return;
      navigator.clipboard.write([new ClipboardItem({'image/png': blob})]).catch(function() {});
    }, 'image/png');
  },

  web_clipboard_picture_size__deps: ['$WebDom'],
  web_clipboard_picture_size: function(size) {
    var picture = WebDom.picture || {width: 0, height: 0};
    HEAP32[size >> 2] = picture.width;
    HEAP32[(size >> 2) + 1] = picture.height;
  },

  // Starts reading the clipboard; `slot` gets the text's address (0 for none) and `done` 1.
  web_clipboard_read__deps: ['$WebDom'],
  web_clipboard_read: function(slot, done) {
    var finish = function(text) {
      HEAP32[slot >> 2] = allocateUTF8(text);
      HEAP32[done >> 2] = 1;
      WebDom.wakeUp();
    };
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      finish(WebDom.clipboard || '');
      return;
    }
    Promise.resolve(WebDom.writing)
        .then(function() { return navigator.clipboard.readText(); })
        .then(finish, function() { finish(WebDom.clipboard || ''); });
  },

  // After the program has ended: its icon and caption, which start it again.
  web_show_ended__deps: ['$WebDom'],
  web_show_ended: function(caption) {
    document.querySelectorAll('.w-frame,dialog,.w-menu').forEach(function(el) { el.remove(); });
    var page = document.createElement('div');
    page.className = 'w-restart';
    var button = document.createElement('button');
    var icon = document.querySelector('link[rel="icon"]');
    if (icon) {
      var img = document.createElement('img');
      img.src = icon.href;
      img.alt = '';
      button.appendChild(img);
    }
    var text = document.createElement('span');
    text.textContent = WebDom.text(caption) || document.title;
    button.appendChild(text);
    button.addEventListener('click', function() { location.reload(); });
    page.appendChild(button);
    document.body.appendChild(page);
    button.focus();
  },
};

mergeInto(LibraryManager.library, LibraryWebDom);
